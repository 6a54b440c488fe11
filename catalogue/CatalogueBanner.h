#pragma once
// The advert banner at the bottom of a catalogue screen: a placement banner of 320 x 50 with automatic
// refresh, its ids from the online parameters "player_domob_appid" and "player_domob_place" (the built-in
// ids when absent or empty), keywords "Game", user gender 1, loading at once and hidden until the screen
// decides to show it. The delegate and root view controller are not retained. Main thread only.

#include "foundation/Object.h"

namespace sdk {
class PlacementBannerView;
class PlacementBannerViewDelegate;
}
namespace ui {
class View;
class ViewController;
}

// Adds the banner to the view with its top at y; null when the ids are unusable.
ns::Ref<sdk::PlacementBannerView> addCatalogueBanner(ui::View& view, double y, const ns::Ref<ui::ViewController>& controller,
    const ns::Ref<sdk::PlacementBannerViewDelegate>& delegate);
