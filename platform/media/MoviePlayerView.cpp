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
constexpr double kTitleFontSize = 15;
constexpr double kBarFontSize = 13;
constexpr double kTrackHeight = 3;
const ui::Color kBarColor(0.12, 0.12, 0.14);
const ui::Color kButtonColor(0.3, 0.3, 0.34);
const ui::Color kTrackColor(0.35, 0.35, 0.38);
const ui::Color kPlayedColor(0.25, 0.55, 0.95);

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

// A button of a bar: its look, and the element a person reads and taps.
void addBarButton(ui::ViewDescription& description, const ui::Rect& frame, const std::string& caption, std::function<void()> tap)
{
    description.drawings.push_back(ui::ShapeDrawing { frame.insetBy(0, kButtonInset), kButtonColor, 6 });
    description.drawings.push_back(barText(frame, caption, kBarFontSize, ui::TextAlignment::Center, true));
    description.elements.push_back(ui::ViewElement { .kind = ui::ViewElement::Kind::Control,
        .frame = frame,
        .placement = ui::ViewElement::Placement::Fixed,
        .text = caption,
        .tap = std::move(tap) });
}

void addBarText(ui::ViewDescription& description, const ui::Rect& frame, const std::string& text, ui::TextAlignment alignment)
{
    description.drawings.push_back(barText(frame, text, kBarFontSize, alignment, false));
    description.elements.push_back(ui::ViewElement { .kind = ui::ViewElement::Kind::Text,
        .frame = frame,
        .placement = ui::ViewElement::Placement::Fixed,
        .text = text });
}

} // namespace

ns::Ref<MoviePlayerView> MoviePlayerView::initWithPlayer(const ns::Ref<MoviePlayerController>& player, const ui::Rect& frame)
{
    initWithFrame(frame);
    m_player = player;
    setBackgroundColor(ui::Color::blackColor());
    autoresizingMask = ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight;
    m_frameView = ns::alloc<MovieFrameView>()->initWithPlayer(player, ui::Rect());
    addSubview(m_frameView);
    setNeedsLayout();
    return self<MoviePlayerView>();
}

void MoviePlayerView::playerDidChange()
{
    m_frameView->setNeedsDisplay();
}

std::string MoviePlayerView::stateText(const MoviePlayerController& player)
{
    if (const auto reason = player.finishReason()) {
        switch (*reason) {
        case MovieFinishReason::PlaybackEnded:
            return "ended";
        case MovieFinishReason::PlaybackError:
            return "error";
        case MovieFinishReason::UserExited:
            return "stopped";
        }
    }
    if (player.isOpening())
        return "loading";
    switch (player.playbackState()) {
    case MoviePlaybackState::Playing:
        return "playing";
    case MoviePlaybackState::Paused:
        return "paused";
    case MoviePlaybackState::Interrupted:
        return "interrupted";
    case MoviePlaybackState::SeekingForward:
    case MoviePlaybackState::SeekingBackward:
        return "seeking";
    case MoviePlaybackState::Stopped:
        break;
    }
    return "stopped";
}

void MoviePlayerView::layoutSubviews()
{
    const ui::Rect area = bounds();
    const double pictureHeight = std::max(0.0, area.height() - 2 * kBarHeight);
    m_frameView->setFrame(ui::Rect(area.minX(), area.minY() + kBarHeight, area.width(), pictureHeight));
}

void MoviePlayerView::done() const
{
    auto player = m_player.lock();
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
    const auto weak = ui::weakView(*this);

    const ui::Rect topBar(area.minX(), area.minY(), area.width(), kBarHeight);
    description.drawings.push_back(ui::ShapeDrawing { topBar, kBarColor });
    addBarButton(description, ui::Rect(topBar.minX() + kButtonInset, topBar.minY(), kButtonWidth, kBarHeight), ui::systemCaption("Done"), [weak] {
        if (auto view = weak.lock())
            view->done();
    });
    const ui::Rect titleFrame = topBar.insetBy(kButtonWidth + 2 * kButtonInset, 0);
    description.drawings.push_back(barText(titleFrame, player->title(), kTitleFontSize, ui::TextAlignment::Center, true));
    description.elements.push_back(ui::ViewElement { .kind = ui::ViewElement::Kind::Text,
        .frame = titleFrame,
        .placement = ui::ViewElement::Placement::Fixed,
        .text = player->title() });

    const ui::Rect bottomBar(area.minX(), area.maxY() - kBarHeight, area.width(), kBarHeight);
    description.drawings.push_back(ui::ShapeDrawing { bottomBar, kBarColor });
    const double position = player->currentPlaybackTime();
    const double duration = player->duration();
    const ui::Rect track(bottomBar.minX(), bottomBar.minY(), bottomBar.width(), kTrackHeight);
    description.drawings.push_back(ui::ShapeDrawing { track, kTrackColor });
    if (duration > 0) {
        const double played = std::clamp(position / duration, 0.0, 1.0);
        description.drawings.push_back(ui::ShapeDrawing { ui::Rect(track.minX(), track.minY(), track.width() * played, kTrackHeight), kPlayedColor });
    }
    const double third = bottomBar.width() / 3;
    addBarText(description, ui::Rect(bottomBar.minX() + kButtonInset, bottomBar.minY(), third, kBarHeight),
        movieTimeText(position) + " / " + movieTimeText(duration), ui::TextAlignment::Left);
    const bool playing = player->playbackState() == MoviePlaybackState::Playing;
    const ui::Rect toggle(bottomBar.minX() + (bottomBar.width() - kButtonWidth) / 2, bottomBar.minY(), kButtonWidth, kBarHeight);
    addBarButton(description, toggle, ui::systemCaption(playing ? "Pause" : "Play"), [weak, playing] {
        auto view = weak.lock();
        auto player = view ? view->m_player.lock() : nullptr;
        if (player && playing)
            player->pause();
        else if (player)
            player->play();
    });
    addBarText(description, ui::Rect(bottomBar.maxX() - third - kButtonInset, bottomBar.minY(), third, kBarHeight), stateText(*player),
        ui::TextAlignment::Right);
    return description;
}

} // namespace media
