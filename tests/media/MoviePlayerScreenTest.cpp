// The movie player's view and screen: what a person reads and sees on it (position and duration, the title
// the app gave, nothing technical, in the app's language) and can tap (Done, play / pause), the picture of the
// frame drawn only when a picture is made, and the screen that stops its player when it is dismissed, but not
// when something is presented over it.

#include "MoviePlayerFixture.h"

#include "media/MoviePlayerController.h"
#include "media/MoviePlayerViewController.h"
#include "uikit/Drawing.h"
#include "uikit/Image.h"
#include "uikit/ViewController.h"
#include "uikit/ViewDescription.h"
#include "uikit/Window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <variant>

namespace {

using media::MovieFinishReason;
using media::MoviePlaybackState;

class MoviePlayerScreenTest : public media_testing::MoviePlayerFixture {
protected:
    MoviePlayerScreenTest()
    {
        window = std::static_pointer_cast<ui::Window>(ns::alloc<ui::Window>()->initWithFrame(ui::Rect(0, 0, 320, 480)));
        root = ns::alloc<ui::ViewController>()->init();
        window->setRootViewController(root);
        window->makeKeyAndVisible();
    }

    // The texts the view paints.
    static std::vector<std::string> paintedTexts(const ns::Ref<ui::View>& view)
    {
        std::vector<std::string> painted;
        for (const auto& drawing : view->describe().drawings)
            if (const auto* text = std::get_if<ui::TextDrawing>(&drawing))
                painted.push_back(text->text);
        return painted;
    }

    static std::function<void()> tapOf(const ns::Ref<ui::View>& view, const std::string& text)
    {
        for (const auto& element : view->describe().elements) {
            if (element.text == text)
                return element.tap;
        }
        return nullptr;
    }

    // Lets an animated presentation or dismissal finish.
    void finishTransition()
    {
        advance(ui::ViewController::kTransitionDuration);
        runPendingWork();
    }

    ns::Ref<ui::Window> window;
    ns::Ref<ui::ViewController> root;
};

// What a phone's player shows: Done, the position and the duration (or "加载中..." while the movie opens),
// the play / pause button read as what it does; no address and no word of English, whatever the state.
TEST_F(MoviePlayerScreenTest, TheViewShowsWhatAPhonesPlayerShowsInTheAppsLanguage)
{
    auto player = makePlayer(clipURL("clip-10s.mp4"));
    const auto view = player->view();
    std::vector<std::vector<std::string>> seen;
    const auto look = [&](const char* when, const std::vector<std::string>& expected) {
        SCOPED_TRACE(when);
        // The player's buttons speak the language of the app's strings table ("Done", "Play", "Pause" and
        // "Loading..." read 完成, 播放, 暂停 and 加载中...).
        EXPECT_EQ(textsOf(view), expected);
        for (const auto& painted : paintedTexts(view))
            EXPECT_TRUE(std::none_of(painted.begin(), painted.end(), [](char c) { return std::isalpha(static_cast<unsigned char>(c)); }))
                << "painted: " << painted;
    };
    look("before it opens", { "完成", "0:00", "0:00", "播放" });
    player->prepareToPlay();
    look("while it opens", { "完成", "加载中...", "播放" });
    ASSERT_TRUE(spinUntil([&] { return player->playbackState() == MoviePlaybackState::Playing; }));
    ASSERT_TRUE(playFor(*player, 2.5));
    look("playing: the position as the clock has it", { "完成", "0:02", "0:10", "暂停" });

    tapOf(view, "暂停")();
    EXPECT_EQ(player->playbackState(), MoviePlaybackState::Paused);
    look("paused", { "完成", "0:02", "0:10", "播放" });
    tapOf(view, "播放")();
    EXPECT_EQ(player->playbackState(), MoviePlaybackState::Playing);

    advance(10);
    ASSERT_TRUE(spinUntilFinished(*player));
    look("ended", { "完成", "0:10", "0:10", "播放" });

    player->setTitle("海港情书");
    look("with the title the app gave", { "完成", "0:10", "0:10", "播放", "海港情书" });
}

// At the console the picture reads as the movie's file name, as any picture reads as its name; it paints
// only the frame.
TEST_F(MoviePlayerScreenTest, ThePictureReadsAsTheMoviesFileName)
{
    auto player = makePlayer(clipURL("clip-10s.mp4") + "?token=1");
    const auto view = player->view();
    ASSERT_EQ(view->subviews().size(), 1u);
    const auto picture = view->subviews().front()->describe();
    ASSERT_EQ(picture.elements.size(), 1u);
    EXPECT_EQ(picture.elements.front().text, "clip-10s.mp4");
    EXPECT_EQ(picture.role, ui::ViewRole::Picture);
}

TEST_F(MoviePlayerScreenTest, DoneOnAViewOfNoScreenStopsThePlayer)
{
    auto player = makePlayer(clipPath("film.mp4"));
    ASSERT_TRUE(startPlaying(*player));
    tapOf(player->view(), "完成")();
    EXPECT_EQ(player->finishReason(), MovieFinishReason::UserExited);
    EXPECT_EQ(textsOf(player->view()).back(), "播放");
}

TEST_F(MoviePlayerScreenTest, TheFrameIsDecodedOnlyWhenThePictureIsDrawn)
{
    auto player = makePlayer(clipPath("clip-10s.mp4"));
    const auto view = player->view();
    view->layoutIfNeeded();
    ASSERT_EQ(view->subviews().size(), 1u);
    const auto picture = view->subviews().front();
    EXPECT_EQ(picture->frame(), ui::Rect(0, 44, 320, 480 - 88));

    ASSERT_TRUE(startPlaying(*player));
    ASSERT_TRUE(playFor(*player, 1.5));
    view->describe();
    EXPECT_TRUE(picture->drawingRecords().empty()) << "reading the screen decodes nothing";

    const auto drawnImage = [&]() -> ns::Ref<ui::Image> {
        view->displayIfNeeded();
        const auto& records = picture->drawingRecords();
        return records.size() == 1 ? records.front().image : nullptr;
    };
    const auto first = drawnImage();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->size(), (ui::Size { 160, 120 }));
    EXPECT_EQ(picture->drawingRecords().front().rect, ui::Rect(0, 76, 320, 240)) << "fitted in the middle";
    EXPECT_EQ(drawnImage(), first) << "nothing changed, nothing is drawn again";

    ASSERT_TRUE(playFor(*player, 1.0));
    const auto second = drawnImage();
    ASSERT_TRUE(second);
    EXPECT_NE(second->sourceData(), first->sourceData()) << "a later position shows another frame";
}

TEST_F(MoviePlayerScreenTest, APresentedScreenShowsItsPlayerAndLeavesWithUserExited)
{
    auto screen = ns::alloc<media::MoviePlayerViewController>()->initWithContentURL(clipURL("film.mp4"));
    const auto player = screen->moviePlayer();
    ASSERT_TRUE(player);
    watch(player);
    media::presentMoviePlayerViewControllerAnimated(*root, screen);
    player->prepareToPlay();
    finishTransition();
    EXPECT_EQ(root->presentedViewController(), screen);
    EXPECT_TRUE(player->isFullscreen());
    EXPECT_EQ(screen->view(), player->view());
    ASSERT_TRUE(spinUntil([&] { return player->playbackState() == MoviePlaybackState::Playing; }));

    tapOf(screen->view(), "完成")();
    EXPECT_EQ(player->finishReason(), MovieFinishReason::UserExited) << "the player stops at once";
    finishTransition();
    EXPECT_FALSE(root->presentedViewController());
    EXPECT_EQ(journal().finishes, std::vector<MovieFinishReason> { MovieFinishReason::UserExited });
}

TEST_F(MoviePlayerScreenTest, ADismissedScreenStopsItsPlayerButACoveredOneDoesNot)
{
    auto screen = ns::alloc<media::MoviePlayerViewController>()->initWithContentURL(clipPath("film.mp4"));
    const auto player = screen->moviePlayer();
    media::presentMoviePlayerViewControllerAnimated(*root, screen);
    finishTransition();
    ASSERT_TRUE(startPlaying(*player));

    // An advert's page over the player.
    auto cover = ns::alloc<ui::ViewController>()->init();
    screen->presentViewController(cover, true);
    finishTransition();
    EXPECT_FALSE(screen->isAppeared());
    EXPECT_FALSE(player->finishReason());
    cover->dismissViewControllerAnimated(true);
    finishTransition();
    EXPECT_TRUE(screen->isAppeared());
    EXPECT_FALSE(player->finishReason());

    media::dismissMoviePlayerViewControllerAnimated(*root);
    finishTransition();
    EXPECT_FALSE(root->presentedViewController());
    EXPECT_EQ(player->finishReason(), MovieFinishReason::UserExited);
}

// A screen that holds its movie back until something else happens, as an advert's screen does.
class HeldBackScreen : public media::MoviePlayerViewController {
public:
    void viewDidLoad() override
    {
        media::MoviePlayerViewController::viewDidLoad();
        moviePlayer()->setShouldAutoplay(false);
    }
};

TEST_F(MoviePlayerScreenTest, AScreensSetUpRunsWhenItIsPresentedEvenWithoutAWindow)
{
    auto presenter = ns::alloc<ui::ViewController>()->init();
    auto screen = std::static_pointer_cast<HeldBackScreen>(ns::alloc<HeldBackScreen>()->initWithContentURL(clipPath("film.mp4")));
    media::presentMoviePlayerViewControllerAnimated(*presenter, screen);
    EXPECT_TRUE(screen->isViewLoaded());
    const auto player = screen->moviePlayer();
    player->prepareToPlay();
    ASSERT_TRUE(spinUntil([&] { return player->loadState() != media::kMovieLoadStateUnknown; }));
    advance(5);
    runPendingWork();
    EXPECT_EQ(player->playbackState(), MoviePlaybackState::Stopped);
    EXPECT_FALSE(player->finishReason());
}

TEST_F(MoviePlayerScreenTest, TheScreenTurnsToTheTwoLandscapeOrientationsOnly)
{
    auto screen = ns::alloc<media::MoviePlayerViewController>()->initWithContentURL(clipPath("film.mp4"));
    EXPECT_TRUE(screen->shouldAutorotate());
    EXPECT_EQ(screen->supportedInterfaceOrientations(), ui::InterfaceOrientationMask::Landscape);
    const std::vector<std::pair<ui::InterfaceOrientation, bool>> cases = {
        { ui::InterfaceOrientation::Portrait, false },
        { ui::InterfaceOrientation::PortraitUpsideDown, false },
        { ui::InterfaceOrientation::LandscapeRight, true },
        { ui::InterfaceOrientation::LandscapeLeft, true },
    };
    for (const auto& [orientation, accepted] : cases)
        EXPECT_EQ(screen->shouldAutorotateToInterfaceOrientation(orientation), accepted) << static_cast<int>(orientation);
}

} // namespace
