// Where the navigation bar puts a title view: in the middle of the bar, unless that lays it over a bar item;
// then beside the items, when it fits between them.

#include "ControllerFixture.h"

#include "uikit/BarButtonItem.h"
#include "uikit/NavigationBar.h"
#include "uikit/NavigationController.h"
#include "uikit/NavigationItem.h"
#include "uikit/View.h"

#include <optional>

using ui::Rect;

namespace {

class NavigationBarTitleViewTest : public kit_testing::ControllerFixture {};

TEST_F(NavigationBarTitleViewTest, InTheMiddleOrBesideTheItems)
{
    struct Case {
        const char* what;
        double titleWidth;
        std::optional<double> leftWidth;
        std::optional<double> rightWidth;
        double x;
    };
    // A bar 320 wide: items stand 5 from the edges, 8 from what follows them.
    const Case kCases[] = {
        { "no items", 200, std::nullopt, std::nullopt, 60 },
        { "clear of the items in the middle", 120, 30, 30, 100 },
        { "over the left item in the middle: after it", 275, 30, std::nullopt, 43 },
        { "over the right item in the middle: before it", 275, std::nullopt, 30, 2 },
        { "wider than the room between the items: in the middle", 300, 30, 30, 10 },
        { "as wide as the bar", 320, std::nullopt, std::nullopt, 0 },
    };
    for (const Case& test : kCases) {
        SCOPED_TRACE(test.what);
        auto root = controller("root");
        auto item = root->navigationItem();
        if (test.leftWidth)
            item->setLeftBarButtonItem(ns::alloc<ui::BarButtonItem>()->initWithCustomView(ns::alloc<ui::View>()->initWithFrame(Rect(0, 0, *test.leftWidth, 30))));
        if (test.rightWidth)
            item->setRightBarButtonItem(ns::alloc<ui::BarButtonItem>()->initWithCustomView(ns::alloc<ui::View>()->initWithFrame(Rect(0, 0, *test.rightWidth, 30))));
        auto title = ns::alloc<ui::View>()->initWithFrame(Rect(0, 0, test.titleWidth, 44));
        item->setTitleView(title);
        auto navigation = ns::alloc<ui::NavigationController>()->initWithRootViewController(root);
        showInWindow(navigation);
        navigation->navigationBar()->layoutIfNeeded();
        ASSERT_EQ(navigation->navigationBar()->bounds().width(), 320);
        EXPECT_EQ(title->frame(), Rect(test.x, 0, test.titleWidth, 44));
    }
}

} // namespace
