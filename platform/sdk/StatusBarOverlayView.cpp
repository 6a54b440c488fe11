/*
 * Draws the shared overlay's current message as a strip over the status bar. addOverlaySource
 * registers a source on the kit's status-bar layer that yields one full-width view only while a
 * message is current. describe() turns that message into a heading and drawings. The view stores
 * nothing, and both methods read StatusBarOverlay::sharedInstance() each time they run.
 */
#include "sdk/StatusBarOverlayView.h"

#include "sdk/StatusBarOverlay.h"
#include "uikit/Overlays.h"
#include "uikit/Screen.h"
#include "uikit/ViewDescription.h"

namespace sdk {

namespace {

// Height of the strip's frame, in the same units as the screen bounds.
constexpr double kStatusBarOverlayHeight = 20;

} // namespace

void StatusBarOverlayView::addOverlaySource()
{
    ui::Overlays::setSource(ui::Overlays::Layer::StatusBar, "sdk.StatusBarOverlay", []() -> std::vector<ns::Ref<ui::View>> {
        // Returns no view when no message is current, so the strip goes away with the message
        // without any further call.
        if (!StatusBarOverlay::sharedInstance().currentMessage())
            return {};
        // The width is read each time the source runs, so the strip always spans the main screen's
        // current bounds.
        const double width = ui::Screen::mainScreen().bounds().width();
        return { ns::alloc<StatusBarOverlayView>()->initWithFrame(ui::Rect(0, 0, width, kStatusBarOverlayHeight)) };
    });
}

ui::ViewDescription StatusBarOverlayView::describe() const
{
    ui::ViewDescription description = ui::View::describe();
    description.role = ui::ViewRole::StatusMessage;
    description.overlay = true;
    description.readOwnElementsOnly();
    const auto& overlay = StatusBarOverlay::sharedInstance();
    const auto& message = overlay.currentMessage();
    // With no message, only the role and overlay flags are described: there is no heading and
    // there are no drawings.
    if (!message)
        return description;
    description.heading = ui::oneLineText(message->text);
    const ui::Rect area = bounds();
    // The black background is pushed first, so the text and the progress bar are drawn over it.
    description.drawings.push_back(ui::ShapeDrawing { area, ui::Color::blackColor() });
    std::string mark;
    ui::Color markColor = ui::Color::whiteColor();
    // An Activity message gets no mark and white text. Finished gets a check in green and Error a
    // cross in red.
    if (message->kind == StatusBarOverlay::MessageKind::Finished) {
        mark = "✓ ";
        markColor = ui::Color(0.3, 0.85, 0.39);
    } else if (message->kind == StatusBarOverlay::MessageKind::Error) {
        mark = "✕ ";
        markColor = ui::Color::redColor();
    }
    ui::TextDrawing text;
    // Leaves 6 units clear at the left and the right edge.
    text.frame = area.insetBy(6, 0);
    text.text = mark + description.heading;
    text.fontSize = 12;
    text.color = mark.empty() ? ui::Color::whiteColor() : markColor;
    text.alignment = ui::TextAlignment::Center;
    description.drawings.push_back(std::move(text));
    // A bar 2 units tall along the bottom edge. On a strip 320 wide, progress 0.5 draws it 160
    // wide; progress 0 draws none.
    if (overlay.progress() > 0)
        description.drawings.push_back(ui::ShapeDrawing { ui::Rect(area.minX(), area.maxY() - 2, area.width() * overlay.progress(), 2), ui::Color(0, 0.48, 1) });
    return description;
}

} // namespace sdk
