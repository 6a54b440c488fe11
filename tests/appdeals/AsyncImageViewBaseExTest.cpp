/*
 * Tests the extended asynchronous image view against the fixture's loopback server. It covers
 * which replies are shown and saved, the save notice, the restart schedule after broken transfers,
 * and the restart when the network notice arrives. It also covers cancellation by a newer load or
 * by clearImage, taps, the loading spinner and a missing address. Most tests start a load, spin
 * the main loop until isLoading turns false, and then check image, isLoadComplete, isLoadFinished
 * and the file at SavedPath. The manual clock moved by advance drives the restart timers, so no
 * test waits in real time.
 */
#include "widgets/AsyncImageViewBaseEx.h"

#include "AsyncImageViewFixture.h"
#include "core/DeviceMoniter.h"
#include "core/EventArgs.h"
#include "core/IMPAction.h"
#include "core/NetworkChecker.h"
#include "core/ThemeInfo.h"
#include "foundation/FileManager.h"
#include "foundation/NoticeName.h"
#include "foundation/NotificationCenter.h"
#include "foundation/Sandbox.h"
#include "models/Notices.h"
#include "uikit/ActivityIndicatorView.h"
#include "uikit/Image.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using appdeals_testing::AsyncImageViewFixture;
using appdeals_testing::pictureBytes;

// Target for the view's click action. It records every sender and, when the payload is an
// AsyncImageViewEventArgsEx, its click point, so a test can count the taps that reached the action
// and check where they landed.
class TapRecorder : public ns::Object {
public:
    void clicked(const ns::Ref<ns::Object>& sender, const ns::Ref<ns::Object>& payload)
    {
        senders.push_back(sender);
        // A payload of any other type still adds a sender but no point, so senders and points can
        // differ in length.
        if (auto args = std::dynamic_pointer_cast<AsyncImageViewEventArgsEx>(payload))
            points.push_back(args->ClickPoint);
    }
    std::vector<ns::Ref<ns::Object>> senders;
    std::vector<ui::Point> points;
};

class AsyncImageViewBaseExTest : public AsyncImageViewFixture {
protected:
    // Every view in this fixture gets a 60 × 60 frame; the spinner test relies on that size for
    // its centre x of 30.
    AsyncImageViewBaseExTest() { m_view->initWithFrame(ui::Rect(0, 0, 60, 60)); }

    // One fixed path in the caches folder, so a second save overwrites the same file, and a check
    // after a load reads whatever the view last wrote.
    std::string savePath() const { return ns::Sandbox::cachesPath() + "/saved.jpg"; }
    // The result of spinUntil is ignored here, so a load that fails or never ends still returns,
    // and the caller must check the outcome itself.
    void loadAndWait(const std::string& path)
    {
        m_view->loadImageFromURL(m_server.url(path));
        spinUntil([&] { return !m_view->isLoading(); }, "the load of " + path + " to end");
    }

    // Allocated here but given its frame only in the constructor body.
    ns::Ref<AsyncImageViewBaseEx> m_view = ns::alloc<AsyncImageViewBaseEx>();
};

// Each case builds a fresh view, so no image or saved file from an earlier case can leak into the
// next.
TEST_F(AsyncImageViewBaseExTest, OnlyA2xxReplyThatDecodesIsShownAndSaved)
{
    // shown covers three checks at once: an image is displayed, isLoadFinished is true, and the
    // received bytes were saved. complete is isLoadComplete, and it matches shown for all four
    // paths.
    struct Case {
        const char* path;
        bool shown;
        bool complete;
    };
    // Only a 2xx reply whose body decodes counts; the other two paths end with no image and no
    // file.
    const Case cases[] = {
        { "/ok.png", true, true },
        { "/chunked.png", true, true }, // no declared length: accepted because it decodes
        { "/missing.png", false, false }, // a picture, but under a 404
        { "/junk.png", false, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        auto view = ns::alloc<AsyncImageViewBaseEx>();
        view->initWithFrame(ui::Rect(0, 0, 60, 60));
        view->SavedPath = savePath();
        view->loadImageFromURL(m_server.url(c.path));
        // imageUrl is set as soon as the load starts, before any reply has arrived.
        EXPECT_EQ(view->imageUrl, m_server.url(c.path));
        ASSERT_TRUE(spinUntil([&] { return !view->isLoading(); }, "the load to end"));
        EXPECT_EQ(view->image() != nullptr, c.shown);
        EXPECT_EQ(view->isLoadComplete, c.complete);
        EXPECT_EQ(view->isLoadFinished(), c.shown);
        // contentsAtPath gives no value when the file is absent, so has_value tells whether the
        // view saved anything.
        const auto saved = ns::FileManager::defaultManager().contentsAtPath(savePath());
        EXPECT_EQ(saved.has_value(), c.shown);
        if (saved) {
            // The saved file must hold exactly the bytes the server sent, not a re-encoding of the
            // decoded image.
            EXPECT_EQ(std::string(saved->begin(), saved->end()), pictureBytes());
        }
        (void)ns::FileManager::defaultManager().removeItemAtPath(savePath());
    }
}

// A later reply that fails to decode resets isLoadComplete, but the earlier picture stays on
// screen and isLoadFinished stays true along with it.
TEST_F(AsyncImageViewBaseExTest, AnUndecodableReplyClearsCompletenessButKeepsTheImage)
{
    loadAndWait("/ok.png");
    // Kept so the test can compare by pointer: the very same image object must still be shown
    // after the failed load.
    const auto shown = m_view->image();
    ASSERT_TRUE(m_view->isLoadComplete);
    loadAndWait("/junk.png");
    EXPECT_FALSE(m_view->isLoadComplete);
    EXPECT_EQ(m_view->image(), shown);
    EXPECT_TRUE(m_view->isLoadFinished());
}

// The save notice's object is "icon" followed by the appid. After posting it, the view sets appid
// to 0, so saving the same picture a second time posts nothing.
TEST_F(AsyncImageViewBaseExTest, SavingAnAppPictureIsAnnouncedOnce)
{
    std::vector<std::string> objects;
    // Registered before the load so that the notice posted during the save is caught; each
    // notice's object is recorded as text.
    auto observation = ns::NotificationCenter::defaultCenter().addObserverForName(
        AsyncImageViewBaseEx::kSaveImageNotification, {}, [&](const ns::Notification& n) { objects.push_back(n.object().asText()); });
    m_view->SavedPath = savePath();
    m_view->appid = 42;
    loadAndWait("/ok.png");
    EXPECT_EQ(objects, std::vector<std::string> { "icon42" });
    EXPECT_EQ(m_view->appid, 0);
    loadAndWait("/ok.png");
    EXPECT_EQ(objects.size(), 1u);
}

// /flaky.png breaks off every transfer. Each failure schedules a restart after kFirstRestartDelay,
// doubled every time, for kMaxRestarts restarts. With a first delay d, the restarts come d, 2d and
// then 4d after each failure. After the last failure the view waits, and only the network-state
// notice starts one more load.
TEST_F(AsyncImageViewBaseExTest, FailedLoadsRestartWithAGrowingDelayThenWaitForTheNetwork)
{
    m_view->loadImageFromURL(m_server.url("/flaky.png"));
    double delay = AsyncImageViewBaseEx::kFirstRestartDelay;
    for (int restart = 1; restart <= AsyncImageViewBaseEx::kMaxRestarts; ++restart, delay *= 2) {
        SCOPED_TRACE(restart);
        ASSERT_TRUE(spinUntil([&] { return !m_view->isLoading(); }, "the failure"));
        // Advancing 90% of the delay must not restart the load, while the remaining 10% plus a
        // microsecond must, which pins the timer to the expected delay within that margin.
        advance(delay * 0.9);
        EXPECT_FALSE(m_view->isLoading()) << "restarted early";
        advance(delay * 0.1 + 1e-6);
        EXPECT_TRUE(m_view->isLoading()) << "not restarted after " << delay << " s";
    }
    ASSERT_TRUE(spinUntil([&] { return !m_view->isLoading(); }, "the last failure"));
    // An hour on the manual clock with no new load shows that the restart schedule has ended.
    advance(3600);
    EXPECT_FALSE(m_view->isLoading());
    // One initial request plus one request per restart.
    EXPECT_EQ(m_server.requestCount("/flaky.png"), 1u + AsyncImageViewBaseEx::kMaxRestarts);

    // The network comes back: one more load, which now succeeds.
    m_flakyHeals = true;
    // Registering the checker and waiting until it reports a network puts the monitor in the state
    // the notice describes; the notice itself is then posted by hand, with the checker as its
    // object.
    DeviceMoniter::getInstance().registerNetworkChecker();
    ASSERT_TRUE(spinUntil([] { return DeviceMoniter::getInstance().getNetworkState(); }, "the network"));
    ns::postNotice(notice::kNetworkStateNotify, ns::Ref<NetworkCheckerBase>(DeviceMoniter::getInstance().networkChecker()));
    ASSERT_TRUE(spinUntil([&] { return m_view->isLoadComplete; }, "the picture after the network came back"));
    EXPECT_NE(m_view->image(), nullptr);
}

// A transfer that breaks off after an image has fully loaded is not retried: after an hour there
// is still only one request and no load in progress.
TEST_F(AsyncImageViewBaseExTest, AFailureAfterACompleteImageIsNotRestarted)
{
    loadAndWait("/ok.png");
    loadAndWait("/flaky.png");
    advance(3600);
    EXPECT_FALSE(m_view->isLoading());
    EXPECT_EQ(m_server.requestCount("/flaky.png"), 1u);
}

// A held request is abandoned in two ways: a newer load replaces it, or clearImage stops it. In
// both cases the reply that arrives later is ignored, and nothing is written to the save path.
TEST_F(AsyncImageViewBaseExTest, StoppedOrSupersededLoadsAreCancelledAndWriteNothing)
{
    m_view->SavedPath = savePath();
    m_view->loadImageFromURL(m_server.url("/held.png"));
    // Waits until the server holds the request open, so the next load really replaces a request
    // that is still in flight.
    ASSERT_TRUE(spinUntil([&] { return m_server.requestsInProgress() == 1; }, "the held request"));
    // Cleared so the /ok.png load saves nothing; any file found at the end could then only have
    // come from a held reply.
    m_view->SavedPath.reset();
    loadAndWait("/ok.png");
    const auto shown = m_view->image();
    ASSERT_NE(shown, nullptr);

    m_view->SavedPath = savePath();
    m_view->loadImageFromURL(m_server.url("/held.png"));
    ASSERT_TRUE(spinUntil([&] { return m_server.requestCount("/held.png") == 2; }, "the second held request"));
    // clearImage drops the image, the address and the save path together, while the second held
    // request is still open.
    m_view->clearImage();
    EXPECT_EQ(m_view->image(), nullptr);
    EXPECT_FALSE(m_view->imageUrl.has_value());
    EXPECT_FALSE(m_view->SavedPath.has_value());
    // Both held replies are released only after the view has moved on; the hour on the clock then
    // gives any stray completion or restart time to show itself.
    m_releaseHeld = true;
    ASSERT_TRUE(spinUntil([&] { return m_server.requestsInProgress() == 0; }, "the held replies to end"));
    advance(3600);
    EXPECT_EQ(m_view->image(), nullptr);
    EXPECT_FALSE(ns::FileManager::defaultManager().fileExistsAtPath(savePath()));
    // Exactly two requests in total: neither abandoned load was restarted.
    EXPECT_EQ(m_server.requestCount("/held.png"), 2u);
}

// The click action runs only for a single tap on a picture that came over the network. It does not
// run for a picture loaded from a file, for a double tap, or after stopLoading.
TEST_F(AsyncImageViewBaseExTest, ASingleTapAfterANetworkLoadRunsTheAction)
{
    auto recorder = ns::alloc<TapRecorder>();
    m_view->clickAction = ns::alloc<IMPAction>()->initTarget(recorder, &TapRecorder::clicked);

    const std::string file = ns::Sandbox::cachesPath() + "/local.png";
    const std::string bytes = pictureBytes();
    ASSERT_TRUE(ns::FileManager::defaultManager().createFileAtPath(file, ns::Data(bytes.begin(), bytes.end())));
    m_view->loadImageFromFile(file);
    EXPECT_TRUE(m_view->isLoadComplete);
    EXPECT_NE(m_view->image(), nullptr);
    // The fixture's tap ends a touch at (5, 6) with the given tap count, which is where the
    // recorded point of 5, 6 below comes from.
    tap(m_view, 1);
    EXPECT_TRUE(recorder->senders.empty()) << "a picture from a file answers no tap";

    loadAndWait("/ok.png");
    tap(m_view, 2);
    EXPECT_TRUE(recorder->senders.empty()) << "the second tap of a double tap";
    tap(m_view, 1);
    ASSERT_EQ(recorder->senders.size(), 1u);
    EXPECT_EQ(recorder->senders.front(), m_view);
    EXPECT_EQ(recorder->points.front().x, 5);
    EXPECT_EQ(recorder->points.front().y, 6);

    // After stopLoading, a single tap no longer reaches the action, so the count stays at one.
    m_view->stopLoading();
    tap(m_view, 1);
    EXPECT_EQ(recorder->senders.size(), 1u);
}

// The spinner is centred in the view and starts white. Changing to the day theme turns it gray,
// while indicatorViewStyle keeps its stored value.
TEST_F(AsyncImageViewBaseExTest, SpinnerFollowsTheThemeWithoutChangingTheStoredStyle)
{
    EXPECT_FALSE(m_view->userInteractionEnabled);
    m_view->useIndicator = true;
    m_view->loadImageFromURL(m_server.url("/held.png"));
    ASSERT_NE(m_view->indicatorView(), nullptr);
    // A centre x of 30 is half of the 60-wide frame.
    EXPECT_EQ(m_view->indicatorView()->center().x, 30);
    EXPECT_EQ(m_view->indicatorView()->activityIndicatorViewStyle(), ui::ActivityIndicatorViewStyle::White);
    auto day = ns::alloc<ThemeInfo>();
    day->theme = ThemeInfo::kDay;
    m_view->chanageTheme(day);
    EXPECT_EQ(m_view->indicatorView()->activityIndicatorViewStyle(), ui::ActivityIndicatorViewStyle::Gray);
    EXPECT_EQ(m_view->indicatorViewStyle, 1);
    // Stopped so that the held request is abandoned before the fixture's teardown releases it.
    m_view->stopLoading();
}

// An absent address starts no load and leaves imageUrl empty.
TEST_F(AsyncImageViewBaseExTest, NoAddressLoadsNothing)
{
    m_view->loadImageFromURL(std::nullopt);
    EXPECT_FALSE(m_view->isLoading());
    EXPECT_FALSE(m_view->imageUrl.has_value());
}

} // namespace
