#pragma once
// What the space client's full-screen advert tells its delegate, and the targeting answers it asks the
// delegate for when it asks the service. All operations are optional; an answer of nothing (or an empty
// text) is not sent. Main thread.

#include "sdk/Advert.h"
#include "sdk/AdvertTargeting.h"

#include <optional>
#include <string>

namespace sdk {

class SpaceFullScreenAdvertView;

class SpaceFullScreenAdvertDelegate {
public:
    virtual ~SpaceFullScreenAdvertDelegate() = default;

    // The picture is in the view.
    virtual void didReceiveAdvert(const ns::Ref<SpaceFullScreenAdvertView>& advert) { (void)advert; }
    virtual void didFailToReceiveAdvert(const ns::Ref<SpaceFullScreenAdvertView>& advert, const AdvertError& error)
    {
        (void)advert;
        (void)error;
    }
    // The advert was tapped; the advertiser's page opens full screen next.
    virtual void didClickAdvert(const ns::Ref<SpaceFullScreenAdvertView>& advert) { (void)advert; }
    // The skip button was pressed; the view has hidden itself.
    virtual void didFinishWatchingAdvert(const ns::Ref<SpaceFullScreenAdvertView>& advert) { (void)advert; }
    virtual void willEnterFullScreen(const ns::Ref<SpaceFullScreenAdvertView>& advert) { (void)advert; }
    // The advertiser's page was closed and is off the screen.
    virtual void didLeaveFullScreen(const ns::Ref<SpaceFullScreenAdvertView>& advert) { (void)advert; }

    // Targeting answers.
    virtual std::optional<std::string> phoneNumberForAdvert(const ns::Ref<SpaceFullScreenAdvertView>& advert)
    {
        (void)advert;
        return std::nullopt;
    }
    virtual std::optional<AdvertGender> genderForAdvert(const ns::Ref<SpaceFullScreenAdvertView>& advert)
    {
        (void)advert;
        return std::nullopt;
    }
    virtual std::optional<std::string> postalCodeForAdvert(const ns::Ref<SpaceFullScreenAdvertView>& advert)
    {
        (void)advert;
        return std::nullopt;
    }
    // "yyyyMMdd".
    virtual std::optional<std::string> dateOfBirthForAdvert(const ns::Ref<SpaceFullScreenAdvertView>& advert)
    {
        (void)advert;
        return std::nullopt;
    }
    virtual std::optional<std::string> keywordForAdvert(const ns::Ref<SpaceFullScreenAdvertView>& advert)
    {
        (void)advert;
        return std::nullopt;
    }
};

} // namespace sdk
