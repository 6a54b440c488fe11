/*
 * Runs the interstitial advert step for the player screen. viewDidAppear builds and loads one
 * interstitial per screen, and its callbacks end the step. The movie pauses while the interstitial
 * is shown and plays when it is dismissed, and segment ends go to the weakly held delegate.
 */
#include "player/PlayerVideoViewController.h"

#include "sdk/AdvertSettings.h"
#include "sdk/Analytics.h"
#include "sdk/PlacementInterstitial.h"

PlayerVideoViewController::~PlayerVideoViewController()
{
    // Clears the interstitial's delegate so that it keeps no pointer to the screen being
    // destroyed.
    if (m_interstitialAdController)
        m_interstitialAdController->setDelegate(nullptr);
}

ns::Ref<PlayerVideoViewController> PlayerVideoViewController::initWithContentURL(const std::string& address)
{
    return initScreenWithContentURL<PlayerVideoViewController>(address);
}

void PlayerVideoViewController::viewDidAppear(bool animated)
{
    PlayerVideoBaseViewController::viewDidAppear(animated);
    // An existing interstitial means an earlier appearance already ran the step. After a playback
    // error, no advert is asked for.
    if (playbackStoppedAfterError() || m_interstitialAdController)
        return;
    // The online parameter wins; without one, the built-in id is used.
    const std::string publisherId = sdk::Analytics::getConfigParams(kPublisherIdParameter).value_or(sdk::AdvertSettings::bannerPublisherId());
    const std::string placementId =
        sdk::Analytics::getConfigParams(kPlacementIdParameter).value_or(sdk::AdvertSettings::interstitialPlacementId());
    // Begun before the request is made, so the time-out covers the whole load.
    beginAdvertStep();
    setInterstitialAdController(
        ns::alloc<sdk::PlacementInterstitial>()->initWithPublisherId(publisherId, placementId, self<PlayerVideoViewController>()));
    if (!m_interstitialAdController) {
        // No ids to ask with: there will be no advert.
        endAdvertStep();
        return;
    }
    m_interstitialAdController->setDelegate(self<PlayerVideoViewController>());
    m_interstitialAdController->location = std::nullopt;
    m_interstitialAdController->keywords = { "iPhone", "game" };
    m_interstitialAdController->userGender = sdk::AdvertGender::Male;
    m_interstitialAdController->loadAd();
}

void PlayerVideoViewController::viewDidUnload()
{
    PlayerVideoBaseViewController::viewDidUnload();
    setInterstitialAdController(nullptr);
}

void PlayerVideoViewController::interstitialDidLoadAd(const ns::Ref<sdk::PlacementInterstitial>& interstitial)
{
    // False means the time-out already played the movie, so the loaded advert is not shown.
    if (!takeAdvertAnswer())
        return;
    // With the switch off, or when presenting fails, the movie plays at once. Otherwise
    // interstitialDidDismissScreen starts it.
    if (!sdk::Analytics::isConfigSwitchOn(kSwitchParameter) || !interstitial->present())
        playMovie();
}

void PlayerVideoViewController::interstitialDidFailToLoadAd(const ns::Ref<sdk::PlacementInterstitial>&, const sdk::AdvertError&)
{
    endAdvertStep();
}

void PlayerVideoViewController::interstitialWillPresentScreen(const ns::Ref<sdk::PlacementInterstitial>&)
{
    pauseMovie();
}

void PlayerVideoViewController::interstitialDidDismissScreen(const ns::Ref<sdk::PlacementInterstitial>&)
{
    playMovie();
}

void PlayerVideoViewController::tellPlaybackEnded(std::int64_t nextIndex)
{
    // With no delegate, or one already released, the segment end is dropped.
    if (auto delegate = m_delegate.lock())
        delegate->PlayerVideoViewPlaybackEnded(nextIndex);
}
