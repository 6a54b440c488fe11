/*
 * Keeps the sharing client's configuration, open sheet, pending messaging-app share and history in
 * one shared SharingState, and carries a share from the sheet to its end. presentShareSheet stores
 * the sheet. choosePlatform or closeShareSheet empties it before telling the delegate. A chosen
 * platform ends at once, through its composer's callback, or later through endWaiting, which
 * handleOpenURL and applicationDidBecomeActive call. finish is the one place a share is recorded
 * and the delegate told of its end.
 */
#include "sdk/SharingClient.h"

#include "device/Settings.h"
#include "foundation/SharedInstance.h"
#include "foundation/Text.h"
#include "sdk/ShareComposer.h"
#include "sdk/ShareSheetView.h"
#include "uikit/Application.h"
#include "uikit/Image.h"
#include "uikit/ViewController.h"

#include <algorithm>

namespace sdk {

namespace {

struct Waiting {
    SharePlatform platform;
    SharingClient::Share share;
};

// Every static call reads and writes this single record; the sheet, its delegate and its presenter
// are set together and cleared together.
struct SharingState {
    std::string appKey;
    std::string wxAppId;
    std::string wxAppSecret;
    std::string wxURL;
    std::optional<std::string> ssoRedirect;
    bool instagramScales = true;
    ui::Color instagramFill = ui::Color::whiteColor();
    bool lineEnabled = false;
    std::vector<std::string> handledURLs;
    std::optional<SharingClient::Sheet> sheet;
    ns::Weak<SharingDelegate> delegate;
    ns::Weak<ui::ViewController> presenter; // the screen the sheet stands over
    std::vector<ns::Ref<ShareComposer>> composers; // e-mail and text shares whose composer is shown
    std::optional<SharingClient::Share> waiting; // handed to the messaging app, waiting for its answer
    // Kept apart from delegate because choosing a platform clears the sheet's delegate while the
    // share still waits.
    ns::Weak<SharingDelegate> waitingDelegate;
    // Every finished share with its response, in the order the shares finished.
    std::vector<SharingClient::Share> shares;
};

SharingState& sharingState()
{
    return ns::SharedInstance<SharingState>::get();
}

// The scheme of a URL, in lower case; empty when it has none.
std::string schemeOf(const std::string& url)
{
    const auto colon = url.find(':');
    return colon == std::string::npos ? std::string() : ns::lowercase(std::string_view(url).substr(0, colon));
}

bool isMessagingAppTarget(SharePlatform platform)
{
    return platform == SharePlatform::WXSession || platform == SharePlatform::WXTimeline
        || platform == SharePlatform::WXFavorite;
}

// The share is taken by value, so the response is set on a copy. It is recorded before the
// delegate hears, so a delegate reading shares() sees it. When the delegate is gone, the share is
// still recorded.
void finish(SharingClient::Share share, ShareResponse response, const ns::Weak<SharingDelegate>& delegate)
{
    share.response = response;
    sharingState().shares.push_back(share);
    if (auto strong = delegate.lock())
        strong->didFinishShare(share.platform, response);
}

// An e-mail or text share: the phone's composer over the screen, or a link to its own application.
void compose(const SharingClient::Share& share, const ns::Ref<ui::Image>& image, const ns::Ref<ui::ViewController>& presenter,
    const ns::Weak<SharingDelegate>& delegate)
{
    // Only a composer that start reports as shown is kept in composers, which holds it until its
    // callback runs.
    auto composer = ns::alloc<ShareComposer>();
    // The callback finds its composer by this address so it can drop it from composers when the
    // composer ends.
    const ShareComposer* started = composer.get();
    const bool shown = composer->start(share.platform, presenter, share.text, image, [share, delegate, started](ShareResponse response) {
        auto& composers = sharingState().composers;
        std::erase_if(composers, [started](const ns::Ref<ShareComposer>& kept) { return kept.get() == started; });
        finish(share, response, delegate);
    });
    if (shown)
        sharingState().composers.push_back(composer);
}

void endWaiting(ShareResponse response)
{
    SharingState& s = sharingState();
    if (!s.waiting)
        return;
    // The pending share is copied and cleared before finish, so a delegate that starts a new
    // messaging-app share from didFinishShare does not lose it. With nothing waiting the call does
    // nothing, so a second answer or activation cannot finish a share twice.
    auto share = *s.waiting;
    auto delegate = s.waitingDelegate;
    s.waiting.reset();
    s.waitingDelegate.reset();
    finish(share, response, delegate);
}

} // namespace

void SharingClient::setAppKey(const std::string& appKey)
{
    sharingState().appKey = appKey;
}

void SharingClient::setWXAppId(const std::string& appId, const std::string& appSecret, const std::string& url)
{
    sharingState().wxAppId = appId;
    sharingState().wxAppSecret = appSecret;
    sharingState().wxURL = url;
}

void SharingClient::openSSOWithRedirectURL(const std::string& redirectURL)
{
    sharingState().ssoRedirect = redirectURL;
}

void SharingClient::setInstagramConfiguration(bool scaleImage, const ui::Color& fillColor)
{
    sharingState().instagramScales = scaleImage;
    sharingState().instagramFill = fillColor;
}

void SharingClient::setLineEnabled(bool enabled)
{
    sharingState().lineEnabled = enabled;
}

bool SharingClient::hasWXAppId()
{
    return !sharingState().wxAppId.empty();
}

std::optional<std::string> SharingClient::ssoRedirectURL()
{
    return sharingState().ssoRedirect;
}

bool SharingClient::instagramScalesImage()
{
    return sharingState().instagramScales;
}

ui::Color SharingClient::instagramFillColor()
{
    return sharingState().instagramFill;
}

bool SharingClient::isLineEnabled()
{
    return sharingState().lineEnabled;
}

bool SharingClient::handleOpenURL(const std::string& url)
{
    SharingState& s = sharingState();
    const std::string scheme = schemeOf(url);
    if (scheme.empty())
        return false;
    const bool fromMessagingApp = !s.wxAppId.empty() && scheme == ns::lowercase(s.wxAppId);
    // Read from the settings at each call; an empty setting accepts no own-scheme URL.
    const std::string ownScheme = ns::lowercase(device::Settings::shared().text("SharingURLScheme"));
    if (!fromMessagingApp && (ownScheme.empty() || scheme != ownScheme))
        return false;
    // Only URLs answered true are recorded, and they are recorded before the pending share ends.
    s.handledURLs.push_back(url);
    if (fromMessagingApp)
        endWaiting(ShareResponse::Success);
    return true;
}

const std::vector<std::string>& SharingClient::handledURLs()
{
    return sharingState().handledURLs;
}

void SharingClient::applicationDidBecomeActive()
{
    // Back from the messaging app without its answer: the user gave the share up there.
    endWaiting(ShareResponse::Cancelled);
}

void SharingClient::presentShareSheet(const ns::Ref<ui::ViewController>& controller, const std::string&, const std::string& text,
    const ns::Ref<ui::Image>& image, const std::vector<SharePlatform>& platforms, const ns::Ref<SharingDelegate>& delegate)
{
    // Replaces any open sheet and its delegate without telling the old delegate that its sheet
    // closed.
    sharingState().sheet = Sheet {text, image, platforms};
    sharingState().delegate = delegate;
    sharingState().presenter = controller;
    ShareSheetView::addOverlaySource();
}

const SharingClient::Sheet* SharingClient::currentSheet()
{
    // The pointer points into the shared record and is stale once the sheet is chosen, closed or
    // replaced.
    return sharingState().sheet ? &*sharingState().sheet : nullptr;
}

bool SharingClient::choosePlatform(SharePlatform platform)
{
    SharingState& s = sharingState();
    if (!s.sheet || std::find(s.sheet->platforms.begin(), s.sheet->platforms.end(), platform) == s.sheet->platforms.end())
        return false;
    // withImage only notes whether the sheet had a picture; the image itself goes only to the
    // composer.
    Share share {platform, s.sheet->text, s.sheet->image != nullptr, ShareResponse::Success};
    const auto image = s.sheet->image;
    auto delegate = s.delegate;
    // Locked into a strong reference before the state is cleared; it is null if that screen is
    // already gone.
    auto presenter = s.presenter.lock();
    // The sheet is gone before didSelectPlatform runs, so the delegate sees no open sheet and may
    // open another.
    s.sheet.reset();
    s.delegate.reset();
    s.presenter.reset();
    if (auto strong = delegate.lock())
        strong->didSelectPlatform(platform);
    if (ShareComposer::handles(platform)) {
        compose(share, image, presenter, delegate);
        return true;
    }
    // Every platform without a composer, the messaging targets included, records the hand-over
    // line first.
    ui::Application::sharedApplication().recordPhoneActivity(handOverActivity(platform));
    if (!isMessagingAppTarget(platform)) {
        finish(share, ShareResponse::Success, delegate);
        return true;
    }
    // Without an id the link is never tried; a refused link fails the share at once instead of
    // waiting.
    if (s.wxAppId.empty() || !ui::Application::sharedApplication().openURL(s.wxAppId + "://share")) {
        finish(share, ShareResponse::Failed, delegate);
        return true;
    }
    // A share still waiting for the messaging app is given up for the new one.
    endWaiting(ShareResponse::Cancelled);
    s.waiting = share;
    s.waitingDelegate = delegate;
    return true;
}

bool SharingClient::closeShareSheet()
{
    SharingState& s = sharingState();
    if (!s.sheet)
        return false;
    auto delegate = s.delegate;
    // Cleared before the delegate hears, in the same order as choosePlatform.
    s.sheet.reset();
    s.delegate.reset();
    s.presenter.reset();
    if (auto strong = delegate.lock())
        strong->didCloseShareSheet();
    return true;
}

std::string SharingClient::handOverActivity(SharePlatform platform)
{
    return "hands the share to the sharing client for " + std::string(sharePlatformTitle(platform));
}

const std::vector<SharingClient::Share>& SharingClient::shares()
{
    return sharingState().shares;
}

} // namespace sdk
