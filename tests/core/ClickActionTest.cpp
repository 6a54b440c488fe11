// Click actions, entity decoding and the asynchronous image views.

#include "support/HTTPTestServer.h"
#include "support/MainLoopFixture.h"

#include "core/AsyncImageViewBase.h"
#include "core/CacheManager.h"
#include "core/DecodeHTMLEntities.h"
#include "core/DeviceMoniter.h"
#include "core/EventArgs.h"
#include "core/FilePathHelper.h"
#include "core/IMPAction.h"
#include "device/Network.h"
#include "foundation/FileIO.h"
#include "foundation/FileManager.h"
#include "foundation/Log.h"
#include "foundation/PathText.h"
#include "foundation/SharedInstance.h"
#include "http/Queue.h"
#include "uikit/Image.h"
#include "uikit/Layer.h"
#include "uikit/PNGWriter.h"
#include "uikit/Touch.h"

#include <gtest/gtest.h>

namespace {

using testing_support::HTTPTestServer;

// Records every click point it receives. A payload that is not AsyncImageViewEventArgs is recorded
// as (-1, -1), so such calls still show up in the count.
class Clicked : public ns::Object {
public:
    std::vector<ui::Point> points;
    void OnImageClick(const ns::Ref<ns::Object>&, const ns::Ref<ns::Object>& payload)
    {
        auto args = std::dynamic_pointer_cast<AsyncImageViewEventArgs>(payload);
        points.push_back(args ? args->ClickPoint : ui::Point { -1, -1 });
    }
};

// The action is expected to hold its target weakly. Once the target is released, calls reach
// nothing and the action no longer reports any target as its own.
TEST(IMPActionTest, ReachesItsTargetOnlyWhileItLives)
{
    auto target = ns::alloc<Clicked>();
    auto action = ns::alloc<IMPAction>()->initTarget(target, &Clicked::OnImageClick, "OnImageClick:EventArgs:");
    EXPECT_TRUE(action->isSameTarget(target));
    EXPECT_FALSE(action->isSameTarget(ns::alloc<Clicked>()));

    auto payload = ns::alloc<AsyncImageViewEventArgs>();
    payload->ClickPoint = { 3, 4 };
    action->doIMPActionBySender_ByEventArgs(nullptr, payload);
    // A plain object payload still reaches the target; the failed cast makes the second recorded
    // point (-1, -1).
    action->doIMPActionBySender_ByObject(nullptr, ns::alloc<ns::Object>());
    ASSERT_EQ(target->points.size(), 2u);
    EXPECT_EQ(target->points[0], (ui::Point { 3, 4 }));

    // The weak_ptr only observes; its expiry after reset shows that the action kept no strong hold
    // on the target.
    std::weak_ptr<Clicked> gone = target;
    target.reset();
    ASSERT_TRUE(gone.expired());
    action->doIMPActionBySender_ByEventArgs(nullptr, payload);
    EXPECT_FALSE(action->isSameTarget(nullptr));
}

TEST(IMPActionTest, AnActionWithoutATargetDoesNothing)
{
    // The name string is optional; here it is left out and the target is null from the start.
    auto action = ns::alloc<IMPAction>()->initTarget(ns::Ref<Clicked>(), &Clicked::OnImageClick);
    action->doIMPActionBySender_ByObject(nullptr, nullptr);
    EXPECT_FALSE(action->isSameTarget(nullptr));
}

// "&amp;lt;" turning into "<" shows &amp; is replaced before &lt;. "&amp;amp;" ending as "&amp;"
// shows each entity is replaced in one pass only. &nbsp;, &quot; and &#38; are outside the six and
// stay as written.
TEST(DecodeHTMLEntitiesTest, ReplacesTheSixEntitiesInOrder)
{
    const std::pair<const char*, const char*> cases[] = {
        { "Tom &amp; Jerry", "Tom & Jerry" },
        { "&#39;a&#39; &#34;b&#34;", "'a' \"b\"" },
        { "&#169; 2013", "\u00A9 2013" },
        { "&lt;b&gt;&lt;/b&gt;", "<b></b>" },
        { "&amp;lt;", "<" },
        { "&amp;amp;", "&amp;" },
        { "&nbsp;&quot;&#38;", "&nbsp;&quot;&#38;" },
        { "", "" },
        { "星澜 &amp; 视界", "星澜 & 视界" },
    };
    for (const auto& [text, decoded] : cases)
        EXPECT_EQ(DecodeHTMLEntities(text), decoded) << text;
}

// Builds an opaque PNG of the given size in a single colour and returns its bytes as a string for
// a server reply.
std::string pngText(int width, int height)
{
    auto data = ui::PNGWriter::opaque(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height), 0x20, 0x40, 0x60);
    return std::string(data.begin(), data.end());
}

class AsyncImageViewTest : public testing_support::MainLoopFixture {
protected:
    // Waits until DeviceMoniter reports a network. It then serves two pictures of different shapes
    // and one reply that is not a picture.
    AsyncImageViewTest()
    {
        DeviceMoniter::getInstance().registerNetworkChecker();
        spinUntil([] { return DeviceMoniter::getInstance().getNetworkState(); }, "the network to be seen");
        m_server.get("/wide.png", [](const HTTPTestServer::Request&) { return HTTPTestServer::reply(pngText(40, 20)); });
        m_server.get("/tall.png", [](const HTTPTestServer::Request&) { return HTTPTestServer::reply(pngText(20, 40)); });
        m_server.get("/junk.png", [](const HTTPTestServer::Request&) { return HTTPTestServer::reply("not a picture"); });
        m_view->initWithFrame(ui::Rect(0, 0, 60, 60));
    }
    // The destructor body runs before the members are destroyed, so the reset finishes queued
    // requests while m_server still answers.
    ~AsyncImageViewTest() override
    {
        m_view->stopLoading();
        // Before the server goes: the requests still on the shared queue end first.
        ns::resetSharedInstancesForTesting();
    }
    void loadAndWait(const std::string& url)
    {
        m_view->loadImageFromURL(ns::Value(url));
        spinUntil([&] { return m_view->isLoadFinished(); }, "the load to end");
    }
    // Delivers one ended touch at (5, 6) with the given tap count.
    void tap(int taps)
    {
        auto touch = ns::alloc<ui::Touch>(m_view, ui::Point { 5, 6 }, taps, ui::Touch::Phase::Ended);
        m_view->touchesEnded({ touch });
    }

    HTTPTestServer m_server;
    // Declared after m_server, so the view is destroyed before the server.
    ns::Ref<AsyncImageViewBase> m_view = ns::alloc<AsyncImageViewBase>();
};

TEST_F(AsyncImageViewTest, OnlyHttpAddressesAreLoaded)
{
    // A non-http address, a number and an empty value each finish at once without starting a
    // request.
    for (const ns::Value& address : { ns::Value(std::string("ftp://127.0.0.1/a.png")), ns::Value(42), ns::Value() }) {
        m_view->loadImageFromURL(address);
        EXPECT_TRUE(m_view->isLoadFinished());
        EXPECT_FALSE(m_view->imgRequest());
    }
}

TEST_F(AsyncImageViewTest, ALoadedPictureIsShownAndAStoredOneAlsoWithoutANetwork)
{
    const std::string url = m_server.url("/wide.png");
    loadAndWait(url);
    ASSERT_TRUE(m_view->image());
    EXPECT_EQ(m_view->image()->size(), (ui::Size { 40, 20 }));

    // With the network off, a new view finds the cached picture and shows it at once. An address
    // that is not cached starts no request and leaves the old picture shown.
    device::Network::setKind(device::NetworkKind::None);
    spinUntil([] { return !DeviceMoniter::getInstance().getNetworkState(); }, "the network to go");
    auto fresh = ns::alloc<AsyncImageViewBase>();
    fresh->initWithFrame(ui::Rect(0, 0, 60, 60));
    fresh->loadImageFromURL(ns::Value(url));
    ASSERT_TRUE(fresh->image());
    EXPECT_TRUE(fresh->isLoadFinished());

    fresh->loadImageFromURL(ns::Value(m_server.url("/tall.png")));
    EXPECT_FALSE(fresh->imgRequest());
    EXPECT_EQ(fresh->image()->size(), (ui::Size { 40, 20 }));
}

TEST_F(AsyncImageViewTest, ASecondLoadReplacesTheFirst)
{
    m_view->loadImageFromURL(ns::Value(m_server.url("/wide.png")));
    auto first = m_view->imgRequest();
    loadAndWait(m_server.url("/tall.png"));
    advance(1);
    ASSERT_TRUE(m_view->image());
    EXPECT_EQ(m_view->image()->size(), (ui::Size { 20, 40 }));
    // The first request's late completion is ignored because a newer load replaced it, so the tall
    // picture stays.
    m_view->requestDone(first);
    EXPECT_EQ(m_view->image()->size(), (ui::Size { 20, 40 }));
}

// A load that the view gives up (stopped, replaced by another, or the view released) goes on without the view:
// its picture lands in the response cache, where the next view of the address finds it, and the view that gave
// it up never hears of it.
TEST_F(AsyncImageViewTest, AGivenUpLoadStillFillsTheCacheButNoLongerReachesTheView)
{
    enum class GiveUp { Stop, Replace, Release };
    const struct {
        const char* what;
        GiveUp how;
    } cases[] = {
        { "stopped", GiveUp::Stop },
        { "replaced by another load", GiveUp::Replace },
        { "the view released", GiveUp::Release },
    };
    int served = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case uses its own path, so no earlier case has already cached the picture.
        const std::string path = "/given-up-" + std::to_string(++served) + ".png";
        m_server.get(path, [](const HTTPTestServer::Request&) { return HTTPTestServer::reply(pngText(40, 20)); });
        const std::string url = m_server.url(path);
        auto view = ns::alloc<AsyncImageViewBase>();
        view->initWithFrame(ui::Rect(0, 0, 60, 60));
        // A weak reference lets the Release case check that the view is really gone.
        ns::Weak<AsyncImageViewBase> viewLeft = view;

        // Collects the log lines written while the given-up load runs.
        ns::LogCapture quiet;
        view->loadImageFromURL(ns::Value(url));
        ASSERT_TRUE(view->imgRequest());
        switch (c.how) {
        case GiveUp::Stop:
            view->stopLoading();
            break;
        case GiveUp::Replace:
            view->loadImageFromURL(ns::Value(m_server.url("/junk.png")));
            break;
        case GiveUp::Release:
            view.reset();
            EXPECT_TRUE(viewLeft.expired()) << "the load keeps the view alive";
            break;
        }

        auto& queue = *CacheManager::shareInstance().requestQueue();
        // Waits until the shared queue is empty, including the junk load started in the Replace
        // case.
        ASSERT_TRUE(spinUntil([&] { return queue.requestsCount() == 0; }, "the loads to end"));
        EXPECT_TRUE(FilePathHelper::getInstance().isFileExist(CacheManager::shareInstance().getCachePathByUrl(url)))
            << "the picture did not reach the cache";
        // In the Release case view is null, so there is nothing to check.
        if (view) {
            EXPECT_FALSE(view->image()) << "the given-up picture reached the view";
        }

        auto next = ns::alloc<AsyncImageViewBase>();
        next->initWithFrame(ui::Rect(0, 0, 60, 60));
        next->loadImageFromURL(ns::Value(url));
        // No request on the next view means it was filled from the cache.
        EXPECT_FALSE(next->imgRequest()) << "the next view asks the server again";
        ASSERT_TRUE(next->image());
        EXPECT_EQ(next->image()->size(), (ui::Size { 40, 20 }));
    }
}

TEST_F(AsyncImageViewTest, AReplyThatIsNoPictureKeepsTheShownImage)
{
    loadAndWait(m_server.url("/wide.png"));
    ns::LogCapture log;
    loadAndWait(m_server.url("/junk.png"));
    ASSERT_TRUE(m_view->image());
    EXPECT_EQ(m_view->image()->size(), (ui::Size { 40, 20 }));
    // Exactly one line is logged for the reply that is not a picture.
    EXPECT_EQ(log.lines().size(), 1u);
}

// A double tap does not click. A single tap reports the touch point, but not while a load is still
// running.
TEST_F(AsyncImageViewTest, OnlyASingleTapOutsideALoadClicks)
{
    auto target = ns::alloc<Clicked>();
    m_view->setClickAction(ns::alloc<IMPAction>()->initTarget(target, &Clicked::OnImageClick));
    tap(2);
    EXPECT_TRUE(target->points.empty());
    tap(1);
    ASSERT_EQ(target->points.size(), 1u);
    EXPECT_EQ(target->points[0], (ui::Point { 5, 6 }));

    m_view->loadImageFromURL(ns::Value(m_server.url("/tall.png")));
    ASSERT_FALSE(m_view->isLoadFinished());
    tap(1);
    EXPECT_EQ(target->points.size(), 1u);
}

TEST_F(AsyncImageViewTest, VariantsShowPicturesTheirWay)
{
    // The corner view starts clipped with radius 0; once it gets an image, its content mode
    // becomes aspect fill.
    auto corner = ns::alloc<CornerRadiusImageView>();
    corner->initWithFrame(ui::Rect(0, 0, 50, 50));
    EXPECT_TRUE(corner->layer()->masksToBounds);
    EXPECT_EQ(corner->layer()->cornerRadius, 0);
    const std::string square = pngText(10, 10);
    corner->setImageFromURL(ui::Image::imageWithData(ns::Data(square.begin(), square.end())));
    EXPECT_EQ(corner->contentMode, ui::ContentMode::ScaleAspectFill);

    // The phone view does not show a wide picture as its own image. It adds a single subview that
    // is turned upright to cover its 60 × 80 bounds at full alpha.
    auto phone = ns::alloc<AsyncImageViewIPhone>();
    phone->initWithFrame(ui::Rect(0, 0, 60, 80));
    const std::string wide = pngText(40, 20);
    phone->setImageFromURL(ui::Image::imageWithData(ns::Data(wide.begin(), wide.end())));
    EXPECT_FALSE(phone->image());
    ASSERT_EQ(phone->subviews().size(), 1u);
    // Turned upright, the wide picture's view covers the phone view exactly.
    const ui::Rect upright = phone->subviews().front()->frame();
    EXPECT_NEAR(upright.x(), 0, 1e-9);
    EXPECT_NEAR(upright.y(), 0, 1e-9);
    EXPECT_NEAR(upright.width(), 60, 1e-9);
    EXPECT_NEAR(upright.height(), 80, 1e-9);
    EXPECT_EQ(phone->alpha(), 1);
}

} // namespace
