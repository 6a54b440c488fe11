/*
 * Works out the main screen's bounds, application frame and scale from device settings, and falls
 * back to fixed phone or tablet sizes chosen by the current device's interface idiom.
 */
#include "uikit/Screen.h"

#include "device/Settings.h"
#include "uikit/Application.h"
#include "uikit/Device.h"

namespace ui {

namespace {

// A missing, null, zero or negative setting gives the fallback: a "ScreenWidth" of 0 on a phone
// yields 320.
double setting(const char* key, double fallback)
{
    ns::Value value = device::Settings::shared().value(key);
    double number = value.isNull() ? 0 : value.doubleValue();
    return number > 0 ? number : fallback;
}

} // namespace

Screen& Screen::mainScreen()
{
    // One function-local instance, created on the first call and shared by every caller.
    static Screen screen;
    return screen;
}

Rect Screen::bounds() const
{
    const bool tablet = Device::currentDevice().userInterfaceIdiom() == UserInterfaceIdiom::Pad;
    const Size fallback = tablet ? Size(kTabletWidth, kTabletHeight) : Size(kPhoneWidth, kPhoneHeight);
    return Rect(0, 0, setting("ScreenWidth", fallback.width), setting("ScreenHeight", fallback.height));
}

Rect Screen::applicationFrame() const
{
    Rect screen = bounds();
    if (Application::sharedApplication().statusBarHidden)
        return screen;
    // A 320 x 480 phone with the status bar showing gets (0, 20, 320, 460).
    return Rect(0, kStatusBarHeight, screen.width(), screen.height() - kStatusBarHeight);
}

double Screen::scale() const
{
    return setting("ScreenScale", 1);
}

} // namespace ui
