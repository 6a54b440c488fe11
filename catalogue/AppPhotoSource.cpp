#include "catalogue/AppPhotoSource.h"

#include "foundation/Timer.h"
#include "framework/Photo.h"

ns::Ref<AppPhotoSource> AppPhotoSource::initWithType(std::int32_t type, const std::optional<std::string>& title,
    const Photos& photos, const std::optional<Photos>& photos2)
{
    m_type = type;
    m_title = title;
    if (photos2) {
        m_photos = photos;
        m_tempPhotos = *photos2;
    } else {
        m_photos = Photos {};
        m_tempPhotos = photos;
    }
    m_fakeLoadTimer = nullptr;
    numberPhotos();
    if (!(m_type & kTypeDelayed) && !photos2)
        fakeLoadReady();
    return self<AppPhotoSource>();
}

void AppPhotoSource::numberPhotos()
{
    if (!m_photos)
        return;
    const auto source = self<AppPhotoSource>();
    for (std::size_t place = 0; place < m_photos->size(); ++place) {
        if (const auto& photo = (*m_photos)[place]) {
            photo->setPhotoSource(source);
            photo->setIndex(static_cast<std::int64_t>(place));
        }
    }
}

void AppPhotoSource::fakeLoadReady()
{
    m_fakeLoadTimer = nullptr;
    if (m_type & kTypeFailing) {
        didFailLoad("");
        return;
    }
    Photos completed;
    if (m_photos) {
        for (const auto& photo : *m_photos) {
            if (photo)
                completed.push_back(photo);
        }
    }
    if (m_tempPhotos)
        completed.insert(completed.end(), m_tempPhotos->begin(), m_tempPhotos->end());
    m_tempPhotos.reset();
    m_photos = std::move(completed);
    numberPhotos();
    didFinishLoad();
}

void AppPhotoSource::load(fw::URLRequestCachePolicy cachePolicy, bool more)
{
    (void)more;
    if (!(cachePolicy & fw::kURLRequestCachePolicyNetwork))
        return;
    didStartLoad();
    // The available stills are held back in front of any others, not dropped: dropping them would leave the
    // viewer empty once the reload completes, the held-back list having gone into the first load.
    if (m_photos) {
        Photos heldBack = std::move(*m_photos);
        if (m_tempPhotos)
            heldBack.insert(heldBack.end(), m_tempPhotos->begin(), m_tempPhotos->end());
        m_tempPhotos = std::move(heldBack);
        m_photos.reset();
    }
    cancel();
    m_fakeLoadTimer = ns::Timer::scheduledTimer(kFakeLoadSeconds, self<AppPhotoSource>(), &AppPhotoSource::fakeLoadTimerFired,
        ns::Timer::Repeats::No);
}

void AppPhotoSource::fakeLoadTimerFired(ns::Timer&)
{
    fakeLoadReady();
}

void AppPhotoSource::cancel()
{
    if (m_fakeLoadTimer)
        m_fakeLoadTimer->invalidate();
    m_fakeLoadTimer = nullptr;
}

std::int64_t AppPhotoSource::numberOfPhotos() const
{
    std::int64_t count = m_photos ? static_cast<std::int64_t>(m_photos->size()) : 0;
    if (m_tempPhotos && !(m_type & kTypeUncountedPending))
        count += static_cast<std::int64_t>(m_tempPhotos->size());
    return count;
}

std::int64_t AppPhotoSource::maxPhotoIndex() const
{
    return (m_photos ? static_cast<std::int64_t>(m_photos->size()) : 0) - 1;
}

ns::Ref<fw::Photo> AppPhotoSource::photoAtIndex(std::int64_t index) const
{
    if (!m_photos || static_cast<std::uint64_t>(index) >= m_photos->size())
        return nullptr;
    return (*m_photos)[static_cast<std::size_t>(index)];
}
