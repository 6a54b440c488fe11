// The pull-down header over a real scroll view driven by finger drags: what it shows, when its owner hears
// of a refresh (strictly past the header's height, once per release, never while one runs or while it is
// switched off), and the time of the last refresh.

#include "widgets/RefurbishView.h"

#include "PullViewFixture.h"
#include "core/ThemeInfo.h"
#include "support/TimeZoneGuard.h"
#include "uikit/ActivityIndicatorView.h"
#include "uikit/Animation.h"
#include "uikit/Label.h"
#include "uikit/Layer.h"

#include <gtest/gtest.h>

namespace {

// The 60-point header stands right above the content.
class RefurbishViewTest : public PullViewFixture<RefurbishView> {
protected:
    // Tests RefurbishView as a 60-point pull-down header placed just above a scroll view's
    // content, with finger drags and the owner forwarding scroll events to it. The tests cover its
    // labels and layout, the state a held drag reaches and whether the release starts a refresh,
    // that drags during a refresh or with isCanUse off change nothing, that finishing closes the
    // inset and stamps the local time, and the colours each theme sets.
    static constexpr double kHeaderHeight = kPullViewHeight;

    RefurbishViewTest()
        : PullViewFixture(-kPullViewHeight)
    {
    }

    // The header is a reference to the fixture's m_view, so it always names the same view the
    // owner forwards events to.
    ns::Ref<RefurbishView>& m_header = m_view;
};

TEST_F(RefurbishViewTest, LaysOutTheTitleWithTheTimeBelowIt)
{
    EXPECT_EQ(m_header->labelTitle->text(), "下拉可以刷新...");
    EXPECT_EQ(m_header->labelTitle->textAlignment(), ui::TextAlignment::Center);
    EXPECT_EQ(m_header->labelTitle->frame(), ui::Rect(130, 20, 120, 20));
    EXPECT_EQ(m_header->labelTime->frame(), ui::Rect(90, 42.5, 200, 15));
    EXPECT_EQ(m_header->labelTime->text(), "上次刷新时间:");
    EXPECT_EQ(m_header->subviews(),
        (std::vector<ns::Ref<ui::View>> { m_header->labelTitle, m_header->labelTime, m_header->activityView }));
    // A centre y of -30 is the middle of a 60-point view whose top is at -60.
    EXPECT_EQ(m_header->center().y, -30);
}

// What a drag held at an offset shows, and whether letting go there starts a refresh.
TEST_F(RefurbishViewTest, ADragShowsAndAReleaseStartsOnlyStrictlyPastTheHeader)
{
    struct Case {
        double offset;
        std::int32_t stateWhileHeld;
        bool starts;
    };
    const Case cases[] = {
        { -30, RefurbishView::kNormal, false },
        { -60, RefurbishView::kNormal, false }, // exactly the header's height: not past it
        { -60.5, RefurbishView::kPulling, true },
        { -100, RefurbishView::kPulling, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.offset);
        // Each case builds its own scroll view and header, so a refresh left running by one case
        // cannot affect the next. The owner's view is pointed at the new header so the stranger
        // check in its notes applies to it.
        auto scroll = ns::alloc<ui::ScrollView>();
        scroll->initWithFrame(ui::Rect(0, 0, 320, 400));
        scroll->setContentSize({ 320, 1000 });
        scroll->setDelegate(m_owner);
        auto header = ns::alloc<RefurbishView>();
        header->initWithFrame(ui::Rect(0, -kHeaderHeight, 320, kHeaderHeight));
        header->setDelegate(m_owner);
        m_owner->view = header;
        m_owner->heard.clear();

        // The drag goes from offset 0 to c.offset and is released there. While the list has not
        // settled, a starting refresh has reported only ToBeRefreshData and set a 60-point top
        // inset, with the state still kPulling.
        scroll->drag({ 0, c.offset });
        EXPECT_EQ(header->currentState(), c.stateWhileHeld);
        EXPECT_EQ(header->isLoading(), c.starts);
        EXPECT_EQ(scroll->contentInset().top, c.starts ? kHeaderHeight : 0);
        EXPECT_EQ(m_owner->heard, c.starts ? std::vector<std::string> { "ToBeRefreshData" } : std::vector<std::string> {});
        // Only once the list settles does BeginRefreshData follow and the state become kLoading. A
        // release at -60 or above never reports anything.
        settle();
        const std::vector<std::string> settled = c.starts ? std::vector<std::string> { "ToBeRefreshData", "BeginRefreshData" }
                                                          : std::vector<std::string> {};
        EXPECT_EQ(m_owner->heard, settled);
        EXPECT_EQ(header->currentState(), c.starts ? RefurbishView::kLoading : RefurbishView::kNormal);
    }
}

TEST_F(RefurbishViewTest, ARefreshRunsOnceAndFinishingStampsItsTime)
{
    testing_support::TimeZoneGuard zone("CST-8");
    dragTo(-80);
    settle();
    // After settling the list rests at -60, held open by the 60-point inset of the running
    // refresh.
    EXPECT_EQ(m_scroll->contentOffset().y, -60);
    EXPECT_EQ(m_header->labelTitle->text(), "正在刷新...");
    EXPECT_TRUE(m_header->activityView->isAnimating());

    dragTo(-120); // while refreshing: still loading, nothing new
    EXPECT_EQ(m_header->currentState(), RefurbishView::kLoading);
    settle();
    // A second decelerating call, made directly, adds no notice either, so one release gives
    // exactly one pair.
    m_header->RefreshScrollViewDidEndDecelerating(m_scroll);
    EXPECT_EQ(m_owner->heard, (std::vector<std::string> { "ToBeRefreshData", "BeginRefreshData" }));

    // In CST-8, which is UTC+8, 16:53 UTC plus 10 hours is 02:53 UTC the next day, or 10:53 local,
    // and that is the time the label shows.
    advance(10 * 3600); // the clock starts at 16:53:20 UTC, 00:53 in the zone
    m_header->RefreshScrollViewDataSourceDidFinishedLoading(m_scroll);
    EXPECT_FALSE(m_header->isLoading());
    EXPECT_EQ(m_scroll->contentInset(), ui::EdgeInsets {});
    // The inset closing is read from the last recorded animation, which must last 0.4 seconds.
    EXPECT_DOUBLE_EQ(ui::Animation::history().back().duration, 0.4);
    EXPECT_EQ(m_header->labelTime->text(), "上次刷新时间: 10:53");
    EXPECT_EQ(m_header->center().y, -30); // never moved by itself

    // Once the refresh has finished, scrolling back to the top returns the header to kNormal with
    // the arrow showing.
    m_scroll->setContentOffset({ 0, 0 });
    EXPECT_EQ(m_header->currentState(), RefurbishView::kNormal);
    EXPECT_FALSE(m_header->arrowImage->hidden);
}

TEST_F(RefurbishViewTest, ScrollsIntoTheContentAndSwitchedOffTimesChangeNothing)
{
    m_header->setCurrentState(RefurbishView::kPulling);
    m_scroll->setContentOffset({ 0, 200 }); // below the top: the header is not looked at
    EXPECT_EQ(m_header->currentState(), RefurbishView::kPulling);

    // With isCanUse off, a drag well past the header and a settle leave the state, the notices and
    // the inset exactly as they were.
    m_header->isCanUse = false;
    dragTo(-100);
    settle();
    EXPECT_EQ(m_header->currentState(), RefurbishView::kPulling);
    EXPECT_TRUE(m_owner->heard.empty());
    EXPECT_EQ(m_scroll->contentInset(), ui::EdgeInsets {});
}

TEST_F(RefurbishViewTest, FinishingWhenIdleStillClosesTheInsetAndStampsTheTime)
{
    testing_support::TimeZoneGuard zone("UTC0");
    // This inset stands in for one left by a refresh. Finishing clears it even though no refresh
    // ran, and with no time advanced the UTC stamp reads 16:53.
    m_scroll->setContentInset({ 60, 0, 0, 0 });
    m_header->RefreshScrollViewDataSourceDidFinishedLoading(m_scroll);
    EXPECT_EQ(m_scroll->contentInset(), ui::EdgeInsets {});
    EXPECT_EQ(m_header->labelTime->text(), "上次刷新时间: 16:53");
}

TEST_F(RefurbishViewTest, TheNightThemeColoursBothLabelsAndWhitensTheSpinner)
{
    auto night = ns::alloc<ThemeInfo>()->init();
    night->theme = ThemeInfo::kNight;
    m_header->chanageTheme(night);
    // Night colours both labels 136, 155, 184 and whitens the spinner, and day sets them back to
    // gray and a gray spinner.
    const auto blueGray = ui::Color::fromRGB255(136, 155, 184);
    EXPECT_EQ(m_header->labelTitle->textColor(), blueGray);
    EXPECT_EQ(m_header->labelTime->textColor(), blueGray);
    EXPECT_EQ(m_header->activityView->activityIndicatorViewStyle(), ui::ActivityIndicatorViewStyle::White);

    auto day = ns::alloc<ThemeInfo>()->init();
    day->theme = ThemeInfo::kDay;
    m_header->chanageTheme(day);
    EXPECT_EQ(m_header->labelTitle->textColor(), ui::Color::grayColor());
    EXPECT_EQ(m_header->labelTime->textColor(), ui::Color::grayColor());
    EXPECT_EQ(m_header->activityView->activityIndicatorViewStyle(), ui::ActivityIndicatorViewStyle::Gray);
}

} // namespace
