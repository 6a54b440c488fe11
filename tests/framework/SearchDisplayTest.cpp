// The search display: every change of the search bar's text reaches the results screen's data source,
// and the results lie over the list while there is text, also when the list screen is the bar's delegate;
// shown, they come and go with the list.

#include "TableControllerFixture.h"
#include "framework/SearchDisplay.h"
#include "framework/TableTextItem.h"
#include "uikit/SearchBar.h"
#include "uikit/TableView.h"
#include "uikit/TableViewCell.h"

#include <gtest/gtest.h>

namespace framework_tests {
namespace {

// The results screen: counts its appearances.
class ResultsScreen : public ListScreen {
public:
    void viewWillAppear(bool animated) override
    {
        ++appearances;
        ListScreen::viewWillAppear(animated);
    }
    int appearances = 0;
};

// A list screen that makes itself the bar's delegate to hide the bar on cancel, as a catalogue does.
class CatalogueScreen : public ListScreen {
public:
    void searchBarCancelButtonClicked(const ns::Ref<ui::SearchBar>& searchBar) override
    {
        searchBar->setAlpha(0);
        ListScreen::searchBarCancelButtonClicked(searchBar);
    }
};

class SearchDisplayTest : public FrameworkFixture {
protected:
    SearchDisplayTest()
    {
        listSource = ns::alloc<ScriptedListSource>();
        listSource->loaded = true;
        listSource->next = { fw::TableTextItem::itemWithText("a video") };
        listSource->tableViewDidLoadModel(nullptr);
        resultsSource = ns::alloc<ScriptedListSource>();
        results = ns::alloc<ResultsScreen>();
        results->init();
        results->setDataSource(resultsSource);
    }

    template <class Screen>
    ns::Ref<Screen> makeList()
    {
        auto screen = ns::alloc<Screen>();
        screen->init();
        screen->setDataSource(listSource);
        screen->appear();
        screen->setSearchViewController(results);
        auto bar = screen->searchBar();
        EXPECT_TRUE(bar);
        if (bar)
            screen->view()->addSubview(bar);
        return screen;
    }

    bool resultsShownOver(const ns::Ref<ListScreen>& list) const
    {
        return results->isViewLoaded() && results->view()->superview() == list->view();
    }

    ns::Ref<ScriptedListSource> listSource;
    ns::Ref<ScriptedListSource> resultsSource;
    ns::Ref<ResultsScreen> results;
};

TEST_F(SearchDisplayTest, EveryChangeOfTheTextReachesTheResultsDataSource)
{
    auto list = makeList<ListScreen>();
    auto bar = list->searchBar();
    ASSERT_TRUE(bar->becomeFirstResponder());
    EXPECT_TRUE(list->searchDisplay()->isActive());

    bar->insertText("星");
    bar->insertText("际");
    bar->deleteBackward();
    bar->deleteBackward();
    EXPECT_EQ(resultsSource->searches, (std::vector<std::string> { "星", "星际", "星", "" }));
}

TEST_F(SearchDisplayTest, TheResultsLieOverTheListWhileThereIsText)
{
    auto list = makeList<ListScreen>();
    auto bar = list->searchBar();
    bar->becomeFirstResponder();
    EXPECT_FALSE(resultsShownOver(list));

    bar->insertText("x");
    ASSERT_TRUE(resultsShownOver(list));
    EXPECT_EQ(results->appearances, 1);
    EXPECT_TRUE(results->isAppeared());
    // Below the bar, which stays in front so that typing goes on.
    EXPECT_EQ(results->view()->frame().y(), bar->frame().maxY());
    EXPECT_EQ(list->view()->subviews().back(), bar);

    bar->insertText("y");
    EXPECT_EQ(results->appearances, 1);

    bar->deleteBackward();
    bar->deleteBackward();
    EXPECT_FALSE(resultsShownOver(list));
    EXPECT_FALSE(results->isAppeared());
}

// A result that opened another screen stays selected until the list comes back; the results must lose the
// selection then, as a list does, or the row shows its selected look over the list for good.
TEST_F(SearchDisplayTest, ShownResultsComeAndGoWithTheListAndDropTheirSelectionOnReturn)
{
    resultsSource->loaded = true;
    resultsSource->next = { fw::TableTextItem::itemWithText("a result") };
    resultsSource->tableViewDidLoadModel(nullptr);
    auto list = makeList<ListScreen>();
    auto bar = list->searchBar();
    bar->becomeFirstResponder();
    bar->insertText("r");
    ASSERT_TRUE(resultsShownOver(list));
    auto table = results->tableView();
    const auto first = ui::IndexPath::indexPathForRow(0, 0);
    table->selectRowAtIndexPath(first, false, ui::TableViewScrollPosition::None);
    ASSERT_TRUE(table->indexPathForSelectedRow());

    // The opened screen covers the list, then goes.
    list->beginAppearanceTransition(false, false);
    list->endAppearanceTransition();
    EXPECT_FALSE(results->isAppeared());
    list->beginAppearanceTransition(true, false);
    list->endAppearanceTransition();
    EXPECT_TRUE(results->isAppeared());
    EXPECT_EQ(results->appearances, 2);
    EXPECT_FALSE(table->indexPathForSelectedRow());
    auto cell = table->cellForRowAtIndexPath(first);
    ASSERT_TRUE(cell);
    EXPECT_FALSE(cell->isSelected());

    // Results taken away do not follow the list any more.
    bar->deleteBackward();
    list->beginAppearanceTransition(false, false);
    list->endAppearanceTransition();
    list->beginAppearanceTransition(true, false);
    list->endAppearanceTransition();
    EXPECT_EQ(results->appearances, 2);
}

TEST_F(SearchDisplayTest, CancelHidesTheResultsEvenWhenTheListIsTheBarDelegate)
{
    auto list = makeList<CatalogueScreen>();
    auto bar = list->searchBar();
    bar->setDelegate(list);
    bar->setShowsCancelButton(true);
    bar->becomeFirstResponder();
    bar->insertText("cartoon");
    EXPECT_EQ(resultsSource->searches.back(), "cartoon");
    ASSERT_TRUE(resultsShownOver(list));

    bar->clickCancelButton();
    EXPECT_FALSE(resultsShownOver(list));
    EXPECT_EQ(bar->text(), "");
    EXPECT_EQ(bar->alpha(), 0);
    EXPECT_FALSE(list->searchDisplay()->isActive());
}

} // namespace
} // namespace framework_tests
