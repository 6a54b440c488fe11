#include "catalogue/HistoryViewController.h"

#include "catalogue/InterfaceSound.h"
#include "catalogue/PlayerDetailReceiver.h"
#include "catalogue/PlayerObject.h"
#include "catalogue/SharedTabBar.h"
#include "core/BaseViewController.h"
#include "core/UIBarButtonItemCustomImage.h"
#include "core/UIDeviceSystemVersion.h"
#include "foundation/Bundle.h"
#include "foundation/RunLoop.h"
#include "foundation/Text.h"
#include "foundation/Thread.h"
#include "framework/LauncherItem.h"
#include "framework/LauncherView.h"
#include "framework/Navigator.h"
#include "framework/URLAction.h"
#include "framework/URLCache.h"
#include "sdk/Analytics.h"
#include "storage/DBPlayerObjectHistoryStat.h"
#include "storage/SQLiteResultRow.h"
#include "storage/SQLiteResultSet.h"
#include "uikit/BarButtonItem.h"
#include "uikit/Font.h"
#include "uikit/Image.h"
#include "uikit/Label.h"
#include "uikit/NavigationItem.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

namespace {

constexpr double kHistoryTabBarHeight = 49;
constexpr double kHistoryRowHeight = 100;
constexpr std::int64_t kHistoryColumnCount = 4;
constexpr double kHistoryBarButtonWidth = 60;
constexpr double kHistoryStatusMessageSeconds = 2;
constexpr const char* kHistoryEditableParameter = "player_control";
constexpr const char* kHistorySoundName = "pageslider";
constexpr const char* kHistorySoundType = "caf";

// The space before the screen's bar buttons.
double historyBarSpace()
{
    return UIDeviceSystemVersion::byVersion7(2.0, -14.0);
}

// A text column of a history row, empty for NULL.
std::string historyText(const SQLiteResultRow& row, const char* column)
{
    return row.textValueAtColumnWithName(column, std::string()).value_or(std::string());
}

// The columns a history row hands to the detail screen, and the record fields they fill.
constexpr std::pair<const char*, PlayerObject::Field> kHistoryDetailColumns[] = {
    { "assetname", PlayerObject::Field::AssetName },
    { "assetid", PlayerObject::Field::AssetId },
    { "assetidx", PlayerObject::Field::AssetIdx },
    { "assetidt", PlayerObject::Field::AssetIdt },
    { "assetactor", PlayerObject::Field::AssetActor },
    { "assetdirector", PlayerObject::Field::AssetDirector },
    { "assetregion", PlayerObject::Field::AssetRegion },
    { "assetpinyin", PlayerObject::Field::AssetPinyin },
    { "iconurl", PlayerObject::Field::IconUrl },
    { "photourl", PlayerObject::Field::PhotoUrl },
    { "lastdatetime", PlayerObject::Field::LastDatetime },
    { "description", PlayerObject::Field::Description },
    { "assettype", PlayerObject::Field::AssetType },
    { "clicktotal", PlayerObject::Field::ClickTotal },
    { "categoryname", PlayerObject::Field::CategoryName },
    { "assetvote", PlayerObject::Field::AssetVote },
    { "assethd", PlayerObject::Field::AssetHD },
    { "assetyear", PlayerObject::Field::AssetYear },
};

// The icon of a history row: its stored picture, or the app's icon when it has none or it cannot be read.
ns::Ref<ui::Image> historyIcon(const SQLiteResultRow& row)
{
    if (const auto bytes = row.blobValueAtColumnWithName("iconimage", std::nullopt)) {
        if (auto image = ui::Image::imageWithData(*bytes))
            return image;
    }
    return ui::Image::imageNamed("Icon.png");
}

// What tells one stored row from another: its key (a row may have none) and when it was written.
using HistoryRowStamp = std::pair<std::optional<std::string>, std::optional<std::string>>;

HistoryRowStamp historyRowStamp(const SQLiteResultRow& row)
{
    return { row.textValueAtColumnWithName("assetkey", std::nullopt), row.textValueAtColumnWithName("createdate", std::nullopt) };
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

std::string HistoryViewController::badgeForAssetType(const std::optional<std::string>& assetType)
{
    const std::string type = assetType.value_or(std::string());
    if (type == "11")
        return "视";
    if (type == "12")
        return "艺";
    if (type == "13")
        return "漫";
    return "影";
}

std::string HistoryViewController::itemURLForKey(const std::string& key)
{
    return kItemURLPrefix + key;
}

std::string HistoryViewController::keyForItemURL(const std::string& url)
{
    if (url.starts_with(kItemURLPrefix))
        return url.substr(std::string_view(kItemURLPrefix).size());
    const auto dash = url.rfind('-');
    return dash == std::string::npos ? url : url.substr(dash + 1);
}

std::int64_t HistoryViewController::rowsPerPage(double viewHeight)
{
    return static_cast<std::int64_t>(std::trunc(viewHeight)) / static_cast<std::int64_t>(kHistoryRowHeight);
}

void HistoryViewController::loadView()
{
    fw::ViewController::loadView();
    const ui::Rect bounds = view()->bounds();
    launcherView = std::static_pointer_cast<fw::LauncherView>(ns::alloc<fw::LauncherView>()->initWithFrame(
        ui::Rect(bounds.origin.x, bounds.origin.y, bounds.width(), bounds.height() - kHistoryTabBarHeight)));
    launcherView->setBackgroundColor(ui::Color::fromRGB255(239, 239, 239));
    launcherView->opaque = true;
    launcherView->setDelegate(std::static_pointer_cast<fw::LauncherViewDelegate>(self<HistoryViewController>()));
    launcherView->setColumnCount(kHistoryColumnCount);
    launcherView->setRowCount(rowsPerPage(bounds.height()));
    launcherView->setEditable(false);
    launcherView->persistenceMode = fw::LauncherPersistenceMode::All;
    launcherView->persistenceKey = kPersistenceKey;
    launcherView->restoreLauncherItems();
    view()->addSubview(launcherView);

    auto clean = UIBarButtonItemCustomImage::initWithTitleEx(ns::alloc<ui::BarButtonItem>(),
        ns::Bundle::mainBundle().localizedStringForKey("CleanEx"), UIBarButtonItemCustomImage::kStyleText,
        ui::Action(self<HistoryViewController>(), &HistoryViewController::cleanData));
    clean->width = kHistoryBarButtonWidth;
    BaseViewController::setLeftNavigationBarItem(*this, clean, historyBarSpace());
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
    if (const auto rows = DBPlayerObjectHistoryStat::instance().getStat()) {
        for (const auto& row : *rows) {
            const std::string url = itemURLForKey(historyText(*row, "assetkey"));
            auto item = launcherView->itemWithURL(url);
            if (item) {
                item->setImage(historyIcon(*row));
            } else {
                item = ns::alloc<fw::LauncherItem>()->initWithTitle(historyText(*row, "assetname"), kIconImageURL, url, true);
                item->setImage(historyIcon(*row));
                launcherView->addItem(item, true);
            }
            item->setBadgeValue(badgeForAssetType(historyText(*row, "assettype")));
        }
    }
    launcherView->persistLauncherItems();
    showSharedTabBar(true);
}

void HistoryViewController::viewDidUnload()
{
    fw::ViewController::viewDidUnload();
    launcherView = nullptr;
}

void HistoryViewController::didReceiveMemoryWarning()
{
    fw::ViewController::didReceiveMemoryWarning();
    launcherItem = nullptr;
    audioPlayer = nullptr;
}

bool HistoryViewController::willRemoveItem(const ns::Ref<fw::LauncherView>&, const ns::Ref<fw::LauncherItem>& item)
{
    launcherItem = item;
    const std::string& title = item->title();
    const auto delegate = std::static_pointer_cast<ui::AlertViewDelegate>(self<HistoryViewController>());
    m_deleteAlert = ns::alloc<ui::AlertView>()->initWithTitle("删除“" + title + "”", "在用户播放列表中删除“" + title + "”?", delegate,
        std::string("删除"), { "取消" });
    m_deleteAlert->show();
    return false;
}

void HistoryViewController::didRemoveItem(const ns::Ref<fw::LauncherView>& launcher, const ns::Ref<fw::LauncherItem>& item)
{
    if (m_removingClearedItems)
        return;
    DBPlayerObjectHistoryStat::instance().delStatByKey(keyForItemURL(item->URL));
    launcher->persistLauncherItems();
}

void HistoryViewController::didSelectItem(const ns::Ref<fw::LauncherView>&, const ns::Ref<fw::LauncherItem>& item)
{
    const std::string key = keyForItemURL(item->URL);
    const auto rows = DBPlayerObjectHistoryStat::instance().getStatByKey(key);
    if (rows && rows->rowCount() > 0) {
        auto open = fw::URLAction::actionWithURLPath(kPlayerDetailRoute);
        open->animated = true;
        fw::Navigator::navigator().openURLAction(open);
        const auto& row = *rows->rowAtIndex(0);
        auto record = ns::alloc<PlayerObject>();
        for (const auto& [column, field] : kHistoryDetailColumns)
            record->setValue(field, historyText(row, column));
        record->setAssetKey(key);
        handPlayerObjectToDetail(record);
    }
    audioplayer(kHistorySoundName, kHistorySoundType);
}

void HistoryViewController::launcherViewDidBeginEditing(const ns::Ref<fw::LauncherView>&)
{
    installEditButton("DoneEx", &fw::LauncherView::endEditing);
}

void HistoryViewController::launcherViewDidEndEditing(const ns::Ref<fw::LauncherView>&)
{
    installEditButton("EditEx", &fw::LauncherView::beginEditing);
}

void HistoryViewController::cleanData(const ns::Ref<ns::Object>&)
{
    const auto delegate = std::static_pointer_cast<ui::AlertViewDelegate>(self<HistoryViewController>());
    m_clearAlert = ns::alloc<ui::AlertView>()->initWithTitle(ns::Bundle::mainBundle().localizedStringForKey("Zelvano"),
        "确定要清除所有网络缓存数据和图片及播放列表吗?", delegate, std::string("取消"), { "确定" });
    m_clearAlert->show();
}

void HistoryViewController::clickedButtonAtIndex(const ns::Ref<ui::AlertView>& alertView, std::int64_t buttonIndex)
{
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
    std::erase_if(m_clearingThreads, [](const ns::Ref<ns::Thread>& thread) { return thread->isFinished(); });
    initStatusBarOverlay();
    postStatusBarOverlay();
    auto thread = ns::alloc<ns::Thread>()->initWithBlock(
        [screen = ns::Weak<HistoryViewController>(self<HistoryViewController>())] { cleanCache(screen); });
    thread->setName("history clearing");
    if (!thread->start()) {
        clearingDidEnd(ClearingOutcome {});
        return;
    }
    m_clearingThreads.push_back(thread);
}

void HistoryViewController::cleanCache(const ns::Weak<HistoryViewController>& screen)
{
    auto& store = DBPlayerObjectHistoryStat::instance();
    ClearingOutcome outcome;
    if (const auto rows = store.getStat()) {
        store.delStat();
        // The clearing worked when no row it read is still there (a row the main thread writes meanwhile is
        // another row: it has a newer date, or a key the reading did not see).
        std::set<HistoryRowStamp> kept;
        const auto remaining = store.getStat();
        if (remaining) {
            for (const auto& row : *remaining)
                kept.insert(historyRowStamp(*row));
        }
        outcome.succeeded = remaining && std::none_of(rows->begin(), rows->end(),
            [&kept](const ns::Ref<SQLiteResultRow>& row) { return kept.contains(historyRowStamp(*row)); });
        for (const auto& row : *rows)
            outcome.clearedItemURLs.push_back(itemURLForKey(historyText(*row, "assetkey")));
    }
    fw::URLCache::sharedCache().removeAll(true);
    // The screen is locked on the main loop only: the clearing thread never holds it, so the screen is never
    // destroyed (and never waits for this thread) here.
    ns::RunLoop::main()->post([screen, outcome = std::move(outcome)] {
        if (auto history = screen.lock())
            history->clearingDidEnd(outcome);
    });
}

void HistoryViewController::clearingDidEnd(const ClearingOutcome& outcome)
{
    if (!outcome.succeeded) {
        auto& overlay = sdk::StatusBarOverlay::sharedInstance();
        overlay.animation = 1;
        overlay.postErrorMessage(kClearingFailedMessage, kHistoryStatusMessageSeconds, true);
        return;
    }
    if (launcherView) {
        m_removingClearedItems = true;
        for (const std::string& url : outcome.clearedItemURLs) {
            if (auto item = launcherView->itemWithURL(url))
                launcherView->removeItem(item, true);
        }
        m_removingClearedItems = false;
        launcherView->persistLauncherItems();
    }
    finishStatusBarOverlay();
}

void HistoryViewController::initStatusBarOverlay()
{
    auto& overlay = sdk::StatusBarOverlay::sharedInstance();
    overlay.animation = 2;
    overlay.detailViewMode = 0;
    overlay.setDelegate(std::static_pointer_cast<sdk::StatusBarOverlayDelegate>(self<HistoryViewController>()));
    overlay.setProgress(0);
    overlay.postMessage("启动清理缓存", kHistoryStatusMessageSeconds, true);
}

void HistoryViewController::postStatusBarOverlay()
{
    auto& overlay = sdk::StatusBarOverlay::sharedInstance();
    overlay.animation = 1;
    overlay.postMessage("正在努力清除中...", kHistoryStatusMessageSeconds, true);
    overlay.setProgress(0.5);
}

void HistoryViewController::finishStatusBarOverlay()
{
    auto& overlay = sdk::StatusBarOverlay::sharedInstance();
    overlay.animation = 1;
    overlay.postFinishMessage(kClearedMessage, kHistoryStatusMessageSeconds, true);
    overlay.setProgress(1.0);
}

void HistoryViewController::audioplayer(std::string_view name, std::string_view type)
{
    audioPlayer = playInterfaceSound(std::string(name), std::string(type));
}
