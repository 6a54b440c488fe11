#pragma once
// The framework's search display: a search bar, the list screen it searches (the contents controller, not
// retained) and the results screen (retained). At every change of the bar's text the results screen's data
// source gets search(text); while the text is not empty the results screen's view lies over the contents
// screen's table (below the bar when the bar is in the same view) with its appearance calls, and follows the
// contents screen's own appearance while it is shown; an empty text or a cancel takes it away (cancel also
// clears the text and ends editing).
//
// The display is the bar's delegate when made. A screen that makes itself the bar's delegate instead must
// hand the bar's calls on to the display (fw::TableViewController does so for the calls it does not
// override). Main thread only.

#include "foundation/Object.h"
#include "uikit/SearchBarDelegate.h"

namespace ui {
class SearchBar;
}

namespace fw {

class TableViewController;

class SearchDisplay : public ns::Object, public ui::SearchBarDelegate {
public:
    ns::Ref<SearchDisplay> initWithSearchBar(const ns::Ref<ui::SearchBar>& searchBar, const ns::Ref<TableViewController>& contentsController);

    const ns::Ref<ui::SearchBar>& searchBar() const { return m_searchBar; }
    ns::Ref<TableViewController> searchContentsController() const { return m_contentsController.lock(); }
    const ns::Ref<TableViewController>& searchResultsViewController() const { return m_resultsController; }
    void setSearchResultsViewController(const ns::Ref<TableViewController>& controller);

    // Whether the user is searching (editing began, not cancelled).
    bool isActive() const { return m_active; }
    void setActive(bool active, bool animated);
    // Whether the results screen is shown over the list.
    bool isShowingResults() const { return m_showingResults; }

    // The contents screen comes or goes: the results screen shown over it comes or goes with it (so that,
    // coming back from a screen a result opened, the results screen deselects its row).
    void beginContentsAppearance(bool appearing, bool animated);
    void endContentsAppearance();

    void textDidChange(const ns::Ref<ui::SearchBar>& searchBar, const std::string& searchText) override;
    void searchBarTextDidBeginEditing(const ns::Ref<ui::SearchBar>& searchBar) override;
    void searchBarCancelButtonClicked(const ns::Ref<ui::SearchBar>& searchBar) override;
    void searchBarSearchButtonClicked(const ns::Ref<ui::SearchBar>& searchBar) override;

private:
    void showResults(bool show);

    ns::Ref<ui::SearchBar> m_searchBar;
    ns::Weak<TableViewController> m_contentsController;
    ns::Ref<TableViewController> m_resultsController;
    bool m_active = false;
    bool m_showingResults = false;
};

} // namespace fw
