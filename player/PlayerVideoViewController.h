#pragma once
// The player screen with the placement client's interstitial before the video. At its first appearance
// only it makes the interstitial (publisher id: the online parameter "player_domob_appid", else the
// built-in "BannerPublisherId"; placement id: "player_domobfull_place", else the built-in
// "InterstitialPlacementId"), with no location, the keywords "iPhone,game" and gender 1, and loads it.
// When it has loaded and the online switch "player_domobfull" reads "yes" in any letter case, it is
// presented over the screen and the video starts when it is dismissed; with the switch off the video
// plays at once. No advert, or no answer within the advert step's time-out: the video plays.
//
// The delegate is not retained. Main thread only.

#include "player/PlayerVideoBaseViewController.h"
#include "player/PlayerVideoViewDelegate.h"
#include "sdk/PlacementInterstitialDelegate.h"

#include <cstdint>
#include <string>

class PlayerVideoViewController : public PlayerVideoBaseViewController, public sdk::PlacementInterstitialDelegate {
public:
    static constexpr const char* kPublisherIdParameter = "player_domob_appid";
    static constexpr const char* kPlacementIdParameter = "player_domobfull_place";
    static constexpr const char* kSwitchParameter = "player_domobfull";

    ~PlayerVideoViewController() override;

    ns::Ref<PlayerVideoViewController> initWithContentURL(const std::string& address);

    ns::Ref<PlayerVideoViewDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(const ns::Ref<PlayerVideoViewDelegate>& delegate) { m_delegate = delegate; }

    // The interstitial, made once per screen.
    const ns::Ref<sdk::PlacementInterstitial>& interstitialAdController() const { return m_interstitialAdController; }
    void setInterstitialAdController(const ns::Ref<sdk::PlacementInterstitial>& interstitial)
    {
        m_interstitialAdController = interstitial;
    }

    void viewDidAppear(bool animated) override;
    void viewDidUnload() override;

    // The advert client's callbacks.
    void interstitialDidLoadAd(const ns::Ref<sdk::PlacementInterstitial>& interstitial) override;
    void interstitialDidFailToLoadAd(const ns::Ref<sdk::PlacementInterstitial>& interstitial, const sdk::AdvertError& error) override;
    void interstitialWillPresentScreen(const ns::Ref<sdk::PlacementInterstitial>& interstitial) override;
    void interstitialDidDismissScreen(const ns::Ref<sdk::PlacementInterstitial>& interstitial) override;

protected:
    void tellPlaybackEnded(std::int64_t nextIndex) override;

private:
    ns::Weak<PlayerVideoViewDelegate> m_delegate;
    ns::Ref<sdk::PlacementInterstitial> m_interstitialAdController;
};
