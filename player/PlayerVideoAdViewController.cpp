/*
 * Screen with a full-screen advert. At each appearance, unless playback stopped after an error, it
 * begins the advert step, asks for a full-screen advert view for the configured space and adds
 * that view, hidden, to its own view. The advert view's callbacks then show the advert or end the
 * step. The advert view is dropped when the view unloads and when the screen is destroyed. The
 * targeting answers given to the advert are fixed values.
 */
#include "player/PlayerVideoAdViewController.h"

#include "core/UIDeviceSystemVersion.h"
#include "sdk/AdvertSettings.h"
#include "sdk/Analytics.h"
#include "sdk/SpaceFullScreenAdvertView.h"
#include "uikit/Color.h"

namespace {

// How far down the shown advert starts before system version 7.0 (below the status bar).
constexpr double kAdvertTopBefore7 = 20;

} // namespace

PlayerVideoAdViewController::~PlayerVideoAdViewController()
{
    dropFullScreenAdView();
}

ns::Ref<PlayerVideoAdViewController> PlayerVideoAdViewController::initWithContentURL(const std::string& address)
{
    return initScreenWithContentURL<PlayerVideoAdViewController>(address);
}

void PlayerVideoAdViewController::viewDidAppear(bool animated)
{
    PlayerVideoBaseViewController::viewDidAppear(animated);
    if (playbackStoppedAfterError())
        return;
    // An advert view from an earlier appearance is taken out before a new one is asked for, so
    // repeated appearances never stack two.
    if (m_fullScreenAdView)
        m_fullScreenAdView->removeFromSuperview();
    // The online parameter, when present, overrides the space id from the advert settings.
    const std::string spaceId = sdk::Analytics::getConfigParams(kSpaceIdParameter).value_or(sdk::AdvertSettings::fullScreenSpaceId());
    // The step begins before the request, so an answer that arrives while the view is being made
    // finds the step already waiting.
    beginAdvertStep();
    setFullScreenAdView(sdk::SpaceFullScreenAdvertView::requestWithSpaceId(spaceId, self<PlayerVideoAdViewController>()));
    if (!m_fullScreenAdView) {
        // No space to ask for: there will be no advert.
        endAdvertStep();
        return;
    }
    m_fullScreenAdView->setPresentingController(self<PlayerVideoAdViewController>());
    m_fullScreenAdView->setBackgroundColor(ui::Color::blackColor());
    view()->addSubview(m_fullScreenAdView);
    // It stays hidden until didReceiveAdvert shows it.
    m_fullScreenAdView->setHidden(true);
}

void PlayerVideoAdViewController::viewDidUnload()
{
    PlayerVideoBaseViewController::viewDidUnload();
    dropFullScreenAdView();
}

void PlayerVideoAdViewController::dropFullScreenAdView()
{
    if (m_fullScreenAdView)
        m_fullScreenAdView->removeFromSuperview();
    m_fullScreenAdView = nullptr;
}

void PlayerVideoAdViewController::didReceiveAdvert(const ns::Ref<sdk::SpaceFullScreenAdvertView>& advert)
{
    // An answer that the step refuses, such as one after the time-out, leaves the advert hidden.
    if (!takeAdvertAnswer())
        return;
    // With the switch off, the advert is never shown and the movie plays at once.
    if (!sdk::Analytics::isConfigSwitchOn(kSwitchParameter)) {
        playMovie();
        return;
    }
    advert->setHidden(false);
    // Before version 7.0, only the advert's top moves down 20 points; its x, width and height stay
    // the same.
    if (UIDeviceSystemVersion::systemVersion() < UIDeviceSystemVersion::kVersion7) {
        ui::Rect frame = advert->frame();
        frame.origin.y = kAdvertTopBefore7;
        advert->setFrame(frame);
    }
}

void PlayerVideoAdViewController::didFailToReceiveAdvert(const ns::Ref<sdk::SpaceFullScreenAdvertView>&, const sdk::AdvertError&)
{
    endAdvertStep();
}

void PlayerVideoAdViewController::didFinishWatchingAdvert(const ns::Ref<sdk::SpaceFullScreenAdvertView>&)
{
    endAdvertStep();
}

std::optional<std::string> PlayerVideoAdViewController::phoneNumberForAdvert(const ns::Ref<sdk::SpaceFullScreenAdvertView>&)
{
    return std::string();
}

std::optional<sdk::AdvertGender> PlayerVideoAdViewController::genderForAdvert(const ns::Ref<sdk::SpaceFullScreenAdvertView>&)
{
    return sdk::AdvertGender::Male;
}

std::optional<std::string> PlayerVideoAdViewController::postalCodeForAdvert(const ns::Ref<sdk::SpaceFullScreenAdvertView>&)
{
    return std::string(kPostalCode);
}

std::optional<std::string> PlayerVideoAdViewController::dateOfBirthForAdvert(const ns::Ref<sdk::SpaceFullScreenAdvertView>&)
{
    return std::string(kDateOfBirth);
}

std::optional<std::string> PlayerVideoAdViewController::keywordForAdvert(const ns::Ref<sdk::SpaceFullScreenAdvertView>&)
{
    return std::string(kKeyword);
}

void PlayerVideoAdViewController::tellPlaybackEnded(std::int64_t nextIndex)
{
    // The delegate is not retained; once it is gone, nothing is told.
    if (auto delegate = m_delegate.lock())
        delegate->PlayerVideoAdViewPlaybackEnded(nextIndex);
}
