/*
 * Lays a results table over a searched list while the search bar holds text. Each text change runs
 * the results data source's search and then shows or hides the results view. showResults alone
 * adds or removes that view and wraps the change in appearance calls. The contents controller is
 * held weakly, so once it is gone, results can still be hidden but not shown.
 */
#include "framework/SearchDisplay.h"

#include "framework/TableViewController.h"
#include "framework/TableViewDataSource.h"
#include "uikit/SearchBar.h"

#include <algorithm>

namespace fw {

ns::Ref<SearchDisplay> SearchDisplay::initWithSearchBar(const ns::Ref<ui::SearchBar>& searchBar, const ns::Ref<TableViewController>& contentsController)
{
    m_searchBar = searchBar;
    m_contentsController = contentsController;
    if (m_searchBar)
        m_searchBar->setDelegate(self<SearchDisplay>());
    return self<SearchDisplay>();
}

void SearchDisplay::setSearchResultsViewController(const ns::Ref<TableViewController>& controller)
{
    if (controller == m_resultsController)
        return;
    // The old results view is taken away, with its disappearance calls, before another controller
    // replaces it.
    if (m_showingResults)
        showResults(false);
    m_resultsController = controller;
}

void SearchDisplay::setActive(bool active, bool)
{
    if (active == m_active)
        return;
    m_active = active;
    // Turning inactive also hides the results.
    if (!active)
        showResults(false);
}

void SearchDisplay::beginContentsAppearance(bool appearing, bool animated)
{
    if (m_showingResults && m_resultsController)
        m_resultsController->beginAppearanceTransition(appearing, animated);
}

void SearchDisplay::endContentsAppearance()
{
    if (m_showingResults && m_resultsController)
        m_resultsController->endAppearanceTransition();
}

void SearchDisplay::textDidChange(const ns::Ref<ui::SearchBar>&, const std::string& searchText)
{
    if (m_resultsController) {
        if (auto dataSource = m_resultsController->dataSource())
            dataSource->search(searchText);
    }
    showResults(!searchText.empty());
}

void SearchDisplay::searchBarTextDidBeginEditing(const ns::Ref<ui::SearchBar>&)
{
    setActive(true, true);
}

void SearchDisplay::searchBarCancelButtonClicked(const ns::Ref<ui::SearchBar>&)
{
    if (m_searchBar) {
        m_searchBar->setText("");
        m_searchBar->resignFirstResponder();
    }
    // setActive hides the results only when the display was active, so they are hidden here again
    // for a cancel that comes while inactive.
    setActive(false, true);
    showResults(false);
}

void SearchDisplay::searchBarSearchButtonClicked(const ns::Ref<ui::SearchBar>&)
{
    // The search button only ends editing; the results stay shown.
    if (m_searchBar)
        m_searchBar->resignFirstResponder();
}

void SearchDisplay::showResults(bool show)
{
    auto contents = m_contentsController.lock();
    // Nothing happens when the results are already in that state, when there is no results
    // controller, or when showing after the contents screen is gone.
    if (show == m_showingResults || !m_resultsController || (show && !contents))
        return;
    m_showingResults = show;
    auto results = m_resultsController;
    if (!show) {
        results->beginAppearanceTransition(false, false);
        results->view()->removeFromSuperview();
        results->endAppearanceTransition();
        return;
    }
    auto container = contents->view();
    auto frame = contents->tableView()->frame();
    // Below the bar when the bar lies in the same view, so that the user keeps typing over the results.
    if (m_searchBar && m_searchBar->superview() == container) {
        // With the table at y 0 and 460 high and the bar ending at 44, the results sit at y 44 and
        // are 416 high; the height never goes below zero.
        double top = std::max(frame.y(), m_searchBar->frame().maxY());
        frame = ui::Rect(frame.x(), top, frame.width(), std::max(0.0, frame.maxY() - top));
    }
    auto resultsView = results->view();
    resultsView->setFrame(frame);
    results->beginAppearanceTransition(true, false);
    container->addSubview(resultsView);
    // The bar is raised above the newly added results view so that it stays usable.
    if (m_searchBar && m_searchBar->superview() == container)
        container->bringSubviewToFront(m_searchBar);
    results->endAppearanceTransition();
}

} // namespace fw
