// Bar buttons by style and the back button's distance from the bar's edge, before and from system version 7.0.

#include "ShellFixture.h"

#include "shell/HelpPhotoViewController.h"
#include "core/UIBarButtonItemCustomImage.h"
#include "shell/WebViewController.h"
#include "uikit/BarButtonItem.h"
#include "uikit/Button.h"
#include "uikit/Font.h"
#include "uikit/Image.h"
#include "uikit/Label.h"
#include "uikit/NavigationItem.h"

#include <gtest/gtest.h>

namespace {

// Fixture for bar buttons made through UIBarButtonItemCustomImage; each test sets the system
// version before it builds anything.
class BarButtonTest : public shell_tests::ShellFixture {
protected:
    // Builds an item titled "编辑" in the given style and answers its custom view as a button. It
    // answers null when no item comes back or the view is not a ui::Button, which the callers stop
    // on with ASSERT_TRUE.
    static ns::Ref<ui::Button> customButton(std::int64_t style)
    {
        auto item = UIBarButtonItemCustomImage::initWithTitleEx(ns::alloc<ui::BarButtonItem>(), "编辑", style, ui::Action());
        return item ? std::dynamic_pointer_cast<ui::Button>(item->customView) : nullptr;
    }
};

// One negative style's expected button width (the height is 30 for every style) and its background
// picture before and from 7.0.
struct StyleCase {
    std::int64_t style;
    double width;
    const char* pictureBefore7; // null: none
    const char* pictureFrom7;
};

TEST_F(BarButtonTest, StylesGiveTheirSizePictureAndTitleFont)
{
    // Only style -4 is 44 points wide. Styles -2 and -6 lose their background from 7.0 on, and the
    // others keep the same picture in both versions.
    const StyleCase cases[] = {
        { -1, 60, "buttonbar_back.png", "buttonbar_back.png" },
        { -2, 60, "buttonbar_edit.png", nullptr },
        { -3, 60, "buttonbar_share.png", "buttonbar_share.png" },
        { -4, 44, "buttonbar_action.png", "buttonbar_action.png" },
        { -5, 60, "buttonbar_search.png", "buttonbar_search.png" },
        { -6, 60, "buttonbar_edit.png", nullptr },
    };
    // The version is set before the buttons of each pass are made, and "6.1" is the only one
    // counted as before 7.
    for (const char* version : { "6.1", "7.0" }) {
        setSystemVersion(version);
        const bool before7 = std::string(version) == "6.1";
        for (const StyleCase& look : cases) {
            SCOPED_TRACE(std::string(version) + " style " + std::to_string(look.style));
            auto button = customButton(look.style);
            ASSERT_TRUE(button);
            EXPECT_EQ(button->frame().size, (ui::Size { look.width, 30 }));
            const char* picture = before7 ? look.pictureBefore7 : look.pictureFrom7;
            auto background = button->backgroundImageForState(ui::ControlStates::Normal);
            // Where a picture is expected, the background image must be exactly as wide as the
            // button.
            if (picture) {
                ASSERT_TRUE(background);
                EXPECT_EQ(background->size().width, look.width);
            } else {
                EXPECT_FALSE(background);
            }
            EXPECT_EQ(button->titleForState(ui::ControlStates::Normal), std::optional<std::string>("编辑"));
            // The title's font is 14 points before 7.0 and 16 from 7.0, whatever the style.
            EXPECT_EQ(button->titleLabel()->font()->pointSize(), before7 ? 14 : 16);
        }
    }
}

// With style 1 the item is a bordered one with its title and no custom view.
TEST_F(BarButtonTest, AStyleOfZeroOrMoreIsThePlatformsItem)
{
    auto item = UIBarButtonItemCustomImage::initWithTitleEx(ns::alloc<ui::BarButtonItem>(), "OK", 1, ui::Action());
    ASSERT_TRUE(item);
    EXPECT_FALSE(item->customView);
    EXPECT_EQ(item->title, "OK");
    EXPECT_EQ(item->style, ui::BarButtonItemStyle::Bordered);
}

struct SpacingCase {
    const char* version;
    double space;
};

TEST_F(BarButtonTest, BackButtonsStandAfterAFixedSpaceByVersion)
{
    // 6.1.3 still takes the earlier space of -8, and 8.1 takes the same -18 as 7.0.
    const SpacingCase cases[] = { { "6.1", -8 }, { "6.1.3", -8 }, { "7.0", -18 }, { "8.1", -18 } };
    for (const SpacingCase& spacing : cases) {
        setSystemVersion(spacing.version);
        // Both screens are built in each pass, after that pass's version is set.
        std::vector<ns::Ref<ui::ViewController>> screens {
            ns::alloc<WebViewController>()->init(),
            ns::alloc<HelpPhotoViewController>()->init(),
        };
        for (const auto& screen : screens) {
            SCOPED_TRACE(std::string(spacing.version) + " " + screen->className());
            const auto& items = screen->navigationItem()->leftBarButtonItems();
            // There are exactly two left items: the fixed space first, then the 60-point custom
            // back button.
            ASSERT_EQ(items.size(), 2u);
            EXPECT_TRUE(items[0]->isSystemItem());
            EXPECT_EQ(items[0]->systemItem(), ui::BarButtonSystemItem::FixedSpace);
            EXPECT_EQ(items[0]->width, spacing.space);
            EXPECT_EQ(items[1]->width, 60);
            EXPECT_TRUE(std::dynamic_pointer_cast<ui::Button>(items[1]->customView));
        }
    }
}

} // namespace
