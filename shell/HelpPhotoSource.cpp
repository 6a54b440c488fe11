#include "shell/HelpPhotoSource.h"

#include "foundation/Timer.h"
#include "framework/Photo.h"

HelpPhotoSource::~HelpPhotoSource()
{
    if (auto timer = m_fakeLoadTimer.lock())
        timer->invalidate();
}

ns::Ref<HelpPhotoSource> HelpPhotoSource::initWithType(std::int32_t type, const std::optional<std::string>& title,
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
    m_fakeLoadTimer.reset();
    placePhotos();
    if (!(m_type & kTypeDelayed) && !photos2)
        fakeLoadReady();
    return self<HelpPhotoSource>();
}

void HelpPhotoSource::placePhotos()
{
    if (!m_photos)
        return;
    auto source = self<HelpPhotoSource>();
    for (std::size_t place = 0; place < m_photos->size(); ++place) {
        if (const auto& photo = (*m_photos)[place]) {
            photo->setPhotoSource(source);
            photo->setIndex(static_cast<std::int64_t>(place));
        }
    }
}

bool HelpPhotoSource::isLoading() const
{
    auto timer = m_fakeLoadTimer.lock();
    return timer && timer->isValid();
}

void HelpPhotoSource::fakeLoadReady()
{
    m_fakeLoadTimer.reset();
    if (m_type & kTypeFailing) {
        didFailLoad("");
        return;
    }
    Photos built;
    if (m_photos)
        for (const auto& photo : *m_photos)
            if (photo)
                built.push_back(photo);
    if (m_tempPhotos)
        built.insert(built.end(), m_tempPhotos->begin(), m_tempPhotos->end());
    m_tempPhotos.reset();
    m_photos = std::move(built);
    placePhotos();
    didFinishLoad();
}

void HelpPhotoSource::load(fw::URLRequestCachePolicy cachePolicy, bool more)
{
    if (!(cachePolicy & fw::kURLRequestCachePolicyNetwork))
        return;
    didStartLoad();
    // The photos in place stay through the reload: its build only adds the pending ones to them. (Dropping
    // them here would leave a built source empty, its pending photos having gone into the first build.)
    ns::Weak<HelpPhotoSource> weakSelf = self<HelpPhotoSource>();
    m_fakeLoadTimer = ns::Timer::scheduledTimer(kFakeLoadSeconds, ns::Timer::Repeats::No, [weakSelf](ns::Timer&) {
        if (auto source = weakSelf.lock())
            source->fakeLoadReady();
    });
}

void HelpPhotoSource::cancel()
{
    if (auto timer = m_fakeLoadTimer.lock())
        timer->invalidate();
    m_fakeLoadTimer.reset();
}

std::int64_t HelpPhotoSource::numberOfPhotos() const
{
    std::int64_t count = m_photos ? static_cast<std::int64_t>(m_photos->size()) : 0;
    if (m_tempPhotos && !(m_type & kTypeUncountedPending))
        count += static_cast<std::int64_t>(m_tempPhotos->size());
    return count;
}

std::int64_t HelpPhotoSource::maxPhotoIndex() const
{
    return (m_photos ? static_cast<std::int64_t>(m_photos->size()) : 0) - 1;
}

ns::Ref<fw::Photo> HelpPhotoSource::photoAtIndex(std::int64_t index) const
{
    if (!m_photos || index < 0 || index >= static_cast<std::int64_t>(m_photos->size()))
        return nullptr;
    return (*m_photos)[static_cast<std::size_t>(index)];
}
