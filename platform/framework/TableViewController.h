#pragma once
// The framework's list screen: a table fed by a data source whose model this controller loads and
// watches. Setting the data source sets the model (the data source's model()); after each finished load
// the data source rebuilds its rows (tableViewDidLoadModel) and the table reloads, unless the load only
// added rows after the ones the table shows (rowsKeptByLastLoad): then those rows are inserted.
//
// Status views, asked from the data source: while the model loads and there are no rows to show, an
// ActivityLabel with titleForLoading(reloading: the model was loaded before); when a load left no rows,
// an ErrorView with titleForEmpty, subtitleForEmpty and imageForEmpty; after a failed load that left no
// rows, an ErrorView with titleForError, subtitleForError and imageForError. Rows that are there stay
// shown whatever the last load did. A status view with no text and no image is not shown. Status views
// and tableOverlayView lie over the table at rectForOverlayView(); the empty and error views take the
// table's background colour, so that they hide what they cover (a header or footer of the table).
//
// The table delegate is made by createDelegate() (a TableViewVarHeightDelegate when variableHeightRows,
// else a TableViewDelegate) and kept here. A tapped row's object reaches didSelectObject() after the
// delegate opened its URL (when shouldOpenURL allows it).
//
// Search: setting searchViewController installs a SearchDisplay with a new search bar (searchBar(), for
// the screen to place); at every change of the bar's text the results controller's data source gets
// search(text), and the results table is shown over this list while text is present. The controller
// answers the search bar's calls by handing them to its search display, so a screen that makes itself
// the bar's delegate keeps the display working; an override of one of those calls runs this class's
// version too when the display should still hear it.
//
// The banner slot: bannerView is laid over the table at rectForBannerView() (a bottom strip of
// kBannerViewHeight by default). Main thread only.

#include "framework/ModelViewController.h"
#include "uikit/Geometry.h"
#include "uikit/SearchBarDelegate.h"
#include "uikit/TableView.h"

#include <optional>
#include <string>

namespace ui {
class SearchBar;
class View;
}

namespace fw {

class SearchDisplay;
class TableViewDataSource;
class TableViewDelegate;

class TableViewController : public ModelViewController, public ui::SearchBarDelegate {
public:
    static constexpr double kBannerViewHeight = 22;

    ~TableViewController() override;

    // Makes the controller for a table of the style.
    virtual ns::Ref<TableViewController> initWithStyle(ui::TableViewStyle style);

    // The style the table is made with (set before the view loads).
    ui::TableViewStyle tableViewStyle = ui::TableViewStyle::Plain;
    // Whether rows are as tall as their cell classes say (decides the delegate createDelegate makes).
    bool variableHeightRows = false;
    // Whether viewWillAppear deselects the selected row.
    bool clearsSelectionOnViewWillAppear = true;

    // The table, made on first use (filling the view).
    ns::Ref<ui::TableView> tableView();
    void setTableView(const ns::Ref<ui::TableView>& tableView);

    const ns::Ref<TableViewDataSource>& dataSource() const { return m_dataSource; }
    // Installs the data source (retained here; the table holds it weakly) and makes its model this
    // controller's model.
    virtual void setDataSource(const ns::Ref<TableViewDataSource>& dataSource);

    // The table delegate this controller made and keeps.
    const ns::Ref<TableViewDelegate>& tableDelegate() const { return m_tableDelegate; }
    virtual ns::Ref<TableViewDelegate> createDelegate();

    // Views over the table.
    const ns::Ref<ui::View>& tableOverlayView() const { return m_tableOverlayView; }
    void setTableOverlayView(const ns::Ref<ui::View>& view, bool animated);
    const ns::Ref<ui::View>& loadingView() const { return m_loadingView; }
    void setLoadingView(const ns::Ref<ui::View>& view);
    const ns::Ref<ui::View>& errorView() const { return m_errorView; }
    void setErrorView(const ns::Ref<ui::View>& view);
    const ns::Ref<ui::View>& emptyView() const { return m_emptyView; }
    void setEmptyView(const ns::Ref<ui::View>& view);
    // Where the overlay and status views lie: the table's frame.
    virtual ui::Rect rectForOverlayView();

    // The banner slot.
    const ns::Ref<ui::View>& bannerView() const { return m_bannerView; }
    void setBannerView(const ns::Ref<ui::View>& view, bool animated);
    virtual ui::Rect rectForBannerView();

    // Row selection, after the delegate opened the row's URL.
    virtual void didSelectObject(const ns::Ref<ns::Object>& object, const ui::IndexPath& indexPath);
    // Whether a row's URL may be opened (yes by default).
    virtual bool shouldOpenURL(const std::string& url);
    // The user began or ended dragging the table.
    virtual void didBeginDragging() {}
    virtual void didEndDragging() {}

    // Search.
    const ns::Ref<TableViewController>& searchViewController() const { return m_searchViewController; }
    void setSearchViewController(const ns::Ref<TableViewController>& controller);
    const ns::Ref<SearchDisplay>& searchDisplay() const { return m_searchDisplay; }
    ns::Ref<ui::SearchBar> searchBar() const;

    // The search bar's calls, handed to the search display.
    void searchBarTextDidBeginEditing(const ns::Ref<ui::SearchBar>& searchBar) override;
    void textDidChange(const ns::Ref<ui::SearchBar>& searchBar, const std::string& searchText) override;
    void searchBarSearchButtonClicked(const ns::Ref<ui::SearchBar>& searchBar) override;
    void searchBarCancelButtonClicked(const ns::Ref<ui::SearchBar>& searchBar) override;

    // The controller's life and the model's states.
    void loadView() override;
    void viewDidUnload() override;
    // The appearance calls reach the search results shown over the list too.
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void showLoading(bool show) override;
    void showModel(bool show) override;
    void showEmpty(bool show) override;
    void showError(bool show) override;
    void didLoadModel(bool firstTime) override;
    bool canShowModel() override;
    // A "load more" row (the last of its section) stops its spinner when the load ends, whatever the outcome.
    void modelDidFinishLoad(const ns::Ref<Model>& model) override;
    void didFailLoadWithError(const ns::Ref<Model>& model, const std::string& error) override;
    void modelDidCancelLoad(const ns::Ref<Model>& model) override;

protected:
    ns::Ref<Model> createModel() override;

private:
    void placeOverlay();
    void makeDelegate();
    void stopMoreButtons();
    // Inserts the rows the last load added after the kept ones; false when the table must reload.
    bool insertAddedRows(const ns::Ref<ui::TableView>& table);

    ns::Ref<ui::TableView> m_tableView;
    ns::Ref<TableViewDataSource> m_dataSource;
    // What the data source said its last load kept, until the rows are shown.
    std::optional<std::int64_t> m_rowsKeptByLoad;
    ns::Ref<TableViewDelegate> m_tableDelegate;
    ns::Ref<ui::View> m_tableOverlayView;
    ns::Ref<ui::View> m_loadingView;
    ns::Ref<ui::View> m_errorView;
    ns::Ref<ui::View> m_emptyView;
    ns::Ref<ui::View> m_overlayContainer;
    ns::Ref<ui::View> m_bannerView;
    ns::Ref<TableViewController> m_searchViewController;
    ns::Ref<SearchDisplay> m_searchDisplay;
};

} // namespace fw
