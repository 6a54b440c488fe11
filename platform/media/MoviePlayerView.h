#pragma once
// The movie player's view: the picture of the frame at the position (MovieFrameView) between two bars, the
// top one with the Done button and the title, the bottom one with the position and duration ("0:03 / 0:10"),
// the play / pause button and the state ("loading", "playing", "paused", "stopped", "ended", "error"). The
// bars describe themselves from the player as it is when the screen is read, so the position follows the
// clock. Done leaves the player's screen when the view is one (MoviePlayerViewController::leave), else stops
// the player. The view holds its player weakly (the player owns it). Main thread only.

#include "uikit/View.h"

#include <string>

namespace media {

class MovieFrameView;
class MoviePlayerController;

class MoviePlayerView : public ui::View {
public:
    static constexpr double kBarHeight = 44;

    ns::Ref<MoviePlayerView> initWithPlayer(const ns::Ref<MoviePlayerController>& player, const ui::Rect& frame);

    // What the view shows may have changed (the state, the frame at the position): it is drawn anew.
    void playerDidChange();
    // The word for the player's state, as the bottom bar shows it.
    static std::string stateText(const MoviePlayerController& player);

    void layoutSubviews() override;
    ui::ViewDescription describe() const override;

private:
    void done() const;

    ns::Weak<MoviePlayerController> m_player;
    ns::Ref<MovieFrameView> m_frameView;
};

} // namespace media
