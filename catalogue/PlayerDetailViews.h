#pragma once
// The views of the detail page and their layout, for a screen 320 points wide: on the page's grey view a
// text view that scrolls the whole page and carries the icon, the header labels, the grade badge, the three
// action buttons, the caption "剧情简介:" and the description label; the advert banner at the bottom; and
// the loading overlay, which the page puts on top while it loads. The page keeps them from the loading of its
// view to its unloading; the texts, the button states and the overlay's showing are the page's.
//
// Main thread only.

#include "foundation/Object.h"

#include <string>

namespace fw {
class ImageView;
class ImageViewDelegate;
}
namespace sdk {
class PlacementBannerView;
class PlacementBannerViewDelegate;
}
namespace ui {
class Action;
class Button;
class Label;
class TextView;
class View;
class ViewController;
}

struct PlayerDetailViews {
    ns::Ref<ui::TextView> textView;
    ns::Ref<fw::ImageView> iconthumbview;
    ns::Ref<ui::Label> regionlabel;
    ns::Ref<ui::Label> categorylabel;
    ns::Ref<ui::Button> gradebutton;
    ns::Ref<ui::Label> downloadlabel;
    ns::Ref<ui::Label> namelabel;
    ns::Ref<ui::Label> pricelabel;
    ns::Ref<ui::Label> stamplabel;
    ns::Ref<ui::Label> yearlabel;
    ns::Ref<ui::Label> kindlabel;
    // The standard-definition play, high-definition play and offline-cache buttons.
    ns::Ref<ui::Button> favoritebutton;
    ns::Ref<ui::Button> playingbutton;
    ns::Ref<ui::Button> downloadbutton;
    ns::Ref<ui::Label> descriplabel;
    ns::Ref<sdk::PlacementBannerView> bannerAdView;

    // Colours the page's view and lays the text view out on it, with everything it carries; the icon view
    // reports to the delegate (not retained). The banner is not made here (addBanner).
    static PlayerDetailViews build(ui::View& root, const ns::Ref<fw::ImageViewDelegate>& iconDelegate);
    // The loading overlay: an activity label "Loading..." over the page below the navigation bar.
    static ns::Ref<ui::View> makeLoadingView();
    // Adds the advert banner at the bottom of the page's view (none when its ids are unusable).
    void addBanner(ui::View& root, const ns::Ref<ui::ViewController>& page, const ns::Ref<sdk::PlacementBannerViewDelegate>& delegate);

    // The look of an action button: disabled, its caption greyed on the inactive picture; enabled, on its own
    // picture, with the action bound once for a tap.
    static void setButtonState(const ns::Ref<ui::Button>& button, const std::string& caption, const ui::Action& action,
        const std::string& image, bool disabled);
    // Whether the main screen's mode measures 640 x 1136 pixels (the description is laid out for it).
    static bool isTallScreen();
};
