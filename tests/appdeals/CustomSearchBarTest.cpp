// The themed search bar: its layout, when the clear button shows, what the clear button does while the
// field edits or not, and what its delegate is told.

#include "support/MainLoopFixture.h"

#include "core/UIButtonTheme.h"
#include "core/UIImageViewTheme.h"
#include "core/UIThemeTextViews.h"
#include "uikit/Font.h"
#include "widgets/CustomSearchBar.h"
#include "widgets/CustomSearchBarDelegate.h"

#include <gtest/gtest.h>

namespace {

// A delegate that records each callback as text, so a single vector comparison checks both which
// calls came and their order.
class SearchOwner : public ns::Object, public CustomSearchBarDelegate {
public:
    std::vector<std::string> events;
    void searchBarDidBeginEditing(const ns::Ref<CustomSearchBar>&) override { events.push_back("begin"); }
    void searchBarSearchButtonClicked(const ns::Ref<CustomSearchBar>& bar) override { events.push_back("search " + bar->text()); }
    void textDidChange(const ns::Ref<CustomSearchBar>&, const std::string& text) override { events.push_back("text '" + text + "'"); }
};

class CustomSearchBarTest : public testing_support::MainLoopFixture {
protected:
    CustomSearchBarTest()
    {
        // The bar is 300 by 31, and m_owner already exists because member initializers run before
        // this constructor body.
        m_bar = std::static_pointer_cast<CustomSearchBar>(ns::alloc<CustomSearchBar>()->initWithFrame(ui::Rect(0, 0, 300, 31)));
        m_bar->setDelegate(m_owner);
    }
    // Shown means only that the clear button is not hidden.
    bool clearShown() const { return !m_bar->clearBtn->isHidden(); }

    ns::Ref<SearchOwner> m_owner = ns::alloc<SearchOwner>();
    ns::Ref<CustomSearchBar> m_bar;
};

TEST_F(CustomSearchBarTest, LaysOutIconsAndFieldAndHidesTheClearButton)
{
    EXPECT_EQ(m_bar->backImageView->frame(), ui::Rect(0, 0, 300, 31));
    EXPECT_EQ(m_bar->findImageView->frame(), ui::Rect(5, 6, 19, 19)); // (31 - 18) / 2 cut to 6
    // The clear button sits 5 points from the right edge (300 - 5 - 19 = 276), and the text field
    // runs from 29 up to it, 247 wide.
    EXPECT_EQ(m_bar->clearBtn->frame(), ui::Rect(276, 6, 19, 19));
    EXPECT_EQ(m_bar->textfield->frame(), ui::Rect(29, 5, 247, 21));
    EXPECT_EQ(m_bar->textfield->returnKeyType, ui::ReturnKeyType::Search);
    EXPECT_EQ(m_bar->textfield->font()->fontName(), "Arial-BoldMT");
    EXPECT_EQ(m_bar->clearBtn->dayNormalImagePath.value_or(""), "day_searchbar_clear");
    EXPECT_FALSE(clearShown());
    EXPECT_TRUE(m_bar->canShowClear);
}

TEST_F(CustomSearchBarTest, SettingTextShowsTheClearButtonButNeverHidesIt)
{
    // Text made only of blanks leaves the clear button as it was, hidden here and shown after real
    // text.
    m_bar->setText(" \t ");
    EXPECT_FALSE(clearShown()) << "blanks only leave it hidden";
    m_bar->setText("电影");
    EXPECT_TRUE(clearShown());
    m_bar->setText(" ");
    EXPECT_TRUE(clearShown()) << "blanks only leave it shown";
    EXPECT_EQ(m_bar->text(), " ");

    // With canShowClear off, even real text leaves a hidden clear button hidden.
    m_bar->canShowClear = false;
    m_bar->clearBtn->setHidden(true);
    m_bar->setText("电影");
    EXPECT_FALSE(clearShown());
    EXPECT_TRUE(m_owner->events.empty()) << "text set in code tells nobody";
}

TEST_F(CustomSearchBarTest, ClearOutsideEditingEmptiesAndReportsTheChange)
{
    m_bar->setText("news");
    // The button's touch-up-inside action is the path a real tap takes; outside editing it empties
    // the text, hides the button and sends one text change with the empty string.
    m_bar->clearBtn->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    EXPECT_EQ(m_bar->text(), "");
    EXPECT_FALSE(clearShown());
    EXPECT_EQ(m_owner->events, std::vector<std::string> { "text ''" });
}

// While the field edits, onClear empties the text but the button stays shown, and the delegate
// hears only the earlier begin.
TEST_F(CustomSearchBarTest, ClearWhileEditingEmptiesWithoutTellingTheDelegate)
{
    m_bar->setText("news");
    EXPECT_TRUE(m_bar->becomeFirstResponder());
    m_bar->onClear(nullptr);
    EXPECT_EQ(m_bar->text(), "");
    EXPECT_TRUE(clearShown());
    EXPECT_EQ(m_owner->events, std::vector<std::string> { "begin" });
}

TEST_F(CustomSearchBarTest, EditingTellsTheDelegateAndTheClearButtonFollowsTheText)
{
    EXPECT_TRUE(m_bar->becomeFirstResponder());
    // A second becomeFirstResponder still answers true but adds no second begin event.
    EXPECT_TRUE(m_bar->becomeFirstResponder());
    m_bar->textfield->insertText("a");
    EXPECT_TRUE(clearShown());
    // Deleting back to empty hides the button and reports the empty text; textFieldShouldReturn
    // then reports a search with the text the field holds at that moment.
    m_bar->textfield->deleteBackward();
    EXPECT_FALSE(clearShown());
    m_bar->textfield->insertText("b");
    EXPECT_TRUE(m_bar->textFieldShouldReturn(m_bar->textfield));
    EXPECT_TRUE(m_bar->resignFirstResponder());
    EXPECT_FALSE(m_bar->textfield->isEditing());
    EXPECT_EQ(m_owner->events, (std::vector<std::string> { "begin", "text 'a'", "text ''", "text 'b'", "search b" }));
}

TEST_F(CustomSearchBarTest, ADelegateThatAnswersNothingOrHasEndedIsNotTold)
{
    // A plain object answers none of the delegate calls, so editing with it set reports nothing.
    auto plain = ns::alloc<ns::Object>();
    m_bar->setDelegate(plain);
    m_bar->becomeFirstResponder();
    m_bar->textfield->insertText("x");
    // Nothing else in the test holds this SearchOwner, so it has ended by the next insert; typing
    // still works, and m_owner, no longer the delegate, records no event.
    m_bar->setDelegate(ns::alloc<SearchOwner>());
    m_bar->textfield->insertText("y");
    EXPECT_EQ(m_bar->text(), "xy");
    EXPECT_TRUE(m_owner->events.empty());
}

} // namespace
