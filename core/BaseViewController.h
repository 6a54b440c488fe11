#pragma once
// The bar operations every screen controller of the app has: a bar item (or a view wrapped in one) put on one
// side of the navigation bar after a fixed space of the given width, so that the item stands at a controlled
// distance from the bar's edge (a negative width moves it towards the edge). Each call replaces what stood
// on that side. Also the label a screen shows as its navigation title. Main thread.

#include "foundation/Object.h"
#include "uikit/Color.h"

#include <string>

namespace ui {
class BarButtonItem;
class Font;
class Label;
class View;
class ViewController;
}

struct BaseViewController {
    static void setLeftNavigationView(ui::ViewController& controller, const ns::Ref<ui::View>& view, double width);
    static void setLeftNavigationBarItem(ui::ViewController& controller, const ns::Ref<ui::BarButtonItem>& item, double width);
    static void setRightNavigationView(ui::ViewController& controller, const ns::Ref<ui::View>& view, double width);
    static void setRightNavigationBarItem(ui::ViewController& controller, const ns::Ref<ui::BarButtonItem>& item, double width);

    // A navigation title label: 155 x 35 on a clear background, the text centred in the font and colour.
    static ns::Ref<ui::Label> navigationTitleLabel(const std::string& text, const ns::Ref<ui::Font>& font,
        ui::Color color = ui::Color::whiteColor());
};
