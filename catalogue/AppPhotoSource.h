#pragma once
// The photo viewer's source: the stills it was handed when it was made, with no network behind them. The
// browser finds its model in it (it is a URL request model) and hears its loads through the model's
// delegate calls: started, finished, failed.
//
// Its type is a set of bits: kTypeDelayed (the creation does not complete the load), kTypeUncountedPending
// (stills held back until the load completes are not counted) and kTypeFailing (completing reports a
// failure instead). Made without a second list, the stills are held back and, unless delayed, the load
// completes within the creation; made with one, the first list is available at once and the second held
// back. Completing a load appends the held-back stills to the available ones and numbers them all. A place
// may be empty (a null still): it is counted but answers no still.
//
// A load that asks the network imitates a reload: the delegates hear it start, the available stills are held
// back again (so the source is not loaded meanwhile), and a one-shot timer of kFakeLoadSeconds on the current
// run loop completes it with the same stills. The timer keeps the source alive while it runs; cancel() stops
// it. Main thread only.

#include "framework/PhotoSource.h"
#include "framework/URLRequestModel.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ns {
class Timer;
}

class AppPhotoSource : public fw::URLRequestModel, public fw::PhotoSource {
public:
    using Photos = std::vector<ns::Ref<fw::Photo>>;

    static constexpr std::int32_t kTypeDelayed = 1;
    static constexpr std::int32_t kTypeUncountedPending = 2;
    static constexpr std::int32_t kTypeFailing = 4;
    static constexpr double kFakeLoadSeconds = 2.0;

    ns::Ref<AppPhotoSource> initWithType(std::int32_t type, const std::optional<std::string>& title, const Photos& photos,
        const std::optional<Photos>& photos2);
    ns::Ref<AppPhotoSource> init() { return initWithType(0, std::nullopt, {}, std::nullopt); }

    bool isLoading() const override { return m_fakeLoadTimer != nullptr; }
    bool isLoaded() const override { return m_photos.has_value(); }
    // Only a load whose cache policy has the network bit does anything; "more" is ignored.
    void load(fw::URLRequestCachePolicy cachePolicy, bool more) override;
    void cancel() override;

    std::optional<std::string> title() const override { return m_title; }
    void setTitle(const std::optional<std::string>& title) override { m_title = title; }
    // The available stills, plus the held-back ones unless kTypeUncountedPending is set.
    std::int64_t numberOfPhotos() const override;
    // The last place of the available stills; -1 when none is available.
    std::int64_t maxPhotoIndex() const override;
    ns::Ref<fw::Photo> photoAtIndex(std::int64_t index) const override;

    // Completes a load (see above).
    void fakeLoadReady();

private:
    void fakeLoadTimerFired(ns::Timer& timer);
    // Gives each available still this source and its place.
    void numberPhotos();

    std::int32_t m_type = 0;
    std::optional<std::string> m_title;
    std::optional<Photos> m_photos;     // absent while a reload runs
    std::optional<Photos> m_tempPhotos; // absent once a load completed them
    ns::Ref<ns::Timer> m_fakeLoadTimer;
};
