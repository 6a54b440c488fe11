// The status panel's texts, with where the line sits and whether the spinner turns for each.

#include "widgets/LoadStatusView.h"

#include "device/Settings.h"
#include "support/MainLoopFixture.h"
#include "uikit/ActivityIndicatorView.h"
#include "uikit/Font.h"
#include "uikit/Label.h"
#include "uikit/Layer.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Each test builds its panels through makePanel, so every panel starts from the same 151 by 101
// frame.
class LoadStatusViewTest : public testing_support::MainLoopFixture {
protected:
    // Odd sides make the halves fractional, which shows where sizes are cut to whole points and
    // where they are not.
    static ns::Ref<LoadStatusView> makePanel()
    {
        auto panel = ns::alloc<LoadStatusView>();
        panel->initWithFrame(ui::Rect(0, 0, 151, 101));
        return panel;
    }
};

TEST_F(LoadStatusViewTest, IsARoundedDarkPanelWithTheSpinnerAboveTheLine)
{
    auto panel = makePanel();
    // A black background at 0.65 alpha gives the dark panel.
    EXPECT_EQ(panel->backgroundColor(), ui::Color(0, 0, 0, 0.65));
    EXPECT_EQ(panel->layer()->cornerRadius, 15);
    // 151/2 − 10 and 101/2 − 30 cut to whole points.
    EXPECT_EQ(panel->indicatorView->frame(), ui::Rect(65, 20, 20, 20));
    EXPECT_EQ(panel->indicatorView->activityIndicatorViewStyle(), ui::ActivityIndicatorViewStyle::White);
    // The label's top is 101/2 = 50.5, which, unlike the spinner, is not cut.
    EXPECT_EQ(panel->infoLabel->frame(), ui::Rect(0, 50.5, 151, 20));
    EXPECT_EQ(panel->infoLabel->textColor(), ui::Color::whiteColor());
    EXPECT_EQ(panel->infoLabel->textAlignment(), ui::TextAlignment::Center);
    EXPECT_TRUE(panel->infoLabel->adjustsFontSizeToFitWidth);
    EXPECT_EQ(panel->infoLabel->font()->pointSize(), 15);

    // With the device idiom set to 1, a panel made afterwards uses an 18-point font instead of 15.
    device::Settings::shared().setValue("DeviceIdiom", 1);
    EXPECT_EQ(makePanel()->infoLabel->font()->pointSize(), 18);
}

TEST_F(LoadStatusViewTest, EachStateShowsItsTextWithTheSpinnerOnOrOff)
{
    struct Case {
        const char* name;
        std::function<void(LoadStatusView&)> show;
        const char* text;
        bool spinning;
    };
    // Each method is wrapped in a std::function so the free-text case can pass its argument
    // through a lambda.
    const Case cases[] = {
        { "beginLoading", &LoadStatusView::beginLoading, "正在更新列表", true },
        { "beginLoadApp", &LoadStatusView::beginLoadApp, "加载中", true },
        { "beginSearch", &LoadStatusView::beginSearch, "正在搜索,请稍候", true },
        { "loadWithoutApp", &LoadStatusView::loadWithoutApp, "没有符合的应用", false },
        { "loadFail", &LoadStatusView::loadFail, "网络连接失败", false },
        { "loadFavriteFail", &LoadStatusView::loadFavriteFail, "还没有收藏任何应用", false },
        { "loadByString", [](LoadStatusView& panel) { panel.loadByString("自定义"); }, "自定义", false },
    };
    // Every panel is added to this list view, because loadWithoutApp changes nothing on a panel
    // without a superview.
    auto list = ns::alloc<ui::View>()->initWithFrame(ui::Rect(0, 0, 320, 480));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto panel = makePanel();
        list->addSubview(panel);
        // Start from the opposite spinner, so that each operation must set it.
        if (c.spinning)
            panel->indicatorView->stopAnimating();
        else
            panel->indicatorView->startAnimating();
        panel->setFrame(ui::Rect(10, 10, 200, 100)); // measured when called, not when made
        c.show(*panel);
        EXPECT_EQ(panel->infoLabel->text(), c.text);
        EXPECT_EQ(panel->indicatorView->isAnimating(), c.spinning);
        // Horizontally the label centres at 200/2 = 100. Vertically it sits at 60 below a turning
        // spinner, and at the 100-point frame's middle, 50, when the spinner stops.
        EXPECT_EQ(panel->infoLabel->center(), (ui::Point { 100, c.spinning ? 60.0 : 50.0 }));
        EXPECT_EQ(panel->superview(), list); // the owner shows and hides it
    }
}

// The panel is never added to a view, so loadWithoutApp must leave the text, spinner and centre
// exactly as beginLoading set them.
TEST_F(LoadStatusViewTest, NoMatchingAppsOutsideAHierarchyChangesNothing)
{
    auto panel = makePanel();
    panel->beginLoading();
    const auto center = panel->infoLabel->center();
    panel->loadWithoutApp();
    EXPECT_EQ(panel->infoLabel->text(), "正在更新列表");
    EXPECT_TRUE(panel->indicatorView->isAnimating());
    EXPECT_EQ(panel->infoLabel->center(), center);
}

} // namespace
