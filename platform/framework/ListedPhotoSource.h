#pragma once
// A photo source whose photos are given up front, with no network behind them (a video's stills, the help
// pictures). The browser finds its model in it (it is a URL request model) and hears its loads through the
// model's delegate calls: started, finished, failed.
//
// Its type is a set of bits: kTypeDelayed (the creation does not complete the first load),
// kTypeUncountedPending (pending photos are not counted) and kTypeFailing (completing a load reports a
// failure instead). Made without a second list, the photos are pending and, unless delayed, the first load
// completes within the creation; made with one, the first list is on show at once and the second pending.
// Completing a load drops the empty places of the list on show, appends the pending photos and numbers them
// all; once nothing is pending, a completion leaves the photos and their places as they are. A place may be
// empty (a null photo): it is counted but answers no photo.
//
// A load that asks the network imitates a reload: the delegates hear it start, and a one-shot timer of
// kFakeLoadSeconds on the current run loop completes it. The photos on show stay on show meanwhile and the
// source stays loaded, so a reload (the app reloads the visible screen when it becomes active) never empties
// the browser. A new load replaces a running one; cancel() stops it. The timer does not keep the source
// alive: destroying the source stops it. Main thread only.

#include "foundation/ScopedTimer.h"
#include "framework/PhotoSource.h"
#include "framework/URLRequestModel.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace fw {

class ListedPhotoSource : public URLRequestModel, public PhotoSource {
public:
    using Photos = std::vector<ns::Ref<Photo>>;

    static constexpr std::int32_t kTypeDelayed = 1;
    static constexpr std::int32_t kTypeUncountedPending = 2;
    static constexpr std::int32_t kTypeFailing = 4;
    static constexpr double kFakeLoadSeconds = 2.0;

    ns::Ref<ListedPhotoSource> initWithType(std::int32_t type, const std::optional<std::string>& title, const Photos& photos,
        const std::optional<Photos>& photos2);

    // The photos are at hand from the start, so the source always counts as loaded.
    bool isLoaded() const override { return true; }
    bool isLoading() const override { return static_cast<bool>(m_fakeLoadTimer); }
    // Only a load whose cache policy has the network bit does anything; "more" is ignored.
    void load(URLRequestCachePolicy cachePolicy, bool more) override;
    void cancel() override;

    std::optional<std::string> title() const override { return m_title; }
    void setTitle(const std::optional<std::string>& title) override { m_title = title; }
    // The photos on show, plus the pending ones unless kTypeUncountedPending is set.
    std::int64_t numberOfPhotos() const override;
    // The last place of the photos on show; -1 when none is.
    std::int64_t maxPhotoIndex() const override;
    ns::Ref<Photo> photoAtIndex(std::int64_t index) const override;

    // Completes a load (see above).
    void fakeLoadReady();

private:
    // Gives each photo on show this source and its place.
    void numberPhotos();

    std::int32_t m_type = 0;
    std::optional<std::string> m_title;
    Photos m_photos;
    std::optional<Photos> m_tempPhotos; // absent once a load completed them
    ns::ScopedTimer m_fakeLoadTimer;
};

} // namespace fw
