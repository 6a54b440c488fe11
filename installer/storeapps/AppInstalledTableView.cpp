/*
 * Shows the manager's installed apps that have no update as one plain section, acting as its own
 * data source and delegate. m_installedArray is a copy taken at each refreshTable, and every
 * count, header and cell reads that copy rather than the manager's live list. Notices can arrive
 * on any thread, so they only adjust m_canUnInstall or queue work, and all reloads happen on the
 * main run loop. m_expandedRow, m_lastExpandRow and the weak m_appInfo are set on a tap, used to
 * uninstall, and reset once the uninstall is done.
 */
#include "installer/storeapps/AppInstalledTableView.h"

#include "downloads/InstallationManager.h"
#include "downloads/screens/DownloadRowViews.h"
#include "foundation/Format.h"
#include "foundation/NotificationCenter.h"
#include "foundation/ObserveNotification.h"
#include "foundation/RunLoop.h"
#include "foundation/ThreadCheck.h"
#include "installer/storeapps/AppInstalledCell.h"
#include "models/AppUpdateInfo.h"
#include "models/Notices.h"
#include "uikit/Image.h"
#include "uikit/ImageView.h"
#include "uikit/Label.h"

AppInstalledTableView::~AppInstalledTableView()
{
    // Drops every registration this list holds with the default center before it is freed.
    ns::NotificationCenter::defaultCenter().removeObserver(this);
}

ns::Ref<ui::View> AppInstalledTableView::initWithFrame(const ui::Rect& frame)
{
    ns::checkMainThread();
    if (!ui::TableView::initWithFrame(frame, ui::TableViewStyle::Plain))
        return nullptr;
    const auto me = self<AppInstalledTableView>();
    setDataSource(me);
    setDelegate(me);
    // A null notice allows uninstalling and queues the first load, so the rows appear on the next
    // turn of the main run loop, not during init.
    getInstalledAppInfo(nullptr);
    // The lambda adapts the notice to getInstalledAppInfo, which takes a pointer so that null can
    // mean creation.
    ns::observeNotification(me, notice::kInstalledAppListFinished,
        [](AppInstalledTableView& list, const ns::Notification& notification) { list.getInstalledAppInfo(&notification); });
    ns::observeNotification(me, notice::kAppUnInstallFinished, &AppInstalledTableView::appUnInstallFinish);
    return me;
}

void AppInstalledTableView::refreshTable()
{
    ns::checkMainThread();
    m_installedArray = InstallationManager::getInstance().installedArray();
    reloadData();
}

void AppInstalledTableView::refreshTableOnMain()
{
    // The list is held weakly, so a list freed before the post runs is neither kept alive nor
    // reloaded.
    ns::RunLoop::main()->post([weak = ns::Weak<AppInstalledTableView>(self<AppInstalledTableView>())] {
        if (const auto list = weak.lock())
            list->refreshTable();
    });
}

void AppInstalledTableView::getInstalledAppInfo(const ns::Notification* notification)
{
    if (!notification) {
        m_canUnInstall = true;
    } else if (const ns::Value& object = notification->object(); object.isNumber()) {
        const std::int64_t value = object.integerValue();
        if (value == 0 || value == 1)
            m_canUnInstall = value == 1;
    }
    refreshTableOnMain();
}

void AppInstalledTableView::appUnInstallFinish(const ns::Notification& notification)
{
    const ns::Value& object = notification.object();
    // Only a numeric false continues; a true value or a non-number ends the handler here.
    if (!object.isNumber() || object.boolValue())
        return;
    // The chosen app is the main thread's; the manager's lists change under their own lock.
    ns::RunLoop::main()->post([weak = ns::Weak<AppInstalledTableView>(self<AppInstalledTableView>())] {
        const auto list = weak.lock();
        // The chosen app is weak: with nothing chosen, or the app already freed, nothing is
        // uninstalled and nothing is reset.
        const auto app = list ? list->m_appInfo.lock() : nullptr;
        if (!app)
            return;
        InstallationManager::getInstance().uninstallApp(app);
        // The choice and both row indexes are cleared before the reload, because after the removal
        // the rows shift and an old index would expand the wrong app.
        list->m_appInfo.reset();
        list->m_expandedRow = -1;
        list->m_lastExpandRow = -1;
        list->refreshTable();
    });
}

std::int64_t AppInstalledTableView::numberOfRowsInSection(const ns::Ref<ui::TableView>&, std::int64_t)
{
    return static_cast<std::int64_t>(m_installedArray.size());
}

double AppInstalledTableView::heightForRowAtIndexPath(const ns::Ref<ui::TableView>&, const ui::IndexPath& indexPath)
{
    // Only the one expanded row gets the taller height; -1 means no row is expanded.
    return m_expandedRow != -1 && indexPath.row == m_expandedRow ? kExpandedRowHeight : kRowHeight;
}

double AppInstalledTableView::heightForHeaderInSection(const ns::Ref<ui::TableView>&, std::int64_t)
{
    // A zero height with no apps matches viewForHeaderInSection, which returns null in that case.
    return m_installedArray.empty() ? 0 : kHeaderHeight;
}

ns::Ref<ui::View> AppInstalledTableView::viewForHeaderInSection(const ns::Ref<ui::TableView>&, std::int64_t)
{
    if (m_installedArray.empty())
        return nullptr;
    const double width = bounds().size.width;
    auto header = makeDownloadDecoration(ui::Rect(0, 0, width, kHeaderHeight), ui::Image::imageNamed(kHeaderImage));
    auto label = makeDownloadLabel(ui::Rect(0, 2, width, kHeaderHeight), "Arial-BoldMT", 15, ui::Color::fromRGB255(40, 105, 0));
    // The count comes from the last copy: for 3 apps the header reads "  3款无更新".
    label->setText(ns::format(kHeaderFormat, static_cast<long>(m_installedArray.size())));
    header->addSubview(label);
    return header;
}

ns::Ref<ui::TableViewCell> AppInstalledTableView::cellForRowAtIndexPath(const ns::Ref<ui::TableView>& tableView, const ui::IndexPath& indexPath)
{
    // A row outside the copy gives no cell.
    if (indexPath.row < 0 || indexPath.row >= static_cast<std::int64_t>(m_installedArray.size()))
        return nullptr;
    // The dynamic cast returns null for a reused cell of another class, and a fresh
    // AppInstalledCell is built in its place.
    auto cell = std::dynamic_pointer_cast<AppInstalledCell>(tableView->dequeueReusableCellWithIdentifier(AppInstalledCell::kReuseIdentifier));
    if (!cell) {
        cell = std::static_pointer_cast<AppInstalledCell>(
            ns::alloc<AppInstalledCell>()->initWithStyle(ui::TableViewCellStyle::Default, AppInstalledCell::kReuseIdentifier));
    }
    const bool expanded = m_expandedRow != -1 && indexPath.row == m_expandedRow;
    cell->showApp(m_installedArray[static_cast<std::size_t>(indexPath.row)], expanded);
    // The selection mirrors the expansion, so only the expanded row appears selected.
    cell->setSelected(expanded);
    return cell;
}

void AppInstalledTableView::didSelectRowAtIndexPath(const ns::Ref<ui::TableView>&, const ui::IndexPath& indexPath)
{
    ns::checkMainThread();
    // Taps do nothing while uninstalling is turned off or when the row lies outside the copy.
    if (!m_canUnInstall || indexPath.row < 0 || indexPath.row >= static_cast<std::int64_t>(m_installedArray.size()))
        return;
    const int row = static_cast<int>(indexPath.row);
    // The tapped app becomes the chosen one even when the tap folds its row.
    m_appInfo = m_installedArray[static_cast<std::size_t>(row)];
    // A tap on the expanded row folds it; otherwise the tapped row expands. For example, with row
    // 2 expanded, a tap on 5 reloads rows 2 and 5 and leaves both indexes at 5. A second tap on 5
    // reloads only 5 and sets both to -1.
    m_expandedRow = m_expandedRow == row ? -1 : row;
    std::vector<ui::IndexPath> reloaded;
    if (m_lastExpandRow != -1 && m_lastExpandRow != row)
        reloaded.push_back(ui::IndexPath::indexPathForRow(m_lastExpandRow, 0));
    reloaded.push_back(indexPath);
    reloadRowsAtIndexPaths(reloaded, ui::TableViewRowAnimation::None);
    m_lastExpandRow = m_expandedRow;
    // Scrolls the tapped row to the middle of the list, so a newly expanded row is seen whole.
    scrollToRowAtIndexPath(indexPath, ui::TableViewScrollPosition::Middle, true);
}
