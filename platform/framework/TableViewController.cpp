/*
 * Runs a model-driven table screen. It creates the table when first needed, attaches the data
 * source and a delegate, and keeps the loading, empty, error and custom overlay views in one
 * container above the table. The state hooks showLoading, showModel, showEmpty and showError build
 * those views from the data source's texts. After a load, showModel inserts only the appended rows
 * when the data source reports how many rows it kept. The end, failure or cancel of a load stops
 * any spinning load-more row, and a search display, when one is set, gets the search bar events.
 */
#include "framework/TableViewController.h"

#include "framework/ActivityLabel.h"
#include "framework/ErrorView.h"
#include "framework/Model.h"
#include "framework/ScreenBounds.h"
#include "framework/SearchDisplay.h"
#include "framework/StyleSheet.h"
#include "framework/TableMoreButton.h"
#include "framework/TableMoreButtonCell.h"
#include "framework/TableViewDataSource.h"
#include "framework/TableViewDelegate.h"
#include "framework/TableViewVarHeightDelegate.h"
#include "uikit/SearchBar.h"
#include "uikit/TableViewCell.h"

#include <utility>
#include <vector>

namespace fw {

namespace {

// An ErrorView for the texts, or null when there is nothing to show. It takes the table's background, so
// that what the table still shows (a header, a footer) does not show through its texts.
ns::Ref<ui::View> statusView(const ui::TableView& table, const ui::Rect& frame, const std::string& title,
    const std::string& subtitle, const ns::Ref<ui::Image>& image)
{
    // With no title, subtitle or image the caller gets null, which clears the status view instead
    // of showing an empty one.
    if (title.empty() && subtitle.empty() && !image)
        return nullptr;
    auto view = ns::alloc<ErrorView>();
    view->initWithFrame(frame);
    view->setBackgroundColor(table.backgroundColor());
    view->setTitle(title);
    view->setSubtitle(subtitle);
    view->setImage(image);
    return view;
}

} // namespace

TableViewController::~TableViewController() = default;

ns::Ref<TableViewController> TableViewController::initWithStyle(ui::TableViewStyle style)
{
    // Stored before init(), so a table created during or after init() takes this style.
    tableViewStyle = style;
    if (!init())
        return nullptr;
    return self<TableViewController>();
}

ns::Ref<ui::TableView> TableViewController::tableView()
{
    if (!m_tableView) {
        // A table made before the view loads is sized to the screen; loadView later gives it the
        // view's bounds.
        auto frame = isViewLoaded() ? view()->bounds() : screenBounds();
        m_tableView = ns::alloc<ui::TableView>()->initWithFrame(frame, tableViewStyle);
        m_tableView->autoresizingMask = ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight;
        // While the model state is not shown, the table gets no data source and stays empty until
        // showModel(true).
        if (isShowingModel())
            m_tableView->setDataSource(m_dataSource);
        makeDelegate();
        if (isViewLoaded())
            view()->addSubview(m_tableView);
    }
    return m_tableView;
}

void TableViewController::setTableView(const ns::Ref<ui::TableView>& tableView)
{
    if (tableView == m_tableView)
        return;
    // The old table is cut off from this controller before it is released, so it no longer calls
    // back into it.
    if (m_tableView) {
        m_tableView->setDelegate(nullptr);
        m_tableView->setDataSource(nullptr);
        m_tableView->removeFromSuperview();
    }
    m_tableDelegate = nullptr;
    m_tableView = tableView;
    if (!m_tableView)
        return;
    if (isShowingModel())
        m_tableView->setDataSource(m_dataSource);
    makeDelegate();
    // A table that already has a superview is left where the caller put it.
    if (isViewLoaded() && !m_tableView->superview())
        view()->addSubview(m_tableView);
}

void TableViewController::makeDelegate()
{
    // The old delegate goes first: a delegate takes back what it added to the table when it ends.
    if (m_tableView)
        m_tableView->setDelegate(nullptr);
    m_tableDelegate = nullptr;
    // The delegate class depends on variableHeightRows at this moment; a later change of the flag
    // takes effect only on the next call.
    m_tableDelegate = createDelegate();
    if (m_tableView)
        m_tableView->setDelegate(m_tableDelegate);
}

void TableViewController::setDataSource(const ns::Ref<TableViewDataSource>& dataSource)
{
    if (dataSource == m_dataSource)
        return;
    m_dataSource = dataSource;
    // The state is worked out afresh for the new data source: what the old one showed goes first.
    setLoadingView(nullptr);
    setEmptyView(nullptr);
    setErrorView(nullptr);
    // The table forgets the old data source at once; showModel attaches the new one when the state
    // allows it.
    if (m_tableView)
        m_tableView->setDataSource(nullptr);
    // The model comes from the data source, just as createModel prefers the data source's model.
    setModel(m_dataSource ? m_dataSource->model() : nullptr);
    // A delegate may watch the model (pull-to-refresh): a new one for the new model.
    if (m_tableView)
        makeDelegate();
    invalidateView();
    if (isViewLoaded())
        updateView();
}

ns::Ref<Model> TableViewController::createModel()
{
    if (m_dataSource) {
        if (auto model = m_dataSource->model())
            return model;
    }
    return ModelViewController::createModel();
}

ns::Ref<TableViewDelegate> TableViewController::createDelegate()
{
    auto controller = self<TableViewController>();
    if (variableHeightRows)
        return ns::alloc<TableViewVarHeightDelegate>()->initWithController(controller);
    return ns::alloc<TableViewDelegate>()->initWithController(controller);
}

void TableViewController::loadView()
{
    ModelViewController::loadView();
    auto table = tableView();
    // A table made earlier with screen bounds is fitted to the newly loaded view.
    table->setFrame(view()->bounds());
    if (!table->superview())
        view()->addSubview(table);
    // Placed after the table joins the view, so the overlay container can go right above it.
    placeOverlay();
    if (m_bannerView) {
        // The banner is added last, above both the table and the overlay container.
        m_bannerView->setFrame(rectForBannerView());
        view()->addSubview(m_bannerView);
    }
}

void TableViewController::viewDidUnload()
{
    ModelViewController::viewDidUnload();
    if (m_tableView) {
        m_tableView->setDelegate(nullptr);
        m_tableView->setDataSource(nullptr);
    }
    m_tableDelegate = nullptr;
    // The table and the overlay container are released, and the next tableView() call builds a new
    // table. The status views stay held, and loadView places them again.
    m_tableView = nullptr;
    m_overlayContainer = nullptr;
}

void TableViewController::viewWillAppear(bool animated)
{
    ModelViewController::viewWillAppear(animated);
    if (clearsSelectionOnViewWillAppear && m_tableView) {
        if (auto selected = m_tableView->indexPathForSelectedRow())
            m_tableView->deselectRowAtIndexPath(*selected, animated);
    }
    if (m_searchDisplay)
        m_searchDisplay->beginContentsAppearance(true, animated);
}

void TableViewController::viewDidAppear(bool animated)
{
    ModelViewController::viewDidAppear(animated);
    if (m_searchDisplay)
        m_searchDisplay->endContentsAppearance();
}

void TableViewController::viewWillDisappear(bool animated)
{
    ModelViewController::viewWillDisappear(animated);
    if (m_searchDisplay)
        m_searchDisplay->beginContentsAppearance(false, animated);
}

void TableViewController::viewDidDisappear(bool animated)
{
    ModelViewController::viewDidDisappear(animated);
    if (m_searchDisplay)
        m_searchDisplay->endContentsAppearance();
}

// Status views and the overlay share one container over the table, made while one of them is set.
void TableViewController::placeOverlay()
{
    std::vector<ns::Ref<ui::View>> shown;
    // The views are collected in this fixed order, custom overlay first and loading view last, and
    // are added back to the container in that order.
    for (const auto* view : { &m_tableOverlayView, &m_emptyView, &m_errorView, &m_loadingView }) {
        if (*view)
            shown.push_back(*view);
    }
    if (shown.empty()) {
        // With no view to show, the container leaves the view and is released; a later setter call
        // makes a fresh one.
        if (m_overlayContainer)
            m_overlayContainer->removeFromSuperview();
        m_overlayContainer = nullptr;
        return;
    }
    if (!m_overlayContainer) {
        m_overlayContainer = ns::alloc<ui::View>();
        // Its frame is the table's frame, which creates the table if it does not exist yet.
        m_overlayContainer->initWithFrame(rectForOverlayView());
        m_overlayContainer->autoresizingMask = ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight;
        m_overlayContainer->opaque = false;
    }
    m_overlayContainer->setFrame(rectForOverlayView());
    // Iterates over a copy, since removing a subview changes the container's list; only views that
    // are no longer set are dropped.
    for (const auto& old : std::vector<ns::Ref<ui::View>>(m_overlayContainer->subviews())) {
        if (std::find(shown.begin(), shown.end(), old) == shown.end())
            old->removeFromSuperview();
    }
    for (const auto& view : shown) {
        view->setFrame(m_overlayContainer->bounds());
        view->autoresizingMask = ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight;
        m_overlayContainer->addSubview(view);
    }
    // The container goes right above the table when the table is a direct subview, else on top of
    // the view. Before the view loads nothing is added, and loadView places it later.
    if (isViewLoaded() && m_tableView && m_tableView->superview() == view())
        view()->insertSubviewAboveSubview(m_overlayContainer, m_tableView);
    else if (isViewLoaded())
        view()->addSubview(m_overlayContainer);
}

void TableViewController::setTableOverlayView(const ns::Ref<ui::View>& overlay, bool)
{
    // The previous view leaves only when it is replaced; passing the same view again keeps it, and
    // placeOverlay lays it out anew.
    if (m_tableOverlayView && m_tableOverlayView != overlay)
        m_tableOverlayView->removeFromSuperview();
    m_tableOverlayView = overlay;
    placeOverlay();
}

void TableViewController::setLoadingView(const ns::Ref<ui::View>& view)
{
    if (m_loadingView && m_loadingView != view)
        m_loadingView->removeFromSuperview();
    m_loadingView = view;
    placeOverlay();
}

void TableViewController::setErrorView(const ns::Ref<ui::View>& view)
{
    if (m_errorView && m_errorView != view)
        m_errorView->removeFromSuperview();
    m_errorView = view;
    placeOverlay();
}

void TableViewController::setEmptyView(const ns::Ref<ui::View>& view)
{
    if (m_emptyView && m_emptyView != view)
        m_emptyView->removeFromSuperview();
    m_emptyView = view;
    placeOverlay();
}

ui::Rect TableViewController::rectForOverlayView()
{
    // Calls tableView(), so asking for this rect creates the table when needed.
    return tableView()->frame();
}

void TableViewController::setBannerView(const ns::Ref<ui::View>& banner, bool)
{
    if (m_bannerView == banner)
        return;
    if (m_bannerView)
        m_bannerView->removeFromSuperview();
    m_bannerView = banner;
    if (m_bannerView && isViewLoaded()) {
        m_bannerView->setFrame(rectForBannerView());
        view()->addSubview(m_bannerView);
    }
}

ui::Rect TableViewController::rectForBannerView()
{
    auto styleSheet = StyleSheet::globalStyleSheet();
    // The banner sits at the bottom of the table's frame. For example, a table spanning 0 to 480
    // with a 50-point banner puts the banner at y 430.
    double height = styleSheet ? styleSheet->tableBannerViewHeight() : kBannerViewHeight;
    auto frame = tableView()->frame();
    return ui::Rect(frame.x(), frame.maxY() - height, frame.width(), height);
}

void TableViewController::didSelectObject(const ns::Ref<ns::Object>&, const ui::IndexPath&)
{
}

bool TableViewController::shouldOpenURL(const std::string&)
{
    // Every URL may be opened unless an override answers otherwise.
    return true;
}

void TableViewController::setSearchViewController(const ns::Ref<TableViewController>& controller)
{
    m_searchViewController = controller;
    // A null controller drops the search display, and with it the search bar.
    if (!controller) {
        m_searchDisplay = nullptr;
        return;
    }
    auto bar = ns::alloc<ui::SearchBar>();
    // Each call builds a new 44-point bar as wide as the view, or as wide as the screen before the
    // view loads.
    bar->initWithFrame(ui::Rect(0, 0, isViewLoaded() ? view()->bounds().width() : screenBounds().width(), 44));
    bar->autoresizingMask = ui::Autoresizing::FlexibleWidth;
    m_searchDisplay = ns::alloc<SearchDisplay>()->initWithSearchBar(bar, self<TableViewController>());
    m_searchDisplay->setSearchResultsViewController(controller);
}

ns::Ref<ui::SearchBar> TableViewController::searchBar() const
{
    return m_searchDisplay ? m_searchDisplay->searchBar() : nullptr;
}

void TableViewController::searchBarTextDidBeginEditing(const ns::Ref<ui::SearchBar>& searchBar)
{
    // Search bar events go only to the search display; without one they are ignored.
    if (m_searchDisplay)
        m_searchDisplay->searchBarTextDidBeginEditing(searchBar);
}

void TableViewController::textDidChange(const ns::Ref<ui::SearchBar>& searchBar, const std::string& searchText)
{
    if (m_searchDisplay)
        m_searchDisplay->textDidChange(searchBar, searchText);
}

void TableViewController::searchBarSearchButtonClicked(const ns::Ref<ui::SearchBar>& searchBar)
{
    if (m_searchDisplay)
        m_searchDisplay->searchBarSearchButtonClicked(searchBar);
}

void TableViewController::searchBarCancelButtonClicked(const ns::Ref<ui::SearchBar>& searchBar)
{
    if (m_searchDisplay)
        m_searchDisplay->searchBarCancelButtonClicked(searchBar);
}

void TableViewController::showLoading(bool show)
{
    // There is no loading view while hiding, or when there is no data source.
    if (!show || !m_dataSource) {
        setLoadingView(nullptr);
        return;
    }
    // The title may differ by whether the model is already loaded; an empty title means no loading
    // view is shown.
    auto title = m_dataSource->titleForLoading(model()->isLoaded());
    if (title.empty()) {
        setLoadingView(nullptr);
        return;
    }
    auto label = ns::alloc<ActivityLabel>()->initWithFrame(rectForOverlayView(), ActivityLabel::Style::Gray, title);
    setLoadingView(label);
}

void TableViewController::showModel(bool show)
{
    auto table = tableView();
    // When showing, the appended rows are inserted if insertAddedRows allows it. Otherwise the
    // data source is attached (or removed, when hiding) and the whole table is reloaded.
    if (show && insertAddedRows(table))
        return;
    table->setDataSource(show ? m_dataSource : nullptr);
    table->reloadData();
}

bool TableViewController::insertAddedRows(const ns::Ref<ui::TableView>& table)
{
    // The hint is taken out first, so it serves at most one showing, whatever the outcome.
    const auto kept = std::exchange(m_rowsKeptByLoad, std::nullopt);
    // Inserting is correct only while the table still shows this data source in one section
    // holding exactly the kept number of rows.
    if (!kept || !m_dataSource || table->dataSource() != m_dataSource || table->numberOfSections() != 1
        || table->numberOfRowsInSection(0) != *kept)
        return false;
    const std::int64_t rows = m_dataSource->numberOfRowsInSection(table, 0);
    // No growth means a full reload. For example, 20 rows kept and 30 rows now gives index paths
    // for rows 20 to 29, inserted without animation.
    if (rows <= *kept)
        return false;
    std::vector<ui::IndexPath> added;
    added.reserve(std::size_t(rows - *kept));
    for (std::int64_t row = *kept; row < rows; ++row)
        added.push_back(ui::IndexPath::indexPathForRow(row, 0));
    table->insertRowsAtIndexPaths(added, ui::TableViewRowAnimation::None);
    return true;
}

void TableViewController::showEmpty(bool show)
{
    if (!show || !m_dataSource) {
        setEmptyView(nullptr);
        return;
    }
    // When every text is empty and there is no image, the view is null, so no empty view is shown.
    setEmptyView(statusView(*tableView(), rectForOverlayView(), m_dataSource->titleForEmpty(), m_dataSource->subtitleForEmpty(),
        m_dataSource->imageForEmpty()));
}

void TableViewController::showError(bool show)
{
    if (!show || !m_dataSource) {
        setErrorView(nullptr);
        return;
    }
    auto error = modelError().value_or(std::string());
    setErrorView(statusView(*tableView(), rectForOverlayView(), m_dataSource->titleForError(error),
        m_dataSource->subtitleForError(error), m_dataSource->imageForError(error)));
}

void TableViewController::didLoadModel(bool firstTime)
{
    ModelViewController::didLoadModel(firstTime);
    // The rows are rebuilt before the state is worked out again, which shows them.
    m_rowsKeptByLoad.reset();
    if (!m_dataSource)
        return;
    // The data source is told of the load first, and only then asked how many of the old rows the
    // load kept.
    m_dataSource->tableViewDidLoadModel(tableView());
    m_rowsKeptByLoad = m_dataSource->rowsKeptByLastLoad();
}

bool TableViewController::canShowModel()
{
    // Answers true when any section has at least one row; with no data source or zero sections it
    // answers false.
    if (!m_dataSource)
        return false;
    auto table = tableView();
    auto sections = m_dataSource->numberOfSectionsInTableView(table);
    for (std::int64_t section = 0; section < sections; ++section) {
        if (m_dataSource->numberOfRowsInSection(table, section) > 0)
            return true;
    }
    return false;
}

void TableViewController::stopMoreButtons()
{
    if (!m_dataSource || !m_tableView)
        return;
    // A "load more" row stands last in its section, so only the last rows are looked at: a long list costs
    // no more than a short one.
    auto sections = m_dataSource->numberOfSectionsInTableView(m_tableView);
    for (std::int64_t section = 0; section < sections; ++section) {
        auto rows = m_dataSource->numberOfRowsInSection(m_tableView, section);
        if (rows <= 0)
            continue;
        auto indexPath = ui::IndexPath::indexPathForRow(rows - 1, section);
        auto more = std::dynamic_pointer_cast<TableMoreButton>(m_dataSource->objectForRowAtIndexPath(m_tableView, indexPath));
        if (!more || !more->isLoading)
            continue;
        more->isLoading = false;
        // The cell is updated only when the table hands one back for that row.
        if (auto cell = std::dynamic_pointer_cast<TableMoreButtonCell>(m_tableView->cellForRowAtIndexPath(indexPath)))
            cell->setAnimating(false);
    }
}

void TableViewController::modelDidFinishLoad(const ns::Ref<Model>& model)
{
    // Load-more rows are stopped before the base class reacts to the end of the load; failure and
    // cancel do the same.
    stopMoreButtons();
    ModelViewController::modelDidFinishLoad(model);
    // The hint holds only for the showing of that load.
    m_rowsKeptByLoad.reset();
}

void TableViewController::didFailLoadWithError(const ns::Ref<Model>& model, const std::string& error)
{
    stopMoreButtons();
    ModelViewController::didFailLoadWithError(model, error);
}

void TableViewController::modelDidCancelLoad(const ns::Ref<Model>& model)
{
    stopMoreButtons();
    ModelViewController::modelDidCancelLoad(model);
}

} // namespace fw
