// The banner that fetches its topics over the plain request queue from a loopback server: a reply shows
// its topics and ends the request, a failed one leaves the banner and keeps the request until the next
// fetch, and a fetch without an address forgets the previous request.

#include "support/HTTPTestServer.h"
#include "support/MainLoopFixture.h"

#include "appdeals/AlbumImageItem.h"
#include "appdeals/AlbumImageListRequestView.h"
#include "foundation/NotificationCenter.h"
#include "foundation/SharedInstance.h"
#include "foundation/Thread.h"
#include "services/Request.h"
#include "services/Topic.h"
#include "uikit/ScrollView.h"
#include "widgets/CustomPageControl.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>

namespace {

using testing_support::HTTPTestServer;

// Each test gets a fresh loopback server, with /topics answering three topics and /broken
// answering 404, and a 320×160 banner built before the test runs.
class AlbumImageListRequestViewTest : public testing_support::MainLoopFixture {
protected:
    AlbumImageListRequestViewTest()
    {
        m_server.get("/topics", [](const HTTPTestServer::Request&) {
            HTTPTestServer::Reply reply;
            // Only the second topic carries TagOrAppID, 35, which the first test reads back
            // through shownTopic(1).
            reply.body = R"([{"ID":1,"Name":"精选","Type":11},{"ID":2,"Name":"新品","Type":10,"TagOrAppID":35},{"ID":3,"Name":"热门"}])";
            return reply;
        });
        m_server.get("/broken", [](const HTTPTestServer::Request&) {
            HTTPTestServer::Reply reply;
            reply.status = 404;
            return reply;
        });
        m_banner = ns::alloc<AlbumImageListRequestView>();
        m_banner->initWithFrame(ui::Rect(0, 0, 320, 160));
    }
    ~AlbumImageListRequestViewTest() override
    {
        m_banner.reset();
        // The queue's thread stops before the server goes.
        ns::resetSharedInstancesForTesting();
    }

    ns::Ref<Topic> shownTopic(std::int32_t index) const
    {
        // Topics are found as subviews of picScroll tagged kViewTagBase + index; a missing view,
        // or one of another type, gives null.
        auto item = std::dynamic_pointer_cast<AlbumImageItem>(m_banner->picScroll->viewWithTag(ImageCircleView::kViewTagBase + index));
        return item ? item->sourcedata() : nullptr;
    }

    // Declared before the banner, so the server is destroyed last, after the destructor body has
    // run.
    HTTPTestServer m_server;
    ns::Ref<AlbumImageListRequestView> m_banner;
};

TEST_F(AlbumImageListRequestViewTest, ArrivedTopicsAreShownAndTheRequestEnds)
{
    m_banner->urladdress = m_server.url("/topics");
    m_banner->RequestImageList();
    // The request is held as current while in flight; spinning until it clears waits for its reply
    // to be handled.
    ASSERT_NE(m_banner->currentRequest(), nullptr);
    ASSERT_TRUE(spinUntil([&] { return m_banner->currentRequest() == nullptr; }, "the topics"));
    EXPECT_EQ(m_banner->ImageCount, 3);
    EXPECT_EQ(m_banner->pageControl->numberOfPages(), 3);
    ASSERT_NE(shownTopic(1), nullptr);
    EXPECT_EQ(shownTopic(1)->Name, "新品");
    EXPECT_EQ(shownTopic(1)->TagOrAppID, 35);
}

TEST_F(AlbumImageListRequestViewTest, FailedRequestLeavesTheBannerAndStaysCurrent)
{
    m_banner->urladdress = m_server.url("/topics");
    m_banner->RequestImageList();
    // A first successful load puts three topics on the banner, so the later checks can tell that
    // the failure left them alone.
    ASSERT_TRUE(spinUntil([&] { return m_banner->currentRequest() == nullptr; }, "the topics"));

    m_banner->urladdress = m_server.url("/broken");
    m_banner->RequestImageList();
    const auto failed = m_banner->currentRequest();
    ASSERT_NE(failed, nullptr);
    std::atomic<bool> errorSeen = false;
    auto watcher = ns::alloc<ns::Object>();
    // The observer listens only for the error notice whose object is the failed request.
    ns::NotificationCenter::defaultCenter().addObserver(watcher, [&errorSeen](const ns::Notification&) { errorSeen = true; },
        "Notification_Request_Error", ns::Value(std::static_pointer_cast<ns::Object>(failed)));
    ASSERT_TRUE(spinUntil([&] { return errorSeen.load(); }, "the error notice"));
    // The hand-over to the main thread was queued after the notice; one more turn runs it.
    bool turned = false;
    ns::performOnMainThread([&turned] { turned = true; }, ns::Wait::No);
    ASSERT_TRUE(spinUntil([&] { return turned; }, "one turn of the loop"));

    // After the failure, the same request stays current and the topics from the first load remain.
    EXPECT_EQ(m_banner->currentRequest(), failed);
    EXPECT_EQ(m_banner->ImageCount, 3);
    EXPECT_EQ(shownTopic(0)->Name, "精选");

    m_banner->urladdress.reset();
    // With no address, RequestImageList clears the current request at once, without spinning.
    m_banner->RequestImageList();
    EXPECT_EQ(m_banner->currentRequest(), nullptr);
}

TEST_F(AlbumImageListRequestViewTest, OnlyASuccessWithDataShowsTopics)
{
    ns::Array topics;
    topics.push_back(ns::Value(ns::alloc<Topic>()));
    topics.push_back(ns::Value(ns::alloc<Topic>()));
    // Status 0 and an empty success value are both ignored, since ImageCount stays 0; the later
    // success with two topics gives 4.
    m_banner->FinishRequestData(ns::Value(topics), 0);
    m_banner->FinishRequestData(ns::Value(), AlbumImageListRequestView::kRequestSucceeded);
    EXPECT_EQ(m_banner->ImageCount, 0);
    m_banner->FinishRequestData(ns::Value(topics), AlbumImageListRequestView::kRequestSucceeded);
    EXPECT_EQ(m_banner->ImageCount, 4);
}

} // namespace
