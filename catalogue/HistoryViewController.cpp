/*
 * Shows the play history as a launcher grid and handles the grid's callbacks, the bar buttons and
 * the alerts. loadView builds the grid and restores its saved items, and viewWillAppear refreshes
 * them from the store and saves them again. A delete runs from willRemoveItem, which keeps the
 * item and asks, to clickedButtonAtIndex, which removes it from the grid. didRemoveItem then
 * deletes the store row. A clear runs from cleanData through clickedButtonAtIndex to
 * startClearing, whose outcome reaches the grid only while the screen lives.
 */
#include "catalogue/HistoryViewController.h"

#include "catalogue/InterfaceSound.h"
#include "catalogue/PlayHistoryClearing.h"
#include "catalogue/PlayHistoryGrid.h"
#include "storage/DBPlayerObjectHistoryStat.h"
#include "catalogue/SharedTabBar.h"
#include "core/BaseViewController.h"
#include "core/UIBarButtonItemCustomImage.h"
#include "core/UIDeviceSystemVersion.h"
#include "foundation/Bundle.h"
#include "foundation/Text.h"
#include "framework/LauncherItem.h"
#include "framework/LauncherView.h"
#include "sdk/Analytics.h"
#include "uikit/BarButtonItem.h"
#include "uikit/Font.h"
#include "uikit/Label.h"
#include "uikit/NavigationItem.h"

#include <cmath>
#include <utility>

namespace {

// The grid's frame leaves this strip free at the bottom for the tab bar.
constexpr double kHistoryTabBarHeight = 49;
constexpr double kHistoryRowHeight = 100;
constexpr std::int64_t kHistoryColumnCount = 4;
constexpr double kHistoryBarButtonWidth = 60;
constexpr const char* kHistoryEditableParameter = "player_control";
constexpr const char* kHistorySoundName = "pageslider";
constexpr const char* kHistorySoundType = "caf";

// The space before the screen's bar buttons.
double historyBarSpace()
{
    return UIDeviceSystemVersion::byVersion7(2.0, -14.0);
}

} // namespace

HistoryViewController::~HistoryViewController() = default;

ns::Ref<ui::ViewController> HistoryViewController::initWithNibName(const std::optional<std::string>& nibName,
    const ns::Ref<ns::Object>& bundle)
{
    if (!fw::ViewController::initWithNibName(nibName, bundle))
        return nullptr;
    hidesBottomBarWhenPushed = true;
    setTitleEx("管理");
    return self<HistoryViewController>();
}

void HistoryViewController::setTitleEx(const std::string& text)
{
    navigationItem()->setTitleView(BaseViewController::navigationTitleLabel(text, ui::Font::fontWithName("Arial-BoldMT", 20)));
    setTitle(text);
}

std::string HistoryViewController::itemURLForKey(const std::string& key)
{
    return kItemURLPrefix + key;
}

std::string HistoryViewController::keyForItemURL(const std::string& url)
{
    return PlayHistoryGrid::keyForItemURL(kItemURLPrefix, url);
}

std::int64_t HistoryViewController::rowsPerPage(double viewHeight)
{
    // The height is truncated to whole points, then integer-divided by the row height: 460.8 gives
    // 460 / 100 = 4 rows.
    return static_cast<std::int64_t>(std::trunc(viewHeight)) / static_cast<std::int64_t>(kHistoryRowHeight);
}

void HistoryViewController::loadView()
{
    fw::ViewController::loadView();
    const ui::Rect bounds = view()->bounds();
    // For bounds 320 x 416 the grid is 320 x 367.
    launcherView = std::static_pointer_cast<fw::LauncherView>(ns::alloc<fw::LauncherView>()->initWithFrame(
        ui::Rect(bounds.origin.x, bounds.origin.y, bounds.width(), bounds.height() - kHistoryTabBarHeight)));
    // The view is laid out by its containers after it is built; the grid keeps the tab bar's height free.
    launcherView->autoresizingMask = ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight;
    launcherView->setBackgroundColor(ui::Color::fromRGB255(239, 239, 239));
    launcherView->opaque = true;
    launcherView->setDelegate(std::static_pointer_cast<fw::LauncherViewDelegate>(self<HistoryViewController>()));
    launcherView->setColumnCount(kHistoryColumnCount);
    // The full bounds height is passed, not the grid's reduced one: with 416 points this gives 4
    // rows although the grid itself is 367 tall.
    launcherView->setRowCount(rowsPerPage(bounds.height()));
    launcherView->setEditable(false);
    launcherView->persistenceMode = fw::LauncherPersistenceMode::All;
    launcherView->persistenceKey = kPersistenceKey;
    // The saved items are restored here, before viewWillAppear reads the store, so the last list
    // shows at once.
    launcherView->restoreLauncherItems();
    view()->addSubview(launcherView);

    auto clean = UIBarButtonItemCustomImage::initWithTitleEx(ns::alloc<ui::BarButtonItem>(),
        ns::Bundle::mainBundle().localizedStringForKey("CleanEx"), UIBarButtonItemCustomImage::kStyleText,
        ui::Action(self<HistoryViewController>(), &HistoryViewController::cleanData));
    clean->width = kHistoryBarButtonWidth;
    BaseViewController::setLeftNavigationBarItem(*this, clean, historyBarSpace());
    // This must come after the grid is made, because the button's target is launcherView.
    installEditButton("EditEx", &fw::LauncherView::beginEditing);
}

void HistoryViewController::installEditButton(const char* titleKey, void (fw::LauncherView::*action)())
{
    auto item = UIBarButtonItemCustomImage::initWithTitleEx(ns::alloc<ui::BarButtonItem>(),
        ns::Bundle::mainBundle().localizedStringForKey(titleKey), UIBarButtonItemCustomImage::kStyleText,
        ui::Action(launcherView, action));
    item->width = kHistoryBarButtonWidth;
    BaseViewController::setRightNavigationBarItem(*this, item, historyBarSpace());
}

void HistoryViewController::viewDidLoad()
{
    fw::ViewController::viewDidLoad();
    // Holding an icon starts the editing mode only when the online configuration allows it; the edit button
    // starts it in any case.
    launcherView->setEditable(sdk::Analytics::isConfigSwitchOn(kHistoryEditableParameter));
}

void HistoryViewController::viewWillAppear(bool animated)
{
    fw::ViewController::viewWillAppear(animated);
    // The items are rebuilt from the store and then saved, so the next restore starts from the
    // current list.
    PlayHistoryGrid::refreshItems(*launcherView, kItemURLPrefix);
    launcherView->persistLauncherItems();
    showSharedTabBar(true);
}

void HistoryViewController::viewDidUnload()
{
    fw::ViewController::viewDidUnload();
    // The grid is dropped here and made again by the next loadView.
    launcherView = nullptr;
}

void HistoryViewController::didReceiveMemoryWarning()
{
    fw::ViewController::didReceiveMemoryWarning();
    // A delete alert still open then finds no item, and its "删除" removes nothing.
    launcherItem = nullptr;
    audioPlayer = nullptr;
}

bool HistoryViewController::willRemoveItem(const ns::Ref<fw::LauncherView>&, const ns::Ref<fw::LauncherItem>& item)
{
    // The item is kept until the alert is answered.
    launcherItem = item;
    const std::string& title = item->title();
    const auto delegate = std::static_pointer_cast<ui::AlertViewDelegate>(self<HistoryViewController>());
    m_deleteAlert = ns::alloc<ui::AlertView>()->initWithTitle("删除“" + title + "”", "在用户播放列表中删除“" + title + "”?", delegate,
        std::string("删除"), { "取消" });
    m_deleteAlert->show();
    // Answering false leaves the item in the grid. Removal waits for the user's answer in
    // clickedButtonAtIndex.
    return false;
}

void HistoryViewController::didRemoveItem(const ns::Ref<fw::LauncherView>& launcher, const ns::Ref<fw::LauncherItem>& item)
{
    DBPlayerObjectHistoryStat::instance().delStatByKey(keyForItemURL(item->URL));
    launcher->persistLauncherItems();
}

void HistoryViewController::didSelectItem(const ns::Ref<fw::LauncherView>&, const ns::Ref<fw::LauncherItem>& item)
{
    PlayHistoryGrid::openPlayedVideo(keyForItemURL(item->URL));
    audioplayer(kHistorySoundName, kHistorySoundType);
}

void HistoryViewController::launcherViewDidBeginEditing(const ns::Ref<fw::LauncherView>&)
{
    // The right button is rebuilt to match the mode: "DoneEx" ends editing, and "EditEx" below
    // begins it again.
    installEditButton("DoneEx", &fw::LauncherView::endEditing);
}

void HistoryViewController::launcherViewDidEndEditing(const ns::Ref<fw::LauncherView>&)
{
    installEditButton("EditEx", &fw::LauncherView::beginEditing);
}

void HistoryViewController::cleanData(const ns::Ref<ns::Object>&)
{
    const auto delegate = std::static_pointer_cast<ui::AlertViewDelegate>(self<HistoryViewController>());
    // "取消" is index 0 here and "确定" is index 1.
    m_clearAlert = ns::alloc<ui::AlertView>()->initWithTitle(ns::Bundle::mainBundle().localizedStringForKey("Zelvano"),
        "确定要清除所有网络缓存数据和图片及播放列表吗?", delegate, std::string("取消"), { "确定" });
    m_clearAlert->show();
}

void HistoryViewController::clickedButtonAtIndex(const ns::Ref<ui::AlertView>& alertView, std::int64_t buttonIndex)
{
    // The alert's identity is compared, so any other alert that calls back here does nothing.
    if (alertView && alertView == m_deleteAlert) {
        m_deleteAlert = nullptr;
        // Index 0 is the button "删除".
        const auto item = std::exchange(launcherItem, nullptr);
        if (buttonIndex == 0 && item && launcherView)
            launcherView->removeItem(item, true);
    } else if (alertView && alertView == m_clearAlert) {
        m_clearAlert = nullptr;
        // Index 1 is the button "确定".
        if (buttonIndex == 1)
            startClearing();
    }
}

void HistoryViewController::startClearing()
{
    PlayHistoryClearing::showStarted(std::static_pointer_cast<sdk::StatusBarOverlayDelegate>(self<HistoryViewController>()));
    PlayHistoryClearing::showUnderWay();
    // The closure holds the screen only weakly, so a running clearing does not keep a closed
    // screen alive.
    m_clearing.start([weak = ns::Weak<HistoryViewController>(self<HistoryViewController>())](const PlayHistoryClearing::Outcome& outcome) {
        // A clearing whose screen has gone shows nothing.
        if (auto screen = weak.lock())
            PlayHistoryClearing::finishForGrid(outcome, screen->launcherView.get(), kItemURLPrefix);
    });
}

void HistoryViewController::audioplayer(std::string_view name, std::string_view type)
{
    // Each call makes a new player, and assigning it replaces the previous one.
    audioPlayer = playInterfaceSound(std::string(name), std::string(type));
}
