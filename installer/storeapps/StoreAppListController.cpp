/*
 * Builds a store list screen from a text argument, sends one catalogue request and fills a table
 * of app rows from its result. The screen observes the request by key-value observation and is its
 * original delegate. It holds the request only weakly and detaches from it on the first observed
 * change or in the destructor, so no callback reaches a destroyed screen. initWithList creates the
 * table and indicator before it calls view(), which loads the view and so runs viewDidLoad, which
 * places them. Rows and the pushed free-download screen get this screen as their
 * DownloadWebViewOpener, and it forwards their calls to the web-disk helper it creates.
 */
#include "installer/storeapps/StoreAppListController.h"

#include "core/BaseViewController.h"
#include "downloads/screens/DownloadManagerWebDisk.h"
#include "foundation/Class.h"
#include "foundation/ThreadCheck.h"
#include "installer/storeapps/AppCellView.h"
#include "installer/storeapps/DownFreeViewController.h"
#include "models/AppUpdateInfo.h"
#include "store/RecommandRequestHandler.h"
#include "store/StoreServiceURLs.h"
#include "store/TopListRequestHandler.h"
#include "uikit/ActivityIndicatorView.h"
#include "uikit/Font.h"
#include "uikit/ImageView.h"
#include "uikit/Label.h"
#include "uikit/NavigationController.h"
#include "uikit/NavigationItem.h"
#include "uikit/TableView.h"

#include <charconv>

// Examples: "toplist:12" gives TopList with category 12; "recommand" gives category 0; "toplist:",
// "toplist:12x" and "toplist:-3" give nothing; "news:1" gives nothing because the kind is unknown.
std::optional<StoreAppListController::ListChoice> StoreAppListController::listChoiceOf(const std::string& argument)
{
    const std::size_t colon = argument.find(':');
    // Without a colon, substr(0, npos) takes the whole argument as the kind.
    const std::string kind = argument.substr(0, colon);
    ListChoice choice;
    if (kind == kTopListKind)
        choice.kind = ListKind::TopList;
    else if (kind == kRecommandKind)
        choice.kind = ListKind::Recommand;
    else
        return std::nullopt;
    if (colon == std::string::npos)
        return choice;
    // colon is known to be a real position here, so colon + 1 is at most the string's length.
    const std::string_view digits = std::string_view(argument).substr(colon + 1);
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), choice.category);
    // An empty category, a parse error, trailing characters or a negative value all reject the
    // argument.
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() || choice.category < 0)
        return std::nullopt;
    return choice;
}

ns::Class& StoreAppListController::listClass()
{
    // The function-local static registers the initialiser once, on first use, so a caller can
    // build the screen from a selector name and a string argument.
    static ns::Class& listed = ns::Class::of<StoreAppListController>().addInitialiser(
        "initWithListKind:", &StoreAppListController::initWithListKind);
    return listed;
}

StoreAppListController::~StoreAppListController()
{
    // Without this, the request could still call a destroyed observer or delegate.
    detachRequest();
}

ns::Ref<StoreAppListController> StoreAppListController::initWithListKind(const std::string& argument)
{
    const auto choice = listChoiceOf(argument);
    // An unreadable argument returns null before init runs, so no request is sent.
    return choice ? initWithList(*choice) : nullptr;
}

ns::Ref<StoreAppListController> StoreAppListController::initWithList(ListChoice choice)
{
    ns::checkMainThread();
    if (!init())
        return nullptr;
    m_choice = choice;
    const std::string title = choice.kind == ListKind::TopList ? kTopListTitle : kRecommandTitle;
    // White on the red bar, as every other screen's title.
    navigationItem()->setTitleView(BaseViewController::navigationTitleLabel(title, ui::Font::fontWithName("Arial-BoldMT", 20)));
    setTitle(title);

    // The table starts with an empty frame; viewDidLoad gives it the view's size.
    m_appTable = std::static_pointer_cast<ui::TableView>(
        ns::alloc<ui::TableView>()->initWithFrame(ui::Rect(), ui::TableViewStyle::Plain));
    m_appTable->setDataSource(self<ui::TableViewDataSource>());
    m_appTable->setDelegate(self<ui::TableViewDelegate>());
    m_appTable->rowHeight = AppCellView::kRowHeight;
    m_indicatorView = ns::alloc<ui::ActivityIndicatorView>()->initWithActivityIndicatorStyle(
        ui::ActivityIndicatorViewStyle::Gray);
    m_indicatorView->startAnimating();
    // The web-disk helper is given this screen as its host, and onShowDownloadWebView uses it
    // later.
    m_webDisk = ns::alloc<DownloadManagerWebDisk>()->initWithScreen(self<ui::ViewController>());

    // Loading the view here runs viewDidLoad, which adds the table and indicator before the
    // request can answer.
    view();
    sendRequest();
    return self<StoreAppListController>();
}

void StoreAppListController::viewDidLoad()
{
    ns::checkMainThread();
    CustomViewController::viewDidLoad();
    // Example: a 320×460 view puts the 30×30 indicator at x 145, y 165, centred across and 50
    // points above the middle.
    const ui::Size size = view()->bounds().size;
    m_appTable->setFrame(ui::Rect(0, 0, size.width, size.height));
    m_appTable->autoresizingMask = ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight;
    view()->addSubview(m_appTable);
    m_indicatorView->setFrame(ui::Rect(size.width / 2 - 15, size.height / 2 - 50 - 15, 30, 30));
    view()->addSubview(m_indicatorView);
}

void StoreAppListController::viewWillAppear(bool animated)
{
    ns::checkMainThread();
    CustomViewController::viewWillAppear(animated);
    // The table and indicator added in viewDidLoad would otherwise cover the bar's shadow.
    if (barShadow())
        view()->bringSubviewToFront(barShadow());
}

void StoreAppListController::reloadAllWhenEnterForeground()
{
    // Only redraws the records already held; no new request is sent.
    m_appTable->reloadData();
}

const char* StoreAppListController::resultKey() const
{
    // Adding and removing the observer must use the same key path; both use this function, and
    // m_choice is set only in init.
    return m_choice.kind == ListKind::TopList ? TopListRequestHandler::kResultKey : RecommandRequestHandler::kResultKey;
}

void StoreAppListController::sendRequest()
{
    ns::Ref<CatalogueRequestHandler> request;
    if (m_choice.kind == ListKind::TopList) {
        // Only the top list takes the category as tracCategory as well.
        auto topList = ns::alloc<TopListRequestHandler>()->initWithURL(topListServiceURL(m_choice.category, 0));
        if (topList)
            topList->tracCategory = m_choice.category;
        request = topList;
    } else {
        request = ns::alloc<RecommandRequestHandler>()->initWithURL(recommandServiceURL(m_choice.category));
    }
    // If the request could not be made, nothing is observed and no result arrives.
    if (!request)
        return;
    request->tracRankType = 1;
    request->setOriginalDelegate(self());
    request->addObserver(self(), resultKey(), ns::KeyValueObservingOptions::New, kContext);
    // The weak reference is stored before the start, so a result delivered during
    // startContentRequest can still be detached.
    m_request = request;
    request->startContentRequest();
}

void StoreAppListController::detachRequest()
{
    // A request that has already gone needs no unhooking.
    if (const auto request = m_request.lock()) {
        request->removeObserver(this, resultKey());
        request->setOriginalDelegate(nullptr);
    }
    m_request.reset();
}

void StoreAppListController::observeValueForKeyPath(const std::string& keyPath, const ns::Ref<ns::Object>&,
    const ns::Value& change, const std::string& context)
{
    // Changes under any other context are not this screen's.
    if (context != kContext)
        return;
    // Any change under this context ends the wait, so at most one result is handled.
    detachRequest();
    if (keyPath == resultKey())
        onGetList(change[ns::kKeyValueChangeNewKey]);
}

void StoreAppListController::onGetList(const ns::Value& result)
{
    ns::checkMainThread();
    m_indicatorView->stopAnimating();
    // The records sit under a different key for each list kind.
    const ns::Value& records = result[m_choice.kind == ListKind::TopList ? "resultArray" : "recommandArray"];
    // Clearing first means a result replaces the rows rather than adding to them.
    m_apps.clear();
    for (const ns::Value& element : records.asArray()) {
        // Elements that are not AppUpdateInfo records are skipped.
        if (auto record = element.asObject<AppUpdateInfo>())
            m_apps.push_back(std::move(record));
    }
    m_appTable->reloadData();
}

void StoreAppListController::onShowDownloadWebView(const ns::Ref<AppUpdateInfo>& item)
{
    ns::checkMainThread();
    m_webDisk->onShowDownloadWebView(item);
}

std::int64_t StoreAppListController::numberOfRowsInSection(const ns::Ref<ui::TableView>&, std::int64_t)
{
    return static_cast<std::int64_t>(m_apps.size());
}

double StoreAppListController::heightForRowAtIndexPath(const ns::Ref<ui::TableView>&, const ui::IndexPath&)
{
    return AppCellView::kRowHeight;
}

ns::Ref<ui::TableViewCell> StoreAppListController::cellForRowAtIndexPath(const ns::Ref<ui::TableView>& tableView, const ui::IndexPath& indexPath)
{
    // Out-of-range index paths get no cell.
    if (indexPath.row < 0 || indexPath.row >= static_cast<std::int64_t>(m_apps.size()))
        return nullptr;
    // A reused cell of another class fails the cast, and a new AppCellView is made instead.
    auto cell = std::dynamic_pointer_cast<AppCellView>(tableView->dequeueReusableCellWithIdentifier(AppCellView::kReuseIdentifier));
    if (cell) {
        cell->cleanCellData();
    } else {
        cell = std::static_pointer_cast<AppCellView>(
            ns::alloc<AppCellView>()->initWithStyle(ui::TableViewCellStyle::Default, AppCellView::kReuseIdentifier));
    }
    // The delegate is set on each use, so a reused cell always reports to this list.
    cell->setDelegate(self<DownloadWebViewOpener>());
    // Ranks count from 1.
    cell->setIndex(static_cast<int>(indexPath.row) + 1);
    cell->loadAppInfo(m_apps[static_cast<std::size_t>(indexPath.row)]);
    cell->startIconDownload();
    return cell;
}

void StoreAppListController::didSelectRowAtIndexPath(const ns::Ref<ui::TableView>& tableView, const ui::IndexPath& indexPath)
{
    ns::checkMainThread();
    // The highlight is cleared even when the row turns out to be out of range.
    tableView->deselectRowAtIndexPath(indexPath, true);
    if (indexPath.row < 0 || indexPath.row >= static_cast<std::int64_t>(m_apps.size()))
        return;
    // Initialising the free-download screen already sends its request, even if it is then dropped
    // because there is no navigation controller.
    auto screen = ns::alloc<DownFreeViewController>()->initWithAppDetailInfo(m_apps[static_cast<std::size_t>(indexPath.row)]);
    const auto navigation = navigationController();
    if (!screen || !navigation)
        return;
    // Web-disk rows of the pushed screen come back to this list, which opens them through its
    // helper.
    screen->setDelegate(self<DownloadWebViewOpener>());
    navigation->pushViewController(screen, true);
}
