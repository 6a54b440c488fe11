/*
 * Builds the player's screen: a black view whose only subview is the frame view, placed between a
 * top and a bottom bar, each kBarHeight tall. The bars are not subviews; describe returns them as
 * drawings and elements: the top bar holds Done and either a loading text or the position, track
 * and duration, and the bottom bar holds the play/pause toggle and the title when one was given.
 * Taps reach the player through weak references to this view and to the player, and
 * playerDidChange only asks the frame view to redraw.
 */
#include "media/MoviePlayerView.h"

#include "media/MovieFrameView.h"
#include "media/MoviePlayerController.h"
#include "media/MoviePlayerViewController.h"
#include "uikit/SystemCaption.h"
#include "uikit/ViewDescription.h"

#include <algorithm>

namespace media {

namespace {

constexpr double kButtonWidth = 64;
constexpr double kButtonInset = 7;
constexpr double kTimeWidth = 44;
constexpr double kTitleFontSize = 13;
constexpr double kBarFontSize = 13;
constexpr double kGlyphFontSize = 16;
constexpr double kTrackHeight = 3;
constexpr double kThumbSide = 11;
constexpr double kPauseBarWidth = 4;
constexpr double kPauseBarHeight = 14;
constexpr double kPauseBarGap = 4;
const ui::Color kBarColor(0.12, 0.12, 0.14);
const ui::Color kButtonColor(0.3, 0.3, 0.34);
const ui::Color kTrackColor(0.35, 0.35, 0.38);
const ui::Color kPlayedColor(0.25, 0.55, 0.95);
// The phone's play mark.
constexpr const char* kPlayGlyph = "\u25B6";

ui::TextDrawing barText(const ui::Rect& frame, std::string text, double fontSize, ui::TextAlignment alignment, bool bold)
{
    ui::TextDrawing drawing;
    drawing.frame = frame;
    drawing.text = std::move(text);
    drawing.fontSize = fontSize;
    drawing.color = ui::Color::whiteColor();
    drawing.alignment = alignment;
    drawing.bold = bold;
    return drawing;
}

// A button of a bar: its rounded ground and the element a person reads and taps; what stands on it is the
// caller's.
void addBarButton(ui::ViewDescription& description, const ui::Rect& frame, const std::string& reading, std::function<void()> tap)
{
    // The rounded ground is inset by kButtonInset above and below, so it is 14 points shorter than
    // the bar, while the tap element keeps the full bar height.
    description.drawings.push_back(ui::ShapeDrawing { frame.insetBy(0, kButtonInset), kButtonColor, 6 });
    description.elements.push_back(ui::ViewElement { .kind = ui::ViewElement::Kind::Control,
        .frame = frame,
        .placement = ui::ViewElement::Placement::Fixed,
        .text = reading,
        .tap = std::move(tap) });
}

void addBarText(ui::ViewDescription& description, const ui::Rect& frame, const std::string& text, ui::TextAlignment alignment,
    double fontSize = kBarFontSize, bool bold = false)
{
    // Each bar text is both drawn and exposed as a Text element with the same frame and words.
    description.drawings.push_back(barText(frame, text, fontSize, alignment, bold));
    description.elements.push_back(ui::ViewElement { .kind = ui::ViewElement::Kind::Text,
        .frame = frame,
        .placement = ui::ViewElement::Placement::Fixed,
        .text = text });
}

// The play mark, or the two bars of the pause mark, in the middle of the button.
void addPlayPauseMark(ui::ViewDescription& description, const ui::Rect& button, bool playing)
{
    if (!playing) {
        description.drawings.push_back(barText(button, kPlayGlyph, kGlyphFontSize, ui::TextAlignment::Center, false));
        return;
    }
    // The two bars sit symmetrically about the middle: with midX 100 they start at 94 and 102,
    // each 4 wide with a 4-point gap.
    const double top = button.midY() - kPauseBarHeight / 2;
    for (const double x : { button.midX() - kPauseBarGap / 2 - kPauseBarWidth, button.midX() + kPauseBarGap / 2 })
        description.drawings.push_back(ui::ShapeDrawing { ui::Rect(x, top, kPauseBarWidth, kPauseBarHeight), ui::Color::whiteColor(), 1 });
}

// The track across the area, the part played and the thumb at the position.
void addTrack(ui::ViewDescription& description, const ui::Rect& area, double played)
{
    const ui::Rect track(area.minX(), area.midY() - kTrackHeight / 2, area.width(), kTrackHeight);
    description.drawings.push_back(ui::ShapeDrawing { track, kTrackColor, kTrackHeight / 2 });
    // played is a fraction from 0 to 1 (the caller clamps it), so the filled part is that share of
    // the track width.
    description.drawings.push_back(ui::ShapeDrawing { ui::Rect(track.minX(), track.minY(), track.width() * played, kTrackHeight), kPlayedColor, kTrackHeight / 2 });
    // The thumb is centred on the end of the played part, so at 0 or 1 it reaches half its side
    // past the track's ends.
    const double thumbX = track.minX() + track.width() * played - kThumbSide / 2;
    description.drawings.push_back(ui::ShapeDrawing { ui::Rect(thumbX, area.midY() - kThumbSide / 2, kThumbSide, kThumbSide), ui::Color::whiteColor(), kThumbSide / 2 });
}

} // namespace

ns::Ref<MoviePlayerView> MoviePlayerView::initWithPlayer(const ns::Ref<MoviePlayerController>& player, const ui::Rect& frame)
{
    initWithFrame(frame);
    m_player = player;
    setBackgroundColor(ui::Color::blackColor());
    autoresizingMask = ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight;
    // The frame view starts with an empty rect; layoutSubviews, asked for just below, gives it its
    // place.
    m_frameView = ns::alloc<MovieFrameView>()->initWithPlayer(player, ui::Rect());
    addSubview(m_frameView);
    setNeedsLayout();
    return self<MoviePlayerView>();
}

void MoviePlayerView::playerDidChange()
{
    m_frameView->setNeedsDisplay();
}

void MoviePlayerView::layoutSubviews()
{
    const ui::Rect area = bounds();
    // When the bounds are shorter than both bars together, the picture's height is 0, and the
    // frame view then draws nothing.
    const double pictureHeight = std::max(0.0, area.height() - 2 * kBarHeight);
    m_frameView->setFrame(ui::Rect(area.minX(), area.minY() + kBarHeight, area.width(), pictureHeight));
}

void MoviePlayerView::done() const
{
    auto player = m_player.lock();
    // On a MoviePlayerViewController presenting this very player, Done leaves the screen; anywhere
    // else it only stops the player.
    if (auto screen = std::dynamic_pointer_cast<MoviePlayerViewController>(viewController()); screen && player && screen->moviePlayer() == player)
        screen->leave();
    else if (player)
        player->stop();
}

ui::ViewDescription MoviePlayerView::describe() const
{
    ui::ViewDescription description = ui::View::describe();
    auto player = m_player.lock();
    if (!player)
        return description;
    const ui::Rect area = bounds();
    // The tap closures hold the view weakly, so a description kept alive does not keep the view
    // alive.
    const auto weak = ui::weakView(*this);

    const ui::Rect topBar(area.minX(), area.minY(), area.width(), kBarHeight);
    description.drawings.push_back(ui::ShapeDrawing { topBar, kBarColor });
    const ui::Rect doneButton(topBar.minX() + kButtonInset, topBar.minY(), kButtonWidth, kBarHeight);
    const std::string done = ui::systemCaption("Done");
    addBarButton(description, doneButton, done, [weak] {
        if (auto view = weak.lock())
            view->done();
    });
    description.drawings.push_back(barText(doneButton, done, kBarFontSize, ui::TextAlignment::Center, true));
    // The time area runs from the Done button's right edge to the bar's right edge, with an inset
    // at each end: a 320-wide bar gives Done at 7 to 71 and a time area from 78 to 313, 235 wide.
    const ui::Rect timeArea(doneButton.maxX() + kButtonInset, topBar.minY(), std::max(0.0, topBar.maxX() - kButtonInset - doneButton.maxX() - kButtonInset), kBarHeight);
    if (player->isOpening()) {
        addBarText(description, timeArea, ui::systemCaption("Loading..."), ui::TextAlignment::Center);
    } else {
        const double position = player->currentPlaybackTime();
        const double duration = player->duration();
        addBarText(description, ui::Rect(timeArea.minX(), timeArea.minY(), kTimeWidth, kBarHeight), movieTimeText(position), ui::TextAlignment::Center);
        // Insetting by a time label's width plus a gap on each side leaves the track between the
        // two times: 235 minus 2 × 51 gives 133.
        const ui::Rect trackArea = timeArea.insetBy(kTimeWidth + kButtonInset, 0);
        // While the position waits for data, the loading text stands in the track's place.
        if (player->isStalled())
            addBarText(description, trackArea, ui::systemCaption("Loading..."), ui::TextAlignment::Center);
        else
            addTrack(description, trackArea, duration > 0 ? std::clamp(position / duration, 0.0, 1.0) : 0.0);
        addBarText(description, ui::Rect(timeArea.maxX() - kTimeWidth, timeArea.minY(), kTimeWidth, kBarHeight), movieTimeText(duration),
            ui::TextAlignment::Center);
    }

    const ui::Rect bottomBar(area.minX(), area.maxY() - kBarHeight, area.width(), kBarHeight);
    description.drawings.push_back(ui::ShapeDrawing { bottomBar, kBarColor });
    const bool playing = player->playbackState() == MoviePlaybackState::Playing;
    const ui::Rect toggle(bottomBar.midX() - kButtonWidth / 2, bottomBar.minY(), kButtonWidth, kBarHeight);
    // playing is captured when the description is made, so a tap does what its caption read, even
    // if the state has changed since.
    addBarButton(description, toggle, ui::systemCaption(playing ? "Pause" : "Play"), [weak, playing] {
        auto view = weak.lock();
        auto player = view ? view->m_player.lock() : nullptr;
        if (player && playing)
            player->pause();
        else if (player)
            player->play();
    });
    addPlayPauseMark(description, toggle, playing);
    // oneLineText is applied before the emptiness test, so only a title that is still non-empty
    // after it gets an element.
    if (const std::string title = ui::oneLineText(player->title()); !title.empty()) {
        // The title the app gave, in the bar's room left of the button.
        const ui::Rect titleFrame(bottomBar.minX() + kButtonInset, bottomBar.minY(), std::max(0.0, toggle.minX() - 2 * kButtonInset - bottomBar.minX()), kBarHeight);
        addBarText(description, titleFrame, ui::TextMetrics::fitLine(title, kTitleFontSize, titleFrame.width(), ui::LineBreakMode::TailTruncation),
            ui::TextAlignment::Left, kTitleFontSize, true);
    }
    return description;
}

} // namespace media
