#pragma once
// The picture of a movie player: black, with the video frame at the player's position fitted in the middle.
// The frame is decoded when the view draws (a picture of the screen is made), never when the screen is only
// read; the player asks for a new drawing whenever what it shows may have changed. It reads as the movie's
// file name (MoviePlayerController::contentName), as a picture reads as its name. Main thread only.

#include "uikit/View.h"

namespace media {

class MoviePlayerController;

class MovieFrameView : public ui::View {
public:
    ns::Ref<MovieFrameView> initWithPlayer(const ns::Ref<MoviePlayerController>& player, const ui::Rect& frame);

    void drawRect(const ui::Rect& rect) override;
    ui::ViewDescription describe() const override;

private:
    ns::Weak<MoviePlayerController> m_player;
};

} // namespace media
