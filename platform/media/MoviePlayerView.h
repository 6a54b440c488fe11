#pragma once
// The movie player's view, as a phone's player shows itself: the picture of the frame at the position
// (MovieFrameView) between two dark bars. The top bar holds the Done button ("完成") and, once the movie is
// open, the position ("0:03"), the track with the part played and the duration ("0:10"); while it opens,
// "加载中..." in their place, and while the position waits for data (the player is stalled), "加载中..."
// between the position and the duration, in the track's place. The bottom bar holds the play / pause button,
// drawn as the phone draws it and read as what it does ("播放", "暂停"), and the movie's title when the app
// gave one. Captions speak the application's language (ui::systemCaption). The bars describe themselves from
// the player as it is when the screen is read, so the position follows the clock. Done leaves the player's
// screen when the view is one (MoviePlayerViewController::leave), else stops the player. The view holds its
// player weakly (the player owns it). Main thread only.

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
    void layoutSubviews() override;
    ui::ViewDescription describe() const override;

private:
    void done() const;

    ns::Weak<MoviePlayerController> m_player;
    ns::Ref<MovieFrameView> m_frameView;
};

} // namespace media
