#include "console/ScreenPicture.h"

#include "console/Canvas.h"
#include "foundation/Clock.h"
#include "uikit/Application.h"
#include "uikit/Overlays.h"
#include "uikit/Screen.h"
#include "uikit/ViewController.h"
#include "uikit/ViewDescription.h"
#include "uikit/Window.h"

#include <cmath>
#include <ctime>
#include <variant>

namespace console {

namespace {

constexpr double kStatusBarFontSize = 12;

// Paints what a view describes it paints itself; `toWindow` takes a rectangle of the view's bounds into
// the window.
template <class ToWindow>
void paintDrawings(Canvas& canvas, const ui::ViewDescription& description, const ToWindow& toWindow)
{
    for (ui::Drawing drawing : description.drawings) {
        std::visit([&toWindow](auto& placed) { placed.frame = toWindow(placed.frame); }, drawing);
        if (auto* picture = std::get_if<ui::PictureDrawing>(&drawing); picture && picture->clip)
            picture->clip = toWindow(*picture->clip);
        canvas.paint(drawing);
    }
}

// A view and its subviews, in paint order.
void paintView(Canvas& canvas, const ns::Ref<ui::View>& view)
{
    const ui::ViewDescription description = view->describe();
    // Overlays are painted in front of the screen, whatever view they were shown in.
    if (description.hidden || description.alpha <= 0.01 || description.overlay)
        return;
    const bool translucent = description.alpha < 1;
    if (translucent)
        canvas.pushOpacity(description.alpha);
    const ui::Rect frame = view->convertRectToView(description.bounds, nullptr);
    if (description.backgroundColor)
        canvas.fillRect(frame, *description.backgroundColor);
    // A view that clips cuts what it paints itself (a picture that fills it past its edges) as well as its
    // subviews.
    if (description.clipsToBounds) {
        canvas.save();
        canvas.clip(frame);
    }
    paintDrawings(canvas, description, [&view](const ui::Rect& rect) { return view->convertRectToView(rect, nullptr); });
    const auto subviews = view->subviews();
    for (const auto& subview : subviews)
        paintView(canvas, subview);
    if (description.clipsToBounds)
        canvas.restore();
    if (translucent)
        canvas.popOpacity();
}

// An overlay stands in no window: it describes itself in the screen's coordinates.
void paintOverlay(Canvas& canvas, const ns::Ref<ui::View>& overlay)
{
    const ui::ViewDescription description = overlay->describe();
    if (description.hidden)
        return;
    paintDrawings(canvas, description, [&overlay](const ui::Rect& rect) { return overlay->convertRectToView(rect, nullptr); });
}

// The phone's status bar, over the top of the screen as the system draws it: a strip 20 points high (the
// screens stand below it), the time of the clock in its middle, dark on light grey or light on black as the
// application's style asks; over a screen in front that lays itself out under it (a full-screen layout), a
// translucent black strip with a light clock.
void paintStatusBar(Canvas& canvas, double width, const ns::Ref<ui::Window>& window)
{
    const auto& application = ui::Application::sharedApplication();
    if (application.statusBarHidden)
        return;
    auto front = window ? window->frontViewController() : nullptr;
    const bool underneath = front && front->wantsFullScreenLayout;
    const bool light = underneath || application.statusBarStyle == ui::StatusBarStyle::LightContent;
    const ui::Rect bar(0, 0, width, ui::Screen::kStatusBarHeight);
    canvas.fillRect(bar, underneath ? ui::Color(0, 0, 0, 0.5) : light ? ui::Color::blackColor() : ui::Color(0.85, 0.85, 0.85));
    std::time_t now = static_cast<std::time_t>(std::floor(ns::Clock::current()->currentTime()));
    std::tm local {};
    localtime_r(&now, &local);
    char time[8];
    std::strftime(time, sizeof time, "%H:%M", &local);
    canvas.drawText(bar, time, kStatusBarFontSize, light ? ui::Color::whiteColor() : ui::Color::blackColor(), Canvas::Align::Center, true, 1);
}

} // namespace

std::unique_ptr<Canvas> ScreenPicture::paint(const ns::Ref<ui::Window>& window)
{
    const ui::Size size = ui::Screen::mainScreen().bounds().size;
    auto canvas = std::make_unique<Canvas>(size, kScale);
    if (window) {
        // What a screen refresh does: layout, then display, so that drawing views record what they draw.
        window->layoutIfNeeded();
        window->displayIfNeeded();
        paintView(*canvas, window);
    }
    paintStatusBar(*canvas, size.width, window);
    for (const auto& overlay : ui::Overlays::inFront())
        paintOverlay(*canvas, overlay);
    // The message over the status bar stays readable over a dimmed screen.
    for (const auto& overlay : ui::Overlays::overStatusBar())
        paintOverlay(*canvas, overlay);
    return canvas;
}

bool ScreenPicture::write(const ns::Ref<ui::Window>& window, const std::string& path)
{
    return paint(window)->writePNG(path);
}

} // namespace console
