// A movie player's screen at the console: it reads as a phone's player shows itself (its picture by the
// movie's file name, the position and duration, the play / pause button), its picture shows the frame of the
// moment, and `stop` or `back` leaves it with "user exited".

#include "ConsoleTestApp.h"
#include "pictures/PictureFile.h"

#include "clips/ClipFace.h"
#include "foundation/NotificationCenter.h"
#include "media/MoviePlayerController.h"
#include "media/MoviePlayerViewController.h"
#include "uikit/Drawing.h"
#include "uikit/TabBarController.h"

#include <gtest/gtest.h>

namespace console_test {
namespace {

using testing_support::PictureFile;
using testing_support::Pixel;

class ConsoleMoviePlayerTest : public ConsoleFixture {
protected:
    // Presents a playing movie-player screen of the ten-second clip over the application.
    ns::Ref<media::MoviePlayerViewController> presentPlayingClip()
    {
        auto screen = ns::alloc<media::MoviePlayerViewController>()->initWithContentURL(std::string(ZELVANO_CLIPS_DIR) + "/clip-10s.mp4");
        media::presentMoviePlayerViewControllerAnimated(*app->tabs, screen);
        screen->moviePlayer()->prepareToPlay();
        EXPECT_TRUE(spinUntil([&] { return screen->moviePlayer()->playbackState() == media::MoviePlaybackState::Playing; }));
        return screen;
    }
};

TEST_F(ConsoleMoviePlayerTest, ThePlayerReadsAsItsPositionAndButtonsAndItsPictureShowsTheFrame)
{
    launch();
    auto screen = presentPlayingClip();
    const auto player = screen->moviePlayer();
    EXPECT_EQ(run("wait 2.5\n"), 0);
    ASSERT_TRUE(spinUntil([&] { return player->playableDuration() > player->currentPlaybackTime(); }));
    const std::string shown = this->screen();
    for (const char* text : { "完成", "clip-10s.mp4", "0:02", "0:10", "暂停" })
        EXPECT_NE(shown.find(text), std::string::npos) << text << " in\n" << shown;
    EXPECT_EQ(shown.find("playing"), std::string::npos) << shown;

    const std::string path = container().scratch() + "/player.png";
    EXPECT_EQ(run("shot " + path + "\n"), 0);
    PictureFile picture(path);
    ASSERT_TRUE(picture.loaded()) << output();
    // Where the frame was drawn, in the picture's pixels (twice the points).
    const auto frameView = player->view()->subviews().front();
    ASSERT_EQ(frameView->drawingRecords().size(), 1u);
    const ui::Rect drawn = frameView->convertRectToView(frameView->drawingRecords().front().rect, nullptr);
    const double scale = 2 * drawn.width() / 160;
    const auto number = clips::readFrameNumber(160, 120, [&](int x, int y) {
        const Pixel pixel = picture.at(static_cast<int>(drawn.minX() * 2 + (x + 0.5) * scale), static_cast<int>(drawn.minY() * 2 + (y + 0.5) * scale));
        return (pixel.red * 299 + pixel.green * 587 + pixel.blue * 114) / 1000;
    });
    EXPECT_EQ(number, 25) << "the picture shows the frame of the moment";
}

TEST_F(ConsoleMoviePlayerTest, StopAndBackLeaveThePlayerWithUserExited)
{
    launch();
    for (const char* command : { "stop", "back" }) {
        SCOPED_TRACE(command);
        auto screen = presentPlayingClip();
        std::vector<std::int64_t> reasons;
        auto observation = ns::NotificationCenter::defaultCenter().addObserverForName(media::kMoviePlayerPlaybackDidFinishNotification,
            screen->moviePlayer(), [&](const ns::Notification& notification) {
                reasons.push_back(notification.userInfo()[media::kMoviePlayerPlaybackDidFinishReasonUserInfoKey].integerValue());
            });
        EXPECT_EQ(run(std::string(command) + "\nwait 0.5\n"), 0);
        EXPECT_EQ(reasons, std::vector<std::int64_t> { static_cast<std::int64_t>(media::MovieFinishReason::UserExited) });
        EXPECT_FALSE(app->tabs->presentedViewController());
        EXPECT_EQ(this->screen().find("clip-10s.mp4"), std::string::npos) << this->screen();
    }
    EXPECT_EQ(run("stop\n"), 0);
    EXPECT_NE(output().find("! no movie player to stop"), std::string::npos) << output();
}

} // namespace
} // namespace console_test
