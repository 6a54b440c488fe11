/*
 * Builds the tablet manager screen: two 465-point tables side by side, the download queue at x 24
 * and the loaded packages at x 536, over a grey strip and a background. It also holds the edit and
 * clear-all buttons, which displayButton adds only while their table has rows. The view listens to
 * the engine as a delegate and to several notices. Each path ends in loadingTableReload or
 * loadedTableReload, which refresh a table's copies only while the application is active. Reloads
 * from notices go through performOnMain, which posts them to the main loop under a weak reference.
 * Clear-all first asks through an alert, then hands the deletion to the loaded table.
 */
#include "installer/tablet/DownloadManagerView.h"

#include "downloads/DownloadManager.h"
#include "downloads/screens/DownloadRowViews.h"
#include "foundation/NotificationCenter.h"
#include "foundation/ObserveNotification.h"
#include "foundation/RunLoop.h"
#include "foundation/ThreadCheck.h"
#include "installer/tablet/AppDownloadingTableView.h"
#include "installer/tablet/AppLoadedTableView.h"
#include "models/AppUpdateInfo.h"
#include "models/Notices.h"
#include "uikit/Application.h"
#include "uikit/Button.h"
#include "uikit/Font.h"
#include "uikit/Image.h"
#include "uikit/ImageView.h"
#include "uikit/Label.h"

namespace {

constexpr double kScreenWidth = 1024;
constexpr double kTopStripHeight = 25;
constexpr double kButtonWidth = 77;
constexpr double kButtonHeight = 32;
constexpr double kTableWidth = 465;
constexpr double kTableY = 30;
constexpr const char* kButtonImage = "deleteBtn.png";

bool isApplicationActive()
{
    return ui::Application::sharedApplication().applicationState() == ui::ApplicationState::Active;
}

ns::Ref<ui::Button> headerButton(double x, const char* title, const char* fontName, double fontSize)
{
    // Buttons start at kButtonY; followPull later moves them down while their table is pulled.
    auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
    button->setFrame(ui::Rect(x, DownloadManagerView::kButtonY, kButtonWidth, kButtonHeight));
    button->setBackgroundImage(ui::Image::imageNamed(kButtonImage), ui::ControlStates::Normal);
    button->setTitle(std::string(title), ui::ControlStates::Normal);
    button->titleLabel()->setFont(ui::Font::fontWithName(fontName, fontSize));
    return button;
}

} // namespace

ns::Ref<ui::View> DownloadManagerView::initWithFrame(const ui::Rect& frame)
{
    ns::checkMainThread();
    // The tables are built before the first reloads and before the delegate and observers are
    // registered, since every later callback reaches them.
    if (!CustomView::initWithFrame(frame))
        return nullptr;
    const auto me = self<DownloadManagerView>();
    m_downloadManager = DownloadManager::getInstance().self<DownloadManager>();
    setBackgroundColor(ui::Color::fromRGB255(243, 243, 243));
    buildBackground(frame.height());
    buildTables(frame.height());
    buildButtons();
    // The first copies; from here on the engine's changes and the notices bring the reloads.
    m_downloadingTable->loadingTableReload();
    m_loadedTable->loadedTableReload();
    m_downloadManager->addDelegate(std::static_pointer_cast<DownloadManagerDelegate>(me));
    ns::observeNotification(me, notice::kWaitDownloadCountUpdate, &DownloadManagerView::freshLoadingTable);
    ns::observeNotification(me, notice::kAppFromWifiReceivedFinish, &DownloadManagerView::appFromWifiReceivedFinish);
    ns::observeNotification(me, notice::kAppInstalledFinished, &DownloadManagerView::installedSucceed);
    ns::observeNotification(me, notice::kAppInstalledError, &DownloadManagerView::installedError);
    return me;
}

void DownloadManagerView::buildBackground(double height)
{
    addSubview(makeDownloadDecoration(ui::Rect(0, 0, kScreenWidth, kTopStripHeight), bundlePicture("topGray2")));
    // The background fills the height under the 25-point strip, less 50 points, and stretches with
    // the view.
    auto background = makeDownloadDecoration(ui::Rect(0, kTopStripHeight, kScreenWidth, height - 50), bundlePicture("background"));
    background->autoresizingMask = ui::Autoresizing::FlexibleHeight;
    addSubview(background);
}

void DownloadManagerView::buildTables(double height)
{
    m_downloadingTable = std::static_pointer_cast<AppDownloadingTableView>(
        ns::alloc<AppDownloadingTableView>()->initWithFrame(ui::Rect(24, kTableY, kTableWidth, height - 56)));
    m_downloadingTable->autoresizingMask = ui::Autoresizing::FlexibleHeight;
    addSubview(m_downloadingTable);
    m_loadedTable = std::static_pointer_cast<AppLoadedTableView>(
        ns::alloc<AppLoadedTableView>()->initWithFrame(ui::Rect(536, kTableY, kTableWidth, height - 56)));
    m_loadedTable->autoresizingMask = ui::Autoresizing::FlexibleHeight;
    addSubview(m_loadedTable);
}

void DownloadManagerView::buildButtons()
{
    const auto me = self<DownloadManagerView>();
    // Added and removed by displayButton.
    m_editBtn = headerButton(kEditButtonX, kEditTitle, "Arial-BoldMT", 16);
    m_editBtn->addTarget(ui::Action(me, &DownloadManagerView::editData), ui::ControlEvent::TouchUpInside);
    m_deleteAllBtn = headerButton(kDeleteAllButtonX, kDeleteAllTitle, "Arial", 15);
    m_deleteAllBtn->addTarget(ui::Action(me, &DownloadManagerView::deleteAllIpa), ui::ControlEvent::TouchUpInside);
}

void DownloadManagerView::performOnMain(void (DownloadManagerView::*member)())
{
    ns::Weak<DownloadManagerView> weak = self<DownloadManagerView>();
    // Only a weak reference and a member pointer are captured, so a view freed before the loop
    // runs drops the call.
    ns::RunLoop::main()->post([weak, member] {
        if (auto view = weak.lock())
            ((*view).*member)();
    });
}

void DownloadManagerView::loadingTableReload()
{
    ns::checkMainThread();
    // While the application is not active no copy is taken; reloadAllWhenEnterForeground catches
    // up on return.
    if (isApplicationActive())
        m_downloadingTable->loadingTableReload();
}

void DownloadManagerView::loadedTableReload()
{
    ns::checkMainThread();
    if (isApplicationActive())
        m_loadedTable->loadedTableReload();
}

void DownloadManagerView::reloadAllWhenEnterForeground()
{
    // Both reloads are posted rather than run, so the owner and notice handlers can call this from
    // the thread they are on.
    performOnMain(&DownloadManagerView::loadingTableReload);
    performOnMain(&DownloadManagerView::loadedTableReload);
}

void DownloadManagerView::appInstalledStart(const ns::Ref<ns::Object>&)
{
    reloadAllWhenEnterForeground();
}

void DownloadManagerView::appFromWifiReceivedFinish(const ns::Notification&)
{
    // The Wi-Fi receive notice goes through appInstalledStart to the same two posted reloads.
    appInstalledStart(nullptr);
}

void DownloadManagerView::freshLoadingTable()
{
    performOnMain(&DownloadManagerView::loadingTableReload);
    // The downloading-info notice goes out at once, before the posted reload has run.
    ns::NotificationCenter::defaultCenter().postNotificationName(notice::kDownloadingInfoUpdate);
}

void DownloadManagerView::installedSucceed(const ns::Notification& notification)
{
    // Only a notice that carries an object brings a reload.
    if (ns::noticeObject(notice::kAppInstalledFinished, notification))
        performOnMain(&DownloadManagerView::loadedTableReload);
}

void DownloadManagerView::installedError(const ns::Notification& notification)
{
    const auto item = ns::noticeObject(notice::kAppInstalledError, notification);
    if (!item)
        return;
    performOnMain(&DownloadManagerView::loadedTableReload);
    ns::postNotice(notice::kDownloadingInfoUpdate, item);
}

void DownloadManagerView::updateModal()
{
    appInstalledStart(nullptr);
}

void DownloadManagerView::listsChanged()
{
    // Unlike the notice handlers, this runs both reloads at once without posting, so it must be
    // called on the main thread.
    ns::checkMainThread();
    loadingTableReload();
    loadedTableReload();
}

void DownloadManagerView::editData(const ns::Ref<ns::Object>&)
{
    ns::checkMainThread();
    if (!m_editBtn->isEnabled())
        return;
    m_editBtn->setEnabled(false);
    // Toggles the queue table's edit mode, switches the title between done and edit, and posts a
    // queue reload so the rows are asked again under the new mode.
    const bool editing = !m_downloadingTable->isEditing();
    m_downloadingTable->setEditing(editing, false);
    m_editBtn->setTitle(std::string(editing ? kDoneTitle : kEditTitle), ui::ControlStates::Normal);
    performOnMain(&DownloadManagerView::loadingTableReload);
    m_editBtn->setEnabled(true);
}

void DownloadManagerView::deleteAllIpa(const ns::Ref<ns::Object>&)
{
    ns::checkMainThread();
    // Only the title changes with the sharing list; both titles lead to the same deletion.
    const char* title = m_downloadManager->sharingItems().empty() ? kConfirmTitle : kSharingTitle;
    auto alert = ns::alloc<ui::AlertView>()->initWithTitle(title, "", self<DownloadManagerView>(), std::string("取消"), { "确定" });
    // Held weakly and cleared on the first answer, so clickedButtonAtIndex acts only for this
    // alert and only once.
    m_clearAlert = alert;
    alert->show();
}

void DownloadManagerView::clickedButtonAtIndex(const ns::Ref<ui::AlertView>& alertView, std::int64_t buttonIndex)
{
    ns::checkMainThread();
    // An answer from another alert, or a second answer, is ignored.
    if (!alertView || alertView != m_clearAlert.lock())
        return;
    m_clearAlert.reset();
    // Whatever the title said: the engine keeps the packages being shared.
    if (buttonIndex == kConfirmButton)
        m_loadedTable->deleteAllIpa();
}

void DownloadManagerView::displayButton()
{
    ns::checkMainThread();
    // Reads the tables' copies, so the buttons follow the last reload. Removing the edit button
    // also ends editing and resets its title, so the next queue starts out of edit mode.
    const bool queued = !m_downloadingTable->items().empty();
    if (queued && !m_editBtn->superview()) {
        addSubview(m_editBtn);
    } else if (!queued && m_editBtn->superview()) {
        m_editBtn->removeFromSuperview();
        m_editBtn->setTitle(std::string(kEditTitle), ui::ControlStates::Normal);
        m_downloadingTable->setEditing(false, false);
    }
    // The clear-all button depends only on the local copy, not on installing items.
    const bool local = !m_loadedTable->localItems().empty();
    if (local && !m_deleteAllBtn->superview())
        addSubview(m_deleteAllBtn);
    else if (!local && m_deleteAllBtn->superview())
        m_deleteAllBtn->removeFromSuperview();
}

void DownloadManagerView::followQueuePull(double contentOffsetY)
{
    followPull(m_editBtn, kEditButtonX, contentOffsetY);
}

void DownloadManagerView::followLoadedPull(double contentOffsetY)
{
    followPull(m_deleteAllBtn, kDeleteAllButtonX, contentOffsetY);
}

void DownloadManagerView::reloadQueueLater()
{
    performOnMain(&DownloadManagerView::loadingTableReload);
}

void DownloadManagerView::followPull(const ns::Ref<ui::Button>& button, double x, double contentOffsetY)
{
    // Pulling down gives a negative offset, and the button moves down by the same amount: at
    // offset -40 it sits at kButtonY + 40. Scrolling up leaves it at kButtonY.
    const double y = contentOffsetY <= 0 ? kButtonY - contentOffsetY : kButtonY;
    button->setFrame(ui::Rect(x, y, kButtonWidth, kButtonHeight));
}
