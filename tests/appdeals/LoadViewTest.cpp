// The pull-up footer over a real scroll view driven by finger drags: where it stands, what it shows, and
// when its owner hears of a load (strictly past the footer's height, once per release, never while a load
// runs or while it is switched off).

#include "widgets/LoadView.h"

#include "PullViewFixture.h"
#include "uikit/ActivityIndicatorView.h"
#include "uikit/Animation.h"
#include "uikit/Image.h"
#include "uikit/Label.h"
#include "uikit/Layer.h"
#include "uikit/Transaction.h"

#include <gtest/gtest.h>

#include <numbers>

namespace {

// The end shows from offset 600, and the 60-point footer is pulled past from offset 660 on.
class LoadViewTest : public PullViewFixture<LoadView> {
protected:
    static constexpr double kFooterHeight = kPullViewHeight;

    LoadViewTest()
        : PullViewFixture(0)
    {
    }

    ns::Ref<LoadView>& m_footer = m_view;
};

TEST_F(LoadViewTest, StartsIdleWithTheArrowAndTheLoadPrompt)
{
    EXPECT_EQ(m_footer->currentState(), LoadView::kNormal);
    EXPECT_TRUE(m_footer->isCanUse);
    EXPECT_FALSE(m_footer->isLoading());
    EXPECT_EQ(m_footer->labelTitle->text(), "上拉可以加载...");
    EXPECT_EQ(m_footer->labelTitle->frame(), ui::Rect(130, 20, 120, 20));
    EXPECT_EQ(m_footer->labelTitle->textAlignment(), ui::TextAlignment::Left);
    EXPECT_EQ(m_footer->arrowImage->frame, ui::Rect(100, 10, 30, 40));
    EXPECT_EQ(m_footer->arrowImage->superlayer(), m_footer->layer());
    ASSERT_TRUE(m_footer->arrowImage->contents);
    EXPECT_EQ(m_footer->arrowImage->contents->size(), (ui::Size { 30, 40 }));
    EXPECT_EQ(m_footer->arrowImage->contentsGravity, "resizeAspect");
    EXPECT_EQ(m_footer->activityView->frame(), ui::Rect(100, 20, 20, 20));
    EXPECT_FALSE(m_footer->activityView->isAnimating());
}

// Where a drag that holds at an offset leaves the footer, and what a release there starts.
TEST_F(LoadViewTest, ADragShowsAndAReleaseStartsOnlyStrictlyPastTheFooter)
{
    struct Case {
        double offset;
        double centerY;
        std::int32_t stateWhileHeld;
        bool starts;
    };
    const Case cases[] = {
        { 300, LoadView::kParkedCenterY, LoadView::kNormal, false }, // the end is not in view
        { 599.5, LoadView::kParkedCenterY, LoadView::kNormal, false },
        { 600, 1030, LoadView::kNormal, false }, // the end just shows
        { 660, 1030, LoadView::kNormal, false }, // exactly the footer's height: not past it
        { 660.5, 1030, LoadView::kPulling, true },
        { 700, 1030, LoadView::kPulling, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.offset);
        auto scroll = ns::alloc<ui::ScrollView>();
        scroll->initWithFrame(ui::Rect(0, 0, 320, 400));
        scroll->setContentSize({ 320, 1000 });
        scroll->setDelegate(m_owner);
        auto footer = ns::alloc<LoadView>();
        footer->initWithFrame(ui::Rect(0, 0, 320, kFooterHeight));
        footer->setDelegate(m_owner);
        m_owner->view = footer;
        m_owner->heard.clear();

        scroll->drag({ 0, c.offset });
        EXPECT_EQ(footer->center().y, c.centerY);
        EXPECT_EQ(footer->currentState(), c.stateWhileHeld);
        EXPECT_EQ(footer->isLoading(), c.starts);
        EXPECT_EQ(scroll->contentInset().bottom, c.starts ? kFooterHeight : 0);
        EXPECT_EQ(m_owner->heard, c.starts ? std::vector<std::string> { "ToBeLoadingData" } : std::vector<std::string> {});
        settle();
        EXPECT_EQ(m_owner->heard.size(), c.starts ? 2u : 0u);
    }
}

TEST_F(LoadViewTest, AReleasePastTheFooterLoadsOnceUntilTheOwnerFinishes)
{
    dragTo(700);
    const auto opening = ui::Animation::history().back();
    EXPECT_DOUBLE_EQ(opening.duration, 0.2);
    EXPECT_TRUE(opening.beginsFromCurrentState);
    EXPECT_TRUE(m_footer->isNeedToLoadData());

    settle(); // the list settles on the open inset, showing the footer
    EXPECT_EQ(m_scroll->contentOffset().y, 660);
    EXPECT_EQ(m_footer->currentState(), LoadView::kLoading);
    EXPECT_EQ(m_footer->labelTitle->text(), "正在加载...");
    EXPECT_TRUE(m_footer->activityView->isAnimating());
    EXPECT_TRUE(m_footer->arrowImage->hidden);
    EXPECT_FALSE(m_footer->isNeedToLoadData());
    EXPECT_EQ(m_owner->heard, (std::vector<std::string> { "ToBeLoadingData", "BeginLoadingData" }));

    // A second end of deceleration belongs to no release; pulling again while loading starts nothing.
    m_footer->RefreshScrollViewDidEndDecelerating(m_scroll);
    dragTo(760);
    EXPECT_EQ(m_footer->currentState(), LoadView::kLoading);
    settle();
    EXPECT_EQ(m_owner->heard.size(), 2u);

    m_footer->RefreshScrollViewDataSourceDidFinishedLoading(m_scroll);
    EXPECT_FALSE(m_footer->isLoading());
    EXPECT_EQ(m_scroll->contentInset(), ui::EdgeInsets {});
    EXPECT_EQ(m_footer->center().y, LoadView::kParkedCenterY);
    EXPECT_EQ(m_footer->currentState(), LoadView::kLoading); // until the next scroll event
    EXPECT_DOUBLE_EQ(ui::Animation::history().back().duration, 0.2);

    // From loading the arrow comes back at once, unturned, with no animated turn.
    const auto turnsBefore = ui::Transaction::history().size();
    m_scroll->setContentOffset({ 0, 650 });
    EXPECT_EQ(m_footer->currentState(), LoadView::kNormal);
    EXPECT_FALSE(m_footer->arrowImage->hidden);
    EXPECT_TRUE(m_footer->arrowImage->transform.isIdentity());
    EXPECT_FALSE(m_footer->activityView->isAnimating());
    const auto turns = ui::Transaction::history();
    ASSERT_EQ(turns.size(), turnsBefore + 1);
    EXPECT_TRUE(turns.back().disableActions);

    dragTo(700); // and the next release loads again
    EXPECT_EQ(m_owner->heard.size(), 3u);
}

TEST_F(LoadViewTest, MovingBackBelowTheThresholdTurnsTheArrowBackVisibly)
{
    m_scroll->setContentOffset({ 0, 600 });
    m_footer->setCurrentState(LoadView::kPulling);
    EXPECT_EQ(m_footer->labelTitle->text(), "松开即可加载...");
    EXPECT_NEAR(m_footer->arrowImage->transform.angle(), std::numbers::pi, 1e-9);
    EXPECT_DOUBLE_EQ(ui::Transaction::history().back().animationDuration, 0.2);

    const auto before = ui::Transaction::history().size();
    m_scroll->setContentOffset({ 0, 650 }); // not dragging: idle
    const auto turns = ui::Transaction::history();
    ASSERT_EQ(turns.size(), before + 2);
    EXPECT_DOUBLE_EQ(turns[turns.size() - 2].animationDuration, 0.2);
    EXPECT_FALSE(turns[turns.size() - 2].disableActions);
    EXPECT_TRUE(turns.back().disableActions);
    EXPECT_TRUE(m_footer->arrowImage->transform.isIdentity());
    EXPECT_EQ(m_footer->labelTitle->text(), "上拉可以加载...");

    m_footer->setCurrentState(7); // not a state: nothing changes
    EXPECT_EQ(m_footer->currentState(), LoadView::kNormal);
}

TEST_F(LoadViewTest, AListShorterThanItsViewKeepsTheFooterParked)
{
    m_scroll->setContentSize({ 320, 300 });
    dragTo(200);
    EXPECT_EQ(m_footer->center().y, LoadView::kParkedCenterY);
    settle();
    EXPECT_TRUE(m_owner->heard.empty());
    EXPECT_FALSE(m_footer->isLoading());
}

TEST_F(LoadViewTest, SwitchedOffItFreezesWhereverItIs)
{
    m_scroll->setContentOffset({ 0, 620 });
    EXPECT_EQ(m_footer->center().y, 1030);
    m_footer->isCanUse = false;

    m_scroll->setContentOffset({ 0, 100 }); // would park it
    dragTo(700);
    settle();
    EXPECT_EQ(m_footer->center().y, 1030);
    EXPECT_EQ(m_footer->currentState(), LoadView::kNormal);
    EXPECT_TRUE(m_owner->heard.empty());
    EXPECT_EQ(m_scroll->contentInset(), ui::EdgeInsets {});

    m_footer->isCanUse = true;
    dragTo(700);
    EXPECT_EQ(m_owner->heard, std::vector<std::string> { "ToBeLoadingData" });
}

TEST_F(LoadViewTest, FinishingWhenIdleStillClosesTheInsetAndParks)
{
    m_scroll->setContentOffset({ 0, 620 });
    m_scroll->setContentInset({ 5, 6, 7, 8 });
    m_footer->RefreshScrollViewDataSourceDidFinishedLoading(m_scroll);
    EXPECT_EQ(m_scroll->contentInset(), ui::EdgeInsets {});
    EXPECT_EQ(m_footer->center().y, LoadView::kParkedCenterY);
    EXPECT_FALSE(m_footer->isLoading());
}

TEST_F(LoadViewTest, AnOwnerThatIsGoneIsToldNothing)
{
    m_owner.reset();
    m_scroll->setDelegate(nullptr);
    m_scroll->setContentOffset({ 0, 700 });
    m_footer->RefreshScrollViewDidEndDragging(m_scroll); // not dragging, but past the footer: starts
    EXPECT_TRUE(m_footer->isLoading());
    m_footer->RefreshScrollViewDidEndDecelerating(m_scroll);
    EXPECT_FALSE(m_footer->isNeedToLoadData());
}

} // namespace
