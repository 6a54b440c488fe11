/*
 * Serves a fixed list of photos as a photo source whose loading is simulated. load schedules a
 * one-shot timer, and when it fires fakeLoadReady either reports a failure or appends the pending
 * photos to the shown ones, renumbers them and reports the finish. Bits of the type choose whether
 * loading is delayed, whether it fails, and whether pending photos count in numberOfPhotos.
 * numberPhotos gives each shown photo this source and its place.
 */
#include "framework/ListedPhotoSource.h"

#include "foundation/Timer.h"
#include "framework/Photo.h"

namespace fw {

ns::Ref<ListedPhotoSource> ListedPhotoSource::initWithType(std::int32_t type, const std::optional<std::string>& title,
    const Photos& photos, const std::optional<Photos>& photos2)
{
    m_type = type;
    m_title = title;
    // With a second list, photos are shown at once and photos2 waits as pending; without one,
    // every photo waits, e.g. photos [a, b] and no photos2 start with nothing shown and [a, b]
    // pending.
    m_photos = photos2 ? photos : Photos {};
    m_tempPhotos = photos2 ? *photos2 : photos;
    m_fakeLoadTimer.reset();
    numberPhotos();
    // Without a second list or the delayed bit, the load completes here at once, failing when the
    // failing bit is set.
    if (!(m_type & kTypeDelayed) && !photos2)
        fakeLoadReady();
    return self<ListedPhotoSource>();
}

void ListedPhotoSource::numberPhotos()
{
    const auto source = self<ListedPhotoSource>();
    for (std::size_t place = 0; place < m_photos.size(); ++place) {
        if (const auto& photo = m_photos[place]) {
            photo->setPhotoSource(source);
            photo->setIndex(static_cast<std::int64_t>(place));
        }
    }
}

void ListedPhotoSource::fakeLoadReady()
{
    m_fakeLoadTimer.reset();
    if (m_type & kTypeFailing) {
        didFailLoad("");
        return;
    }
    // A reload of photos already complete gives them back as they are: dropping its empty places again would
    // move the photos after them while the browser shows them.
    if (m_tempPhotos) {
        std::erase(m_photos, nullptr);
        m_photos.insert(m_photos.end(), m_tempPhotos->begin(), m_tempPhotos->end());
        m_tempPhotos.reset();
        numberPhotos();
    }
    didFinishLoad();
}

void ListedPhotoSource::load(URLRequestCachePolicy cachePolicy, bool more)
{
    (void)more;
    // Only a policy that allows the network starts a load; any other returns with no start or
    // finish report.
    if (!(cachePolicy & kURLRequestCachePolicyNetwork))
        return;
    didStartLoad();
    ns::Weak<ListedPhotoSource> weakSelf = self<ListedPhotoSource>();
    // The timer holds the source weakly, so a source released before it fires gets no callback.
    m_fakeLoadTimer.reset(ns::Timer::scheduledTimer(kFakeLoadSeconds, ns::Timer::Repeats::No, [weakSelf](ns::Timer&) {
        if (auto source = weakSelf.lock())
            source->fakeLoadReady();
    }));
}

void ListedPhotoSource::cancel()
{
    m_fakeLoadTimer.reset();
}

std::int64_t ListedPhotoSource::numberOfPhotos() const
{
    auto count = static_cast<std::int64_t>(m_photos.size());
    // Pending photos count unless the uncounted bit is set, e.g. 2 shown and 3 pending give 5, or
    // 2 with the bit.
    if (m_tempPhotos && !(m_type & kTypeUncountedPending))
        count += static_cast<std::int64_t>(m_tempPhotos->size());
    return count;
}

std::int64_t ListedPhotoSource::maxPhotoIndex() const
{
    // Only shown photos count here, so an empty list gives -1.
    return static_cast<std::int64_t>(m_photos.size()) - 1;
}

ns::Ref<Photo> ListedPhotoSource::photoAtIndex(std::int64_t index) const
{
    // Pending photos cannot be reached by place; a place out of range answers null.
    if (index < 0 || index >= static_cast<std::int64_t>(m_photos.size()))
        return nullptr;
    return m_photos[static_cast<std::size_t>(index)];
}

} // namespace fw
