#pragma once
// The player screen with the space client's full-screen advert before the video. At every appearance it
// asks for a new advert (space id: the online parameter "player_adchinafull_appid", else the built-in
// "FullScreenSpaceId"), keeping its view hidden on black over the player. When the advert arrives and the
// online switch "player_adchinafull" reads "yes" in any letter case, the advert shows (20 points down
// before system version 7.0) and the video starts when the user skips it; with the switch off the video
// plays at once. No advert, or no answer within the advert step's time-out: the video plays.
//
// The targeting answers are fixed (below). The delegate is not retained. Main thread only.

#include "player/PlayerVideoAdViewDelegate.h"
#include "player/PlayerVideoBaseViewController.h"
#include "sdk/SpaceFullScreenAdvertDelegate.h"

#include <cstdint>
#include <string>

namespace sdk {
class SpaceFullScreenAdvertView;
}

class PlayerVideoAdViewController : public PlayerVideoBaseViewController, public sdk::SpaceFullScreenAdvertDelegate {
public:
    static constexpr const char* kSpaceIdParameter = "player_adchinafull_appid";
    static constexpr const char* kSwitchParameter = "player_adchinafull";
    static constexpr const char* kPostalCode = "100032";
    static constexpr const char* kDateOfBirth = "20120312";
    static constexpr const char* kKeyword = "Business";

    ~PlayerVideoAdViewController() override;

    ns::Ref<PlayerVideoAdViewController> initWithContentURL(const std::string& address);

    ns::Ref<PlayerVideoAdViewDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(const ns::Ref<PlayerVideoAdViewDelegate>& delegate) { m_delegate = delegate; }

    // The advert view of the current appearance.
    const ns::Ref<sdk::SpaceFullScreenAdvertView>& fullScreenAdView() const { return m_fullScreenAdView; }
    void setFullScreenAdView(const ns::Ref<sdk::SpaceFullScreenAdvertView>& view) { m_fullScreenAdView = view; }

    void viewDidAppear(bool animated) override;
    void viewDidUnload() override;

    // The advert client's callbacks.
    void didReceiveAdvert(const ns::Ref<sdk::SpaceFullScreenAdvertView>& advert) override;
    void didFailToReceiveAdvert(const ns::Ref<sdk::SpaceFullScreenAdvertView>& advert, const sdk::AdvertError& error) override;
    void didFinishWatchingAdvert(const ns::Ref<sdk::SpaceFullScreenAdvertView>& advert) override;
    std::optional<std::string> phoneNumberForAdvert(const ns::Ref<sdk::SpaceFullScreenAdvertView>& advert) override;
    std::optional<sdk::AdvertGender> genderForAdvert(const ns::Ref<sdk::SpaceFullScreenAdvertView>& advert) override;
    std::optional<std::string> postalCodeForAdvert(const ns::Ref<sdk::SpaceFullScreenAdvertView>& advert) override;
    std::optional<std::string> dateOfBirthForAdvert(const ns::Ref<sdk::SpaceFullScreenAdvertView>& advert) override;
    std::optional<std::string> keywordForAdvert(const ns::Ref<sdk::SpaceFullScreenAdvertView>& advert) override;

protected:
    void tellPlaybackEnded(std::int64_t nextIndex) override;

private:
    void dropFullScreenAdView();

    ns::Weak<PlayerVideoAdViewDelegate> m_delegate;
    ns::Ref<sdk::SpaceFullScreenAdvertView> m_fullScreenAdView;
};
