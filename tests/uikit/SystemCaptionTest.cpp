// The kit's own captions speak the language of the application's strings table, as the phone shows its
// buttons to the application's users: the English caption is the key, and reads as written when the table
// lacks it.

#include "support/MainLoopFixture.h"
#include "support/TestBundle.h"
#include "uikit/BarButtonItem.h"
#include "uikit/Button.h"
#include "uikit/NavigationBar.h"
#include "uikit/NavigationItem.h"
#include "uikit/SearchBar.h"
#include "uikit/SystemCaption.h"
#include "uikit/TableViewDelegate.h"
#include "uikit/ViewDescription.h"

#include <gtest/gtest.h>

namespace {

class SystemCaptionTest : public testing_support::MainLoopFixture { };

// The texts a description reads as, in order.
std::vector<std::string> textsOf(const ui::ViewDescription& description)
{
    std::vector<std::string> texts;
    for (const auto& element : description.elements)
        texts.push_back(element.text);
    return texts;
}

TEST_F(SystemCaptionTest, CaptionsComeFromTheStringsTableElseReadAsWritten)
{
    testing_support::TestBundle bundle(container().scratch(), {},
        ns::Dictionary { { "Cancel", ns::Value("取消") }, { "Done", ns::Value("完成") }, { "Back", ns::Value("返回") },
            { "Delete", ns::Value("删除") } });
    EXPECT_EQ(ui::systemCaption("Cancel"), "取消");
    EXPECT_EQ(ui::systemCaption("Rewind"), "Rewind") << "a caption the table lacks reads as written";
    EXPECT_EQ(ui::systemCaption(""), "");

    // The search bar's cancel button.
    auto search = std::static_pointer_cast<ui::SearchBar>(ns::alloc<ui::SearchBar>()->initWithFrame(ui::Rect(0, 0, 320, 44)));
    search->setShowsCancelButton(true);
    EXPECT_EQ(search->cancelButton()->titleForState(ui::ControlStates::Normal), "取消");

    // The system items, and the back button of an untitled item below.
    auto bar = std::static_pointer_cast<ui::NavigationBar>(ns::alloc<ui::NavigationBar>()->initWithFrame(ui::Rect(0, 0, 320, 44)));
    auto below = ns::alloc<ui::NavigationItem>();
    auto top = ns::alloc<ui::NavigationItem>();
    top->title = "片名";
    top->setRightBarButtonItem(ns::alloc<ui::BarButtonItem>()->initWithBarButtonSystemItem(ui::BarButtonSystemItem::Done, ui::Action()));
    bar->setItems({ below, top }, false);
    EXPECT_EQ(textsOf(bar->describe()), (std::vector<std::string> { "‹ 返回", "片名", "完成" }));

    // A swiped row's delete button, when the delegate leaves its caption to the kit.
    ui::TableViewDelegate delegate;
    EXPECT_EQ(delegate.titleForDeleteConfirmationButtonForRowAtIndexPath(nullptr, ui::IndexPath { 0, 0 }), "删除");
}

} // namespace
