#pragma once
// The interstitial of the advert client that serves adverts by publisher id and placement id: a
// full-screen advert asked for when told (loadAd, format "interstitial", the size of the screen) and
// presented when told (present) over the root view controller, with a close button "关闭". A tap on the
// picture opens the advertiser's page full screen over it; the close button dismisses the advert's screen,
// and then the delegate hears that it was dismissed. What it sends about the user (location, keywords,
// gender) is set on it; a location is sent as "location" ("latitude,longitude").
//
// Ready means an advert arrived since the last loadAd and was not presented yet; each presentation needs
// a new loadAd. What the delegate hears arrives through the main loop, never inside loadAd; nothing is told
// to a delegate that is gone or once the interstitial is gone, and destroying it cancels its ask. A screen
// on show when the interstitial goes still closes with its button.
//
// The delegate and the root view controller are not retained. Main thread only.

#include "foundation/Object.h"
#include "sdk/AdvertRequest.h"
#include "sdk/PlacementInterstitialDelegate.h"

#include <optional>
#include <string>
#include <vector>

namespace ui {
class ViewController;
}

namespace sdk {

class PlacementInterstitialView;

class PlacementInterstitial : public ns::Object {
public:
    static constexpr const char* kCloseTitle = "关闭";

    struct Location {
        double latitude = 0;
        double longitude = 0;
    };

    // Null when either id is empty.
    ns::Ref<PlacementInterstitial> initWithPublisherId(const std::string& publisherId, const std::string& placementId,
        const ns::Ref<ui::ViewController>& rootViewController);

    const std::string& publisherId() const { return m_publisherId; }
    const std::string& placementId() const { return m_placementId; }

    ns::Ref<PlacementInterstitialDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(const ns::Ref<PlacementInterstitialDelegate>& delegate) { m_delegate = delegate; }
    ns::Ref<ui::ViewController> rootViewController() const { return m_root.lock(); }
    void setRootViewController(const ns::Ref<ui::ViewController>& controller) { m_root = controller; }

    // Nothing: no location is sent.
    std::optional<Location> location;
    std::vector<std::string> keywords;
    std::optional<AdvertGender> userGender;

    // Asks the service for a new advert; nothing while an ask is under way or the advert is on show.
    void loadAd();
    bool isLoading() const;
    bool isReady() const { return m_ready; }
    // Presents the advert over the root view controller (the delegate first hears that it will). False,
    // with a log line, when it is not ready, the root view controller is gone or already presents a screen.
    bool present();
    // Whether the advert's screen is on show (from present until the delegate hears it was dismissed).
    bool isPresented() const { return m_screen != nullptr; }
    // The advert's view (the picture and the close button), from loadAd until its screen is dismissed.
    const ns::Ref<PlacementInterstitialView>& advertView() const { return m_view; }

private:
    friend class PlacementInterstitialView;

    AdvertQuery advertQuery() const;
    void advertDidArrive();
    void advertDidFail(const AdvertError& error);
    void screenDidDismiss();

    std::string m_publisherId;
    std::string m_placementId;
    ns::Weak<PlacementInterstitialDelegate> m_delegate;
    ns::Weak<ui::ViewController> m_root;
    ns::Ref<PlacementInterstitialView> m_view;
    ns::Ref<ui::ViewController> m_screen;
    bool m_ready = false;
};

} // namespace sdk
