/*
 * Checks the progress view that loads one large picture: a track centred in the frame, a bar
 * inside it whose width is the received share of the expected length, and a size label below. The
 * bar is driven straight through contentLength, receiveLength and setBarViewFrame, or a real load
 * runs against the fixture's local server while the test spins the main loop. A whole load hides
 * all three parts and keeps the picture; a non-200 reply is dropped and a failed load is logged,
 * not retried.
 */
#include "widgets/AsyncBigImageView.h"

#include "AsyncImageViewFixture.h"
#include "foundation/Log.h"
#include "uikit/Image.h"
#include "uikit/Label.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using appdeals_testing::AsyncImageViewFixture;

class AsyncBigImageViewTest : public AsyncImageViewFixture {
protected:
    AsyncBigImageViewTest() { m_view->initWithFrame(ui::Rect(0, 0, 300, 200)); }

    ns::Ref<AsyncBigImageView> m_view = ns::alloc<AsyncBigImageView>();
};

TEST_F(AsyncBigImageViewTest, TrackBarAndLabelAreLaidOutFromTheFrame)
{
    // For a 300 x 200 frame the 200-wide track is centred, (300 - 200) / 2 = 50, and the bar
    // starts 2 inside it with no width.
    EXPECT_EQ(m_view->borderView()->frame(), ui::Rect(50, 95, 200, 10));
    EXPECT_EQ(m_view->barView()->frame(), ui::Rect(52, 96, 0, 8));
    EXPECT_EQ(m_view->directorLable()->frame(), ui::Rect(0, 116, 300, 20));
}

TEST_F(AsyncBigImageViewTest, TheBarShowsTheShareReceivedAndGuardsAnUnknownLength)
{
    struct Case {
        std::uint64_t expected, received;
        double barWidth;
        std::string label;
    };
    // The bar fills 196 wide, the track less 2 a side, times received over expected: 1024 of 2048
    // gives 98. With an expected length of 0 the bar stays 0 and the label shows only the received
    // size.
    const Case cases[] = {
        { 2048, 1024, 98, "1.00 KB/2.00 KB" },
        { 2048, 2048, 196, "2.00 KB/2.00 KB" },
        { 0, 1024, 0, "1.00 KB" }, // no length, or a length of 0
    };
    for (const auto& c : cases) {
        m_view->contentLength = c.expected;
        m_view->receiveLength = c.received;
        m_view->setBarViewFrame();
        EXPECT_EQ(m_view->barView()->frame().width(), c.barWidth) << c.label;
        EXPECT_EQ(m_view->directorLable()->text(), c.label);
    }
}

TEST_F(AsyncBigImageViewTest, LayoutFollowsTheFrameOnlyUntilTheLoadIsWhole)
{
    m_view->contentLength = 2048;
    m_view->receiveLength = 1024;
    // While half loaded, a 600-wide frame lays the track out 400 wide; once the load is whole, a
    // new frame leaves it at 400.
    m_view->setFrame(ui::Rect(0, 0, 600, 200));
    m_view->updataLayout(0);
    EXPECT_EQ(m_view->borderView()->frame().width(), 400);
    m_view->receiveLength = 2048;
    m_view->setFrame(ui::Rect(0, 0, 300, 200));
    m_view->updataLayout(0);
    EXPECT_EQ(m_view->borderView()->frame().width(), 400);
}

TEST_F(AsyncBigImageViewTest, AWholeLoadHidesTheBarAndShowsThePicture)
{
    m_view->loadImageFromURL(m_server.url("/chunked.png"));
    ASSERT_TRUE(spinUntil([&] { return m_view->isLoadFinished(); }, "the picture"));
    EXPECT_NE(m_view->image(), nullptr);
    EXPECT_TRUE(m_view->borderView()->isHidden());
    EXPECT_TRUE(m_view->barView()->isHidden());
    EXPECT_TRUE(m_view->directorLable()->isHidden());
    EXPECT_EQ(m_view->receiveLength, appdeals_testing::pictureBytes().size());
}

TEST_F(AsyncBigImageViewTest, ANon200ReplyIsDroppedAndAFailureOnlyLogged)
{
    m_view->loadImageFromURL(m_server.url("/missing.png"));
    ASSERT_TRUE(spinUntil([&] { return !m_view->isLoading(); }, "the dropped reply"));
    EXPECT_EQ(m_view->image(), nullptr);
    EXPECT_FALSE(m_view->isLoadFinished());
    EXPECT_FALSE(m_view->borderView()->isHidden());

    ns::LogCapture log;
    m_view->loadImageFromURL(m_server.url("/flaky.png"));
    ASSERT_TRUE(spinUntil([&] { return !m_view->isLoading(); }, "the failure"));
    // An hour of fake time passes without a second request, so the failure is not retried.
    advance(3600);
    EXPECT_FALSE(m_view->isLoading());
    EXPECT_EQ(m_server.requestCount("/flaky.png"), 1u);
    EXPECT_TRUE(log.contains("BigImage:"));
}

} // namespace
