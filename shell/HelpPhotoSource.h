#pragma once
// The photo source of the help pictures (and the twin of the photo viewer's source): a list of photos that a
// build fills from a pending list, with behaviour bits: 1 delayed (no build at creation), 2 pending photos
// are not counted, 4 a build reports a load failure instead. A load with the network bit builds again 2 s
// later on a timer of the current run loop (not retained; cancel stops it); the photos in place stay
// meanwhile and after, so a reload (the start-up reloads the visible screen on becoming active) never
// empties the source. An empty place of the list (a null photo) counts but answers no photo. Model
// delegates hear start, finish and failure. Main thread.

#include "framework/PhotoSource.h"
#include "framework/URLRequestModel.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ns {
class Timer;
}

class HelpPhotoSource : public fw::URLRequestModel, public fw::PhotoSource {
public:
    using Photos = std::vector<ns::Ref<fw::Photo>>;

    static constexpr std::int32_t kTypeDelayed = 1;
    static constexpr std::int32_t kTypeUncountedPending = 2;
    static constexpr std::int32_t kTypeFailing = 4;
    static constexpr double kFakeLoadSeconds = 2.0;

    ~HelpPhotoSource() override;

    ns::Ref<HelpPhotoSource> initWithType(std::int32_t type, const std::optional<std::string>& title, const Photos& photos,
        const std::optional<Photos>& photos2);
    ns::Ref<HelpPhotoSource> init() { return initWithType(0, std::nullopt, {}, std::nullopt); }

    bool isLoading() const override;
    bool isLoaded() const override { return m_photos.has_value(); }
    void load(fw::URLRequestCachePolicy cachePolicy, bool more) override;
    void cancel() override;

    std::optional<std::string> title() const override { return m_title; }
    void setTitle(const std::optional<std::string>& title) override { m_title = title; }
    std::int64_t numberOfPhotos() const override;
    std::int64_t maxPhotoIndex() const override;
    ns::Ref<fw::Photo> photoAtIndex(std::int64_t index) const override;

    // The build: the photos in place followed by the pending ones.
    void fakeLoadReady();

private:
    void placePhotos();

    std::int32_t m_type = 0;
    std::optional<std::string> m_title;
    std::optional<Photos> m_photos;
    std::optional<Photos> m_tempPhotos;
    ns::Weak<ns::Timer> m_fakeLoadTimer;
};
