/*
 * Runs the playlist pane's launcher grid. initWithFrame reads the Sport channel list, sets up a
 * persisted, editable 4 x 4 grid, and seeds the grid with kChannels when nothing was saved.
 * didSelectItem sends each tap to toggleTvURL or toggleFilmURL, and both end by playing an
 * interface sound. Removal and clearing each ask through an alert. The pane keeps weak references
 * to the alerts it waits on, so clickedButtonAtIndex tells them apart by identity, while the item
 * being asked about waits in launcherItem.
 */
#include "downloads/ui/DownloadManagerPlaylist.h"

#include "catalogue/InterfaceSound.h"
#include "catalogue/PlayHistoryGrid.h"
#include "core/UIBarButtonItemCustomImage.h"
#include "foundation/Bundle.h"
#include "foundation/PropertyList.h"
#include "foundation/ThreadCheck.h"
#include "framework/LauncherItem.h"
#include "framework/LauncherView.h"
#include "player/PlayerScreens.h"
#include "sdk/Analytics.h"
#include "storage/DBPlayerObjectHistoryStat.h"
#include "system/DeviceReachability.h"
#include "uikit/BarButtonItem.h"
#include "uikit/ViewController.h"

#include <utility>

namespace {

// Four columns by four rows gives 16 slots a page, the same count as kChannels, so a first start
// fills exactly one page.
constexpr std::int64_t kGridColumns = 4;
constexpr std::int64_t kGridRows = 4;
constexpr double kEditItemWidth = 60;
constexpr const char* kChannelSoundName = "player";
constexpr const char* kChannelSoundType = "wav";
constexpr const char* kFilmSoundName = "pageslider";
constexpr const char* kFilmSoundType = "caf";

// The 16 TV channels of a first start, in grid order: the channel key and its picture.
constexpr std::pair<const char*, const char*> kChannels[] = {
    { "sport_item_bj", "btvty.png" },
    { "sport_item_sh", "wuxingty.png" },
    { "sport_item_gd", "gdty.png" },
    { "sport_item_sd", "sdty.png" },
    { "sport_item_football", "fyzq.png" },
    { "sport_item_europe", "ouzhouzq.png" },
    { "sport_item_cctv5", "cctv5.png" },
    { "sport_item_cctv1", "cctv1.png" },
    { "sport_item_cctv2", "cctv2.png" },
    { "sport_item_cctv3", "cctv3.png" },
    { "sport_item_cctv4", "cctv4.png" },
    { "sport_item_cctv13", "cctvxw.png" },
    { "sport_item_fh", "fenghuang.png" },
    { "sport_item_hn", "hunan.png" },
    { "sport_item_js", "jiangsu.png" },
    { "sport_item_zj", "zhejiang.png" },
};

// The stream of a channel key from the TV-channel list: the first entry with that "SportKey"; empty when none.
std::string listedChannelAddress(const ns::Value& sportArray, const std::string& key)
{
    // A list that failed to load, or is not an array, finds nothing; toggleTvURL then shows its
    // no-signal notice unless the online parameter gave a stream.
    if (!sportArray.isArray())
        return {};
    for (const auto& entry : sportArray.asArray()) {
        // Entries whose key is not text are skipped. The first match ends the search, so if its
        // "SportUrl" is not text the result is empty, even when a later entry has the same key.
        if (entry["SportKey"].isText() && entry["SportKey"].asText() == key)
            return entry["SportUrl"].isText() ? entry["SportUrl"].asText() : std::string();
    }
    return {};
}

std::string appTitle()
{
    return ns::Bundle::mainBundle().localizedStringForKey("Zelvano");
}

} // namespace

ns::Ref<DownloadManagerPlaylist> DownloadManagerPlaylist::initWithFrame(const ui::Rect& frame, const ns::Ref<DownloadListParent>& screen)
{
    // Held weakly, so the pane never keeps its screen alive; each use locks it and does nothing
    // once the screen is gone.
    m_screen = screen;
    if (const auto path = ns::Bundle::mainBundle().pathForResource("Sport", "plist"))
        sportArray = ns::PropertyList::arrayWithContentsOfFile(*path);
    m_launcherView = std::static_pointer_cast<fw::LauncherView>(ns::alloc<fw::LauncherView>()->initWithFrame(frame));
    m_launcherView->setBackgroundColor(ui::Color::clearColor());
    m_launcherView->setDelegate(self<DownloadManagerPlaylist>());
    m_launcherView->setColumnCount(kGridColumns);
    m_launcherView->setRowCount(kGridRows);
    m_launcherView->setEditable(true);
    m_launcherView->persistenceMode = fw::LauncherPersistenceMode::All;
    m_launcherView->persistenceKey = kPersistenceKey;
    if (!m_launcherView->restoreLauncherItems()) {
        fw::LauncherView::Page channels;
        for (const auto& [key, picture] : kChannels)
            channels.push_back(ns::alloc<fw::LauncherItem>()->initWithTitle("", std::string("bundle://") + picture, kChannelURLPrefix + std::string(key), false));
        m_launcherView->setPages({ channels });
    }
    return self<DownloadManagerPlaylist>();
}

// Builds a new button on each call, fixed to the current editing state: while editing it shows the
// "DoneEx" string and ends editing, otherwise "EditEx" and begins it. The editing callbacks below
// ask the screen to switch its bar button when that state changes.
ns::Ref<ui::BarButtonItem> DownloadManagerPlaylist::editItem() const
{
    if (!m_launcherView)
        return nullptr;
    const bool editing = m_launcherView->isEditing();
    auto item = UIBarButtonItemCustomImage::initWithTitleEx(ns::alloc<ui::BarButtonItem>(),
        ns::Bundle::mainBundle().localizedStringForKey(editing ? "DoneEx" : "EditEx"), UIBarButtonItemCustomImage::kStyleText,
        ui::Action(m_launcherView, editing ? &fw::LauncherView::endEditing : &fw::LauncherView::beginEditing));
    item->width = kEditItemWidth;
    return item;
}

void DownloadManagerPlaylist::refreshPlayedVideos()
{
    ns::checkMainThread();
    if (!m_launcherView)
        return;
    PlayHistoryGrid::refreshItems(*m_launcherView, kItemURLPrefix);
    m_launcherView->persistLauncherItems();
}

void DownloadManagerPlaylist::releaseMemory()
{
    launcherItem = nullptr;
    audioPlayer = nullptr;
}

void DownloadManagerPlaylist::releaseGrid()
{
    // Afterwards editItem returns null, refreshPlayedVideos and removal answers skip the grid, and
    // a finishing clearing receives a null grid.
    m_launcherView = nullptr;
}

void DownloadManagerPlaylist::didSelectItem(const ns::Ref<fw::LauncherView>&, const ns::Ref<fw::LauncherItem>& item)
{
    const std::string& address = item->URL;
    if (address.starts_with(kChannelURLPrefix) || !address.starts_with(kFilmURLPrefix))
        toggleTvURL(address);
    else
        toggleFilmURL(address);
}

void DownloadManagerPlaylist::toggleTvURL(const std::string& address)
{
    ns::checkMainThread();
    const auto marker = address.find(kChannelURLPrefix);
    const std::string key = marker == std::string::npos ? std::string() : address.substr(marker + std::string_view(kChannelURLPrefix).size());
    if (sys::DeviceReachability::isNetworkAvailable() && sys::DeviceReachability::isWiFiActive()) {
        // The online parameter for the key wins; when it is absent or empty, the Sport list is
        // used.
        std::string stream = sdk::Analytics::getConfigParams(key).value_or(std::string());
        if (stream.empty())
            stream = listedChannelAddress(sportArray, key);
        // With a stream but no screen left, nothing opens and no notice shows.
        const auto screen = m_screen.lock();
        if (stream.empty())
            showNotice("该频道暂无直播信号");
        else if (screen)
            presentPlayerScreen(screen->parentViewController(), playerControlFull(), stream, 0, nullptr);
    } else {
        showNotice("请打开Wifi网络");
    }
    audioplayer(kChannelSoundName, kChannelSoundType);
}

void DownloadManagerPlaylist::toggleFilmURL(const std::string& address)
{
    ns::checkMainThread();
    PlayHistoryGrid::openPlayedVideo(PlayHistoryGrid::keyForItemURL(kItemURLPrefix, address));
    audioplayer(kFilmSoundName, kFilmSoundType);
}

void DownloadManagerPlaylist::audioplayer(std::string_view name, std::string_view type)
{
    audioPlayer = playInterfaceSound(std::string(name), std::string(type));
}

void DownloadManagerPlaylist::showNotice(const std::string& message)
{
    ns::alloc<ui::AlertView>()->initWithTitle(appTitle(), message, nullptr, std::nullopt, { "确定" })->show();
}

bool DownloadManagerPlaylist::willRemoveItem(const ns::Ref<fw::LauncherView>&, const ns::Ref<fw::LauncherItem>& item)
{
    ns::checkMainThread();
    // Returning false below keeps the item in the grid; clickedButtonAtIndex removes it only after
    // confirmation. A second request before the answer replaces launcherItem and m_removeAlert, so
    // the earlier alert's answer matches neither alert and is ignored.
    launcherItem = item;
    const std::string& title = item->title();
    auto alert = ns::alloc<ui::AlertView>()->initWithTitle("删除“" + title + "”", "在用户播放列表中删除“" + title + "”?",
        self<DownloadManagerPlaylist>(), std::string("删除"), { "取消" });
    m_removeAlert = alert;
    alert->show();
    return false;
}

void DownloadManagerPlaylist::didRemoveItem(const ns::Ref<fw::LauncherView>& launcher, const ns::Ref<fw::LauncherItem>& item)
{
    ns::checkMainThread();
    // The history key is the item address with kItemURLPrefix taken off. Saving the grid
    // afterwards keeps the removed item from coming back on restore.
    DBPlayerObjectHistoryStat::instance().delStatByKey(PlayHistoryGrid::keyForItemURL(kItemURLPrefix, item->URL));
    launcher->persistLauncherItems();
}

void DownloadManagerPlaylist::launcherViewDidBeginEditing(const ns::Ref<fw::LauncherView>&)
{
    if (const auto screen = m_screen.lock())
        screen->switchBarButton();
}

void DownloadManagerPlaylist::launcherViewDidEndEditing(const ns::Ref<fw::LauncherView>&)
{
    if (const auto screen = m_screen.lock())
        screen->switchBarButton();
}

void DownloadManagerPlaylist::cleanData(const ns::Ref<ns::Object>&)
{
    ns::checkMainThread();
    auto alert = ns::alloc<ui::AlertView>()->initWithTitle(appTitle(), "确定要清除所有网络缓存数据和图片及播放列表吗?",
        self<DownloadManagerPlaylist>(), std::string("取消"), { "确定" });
    m_clearAlert = alert;
    alert->show();
}

void DownloadManagerPlaylist::clickedButtonAtIndex(const ns::Ref<ui::AlertView>& alertView, std::int64_t buttonIndex)
{
    ns::checkMainThread();
    if (!alertView)
        return;
    // Each branch resets its weak reference before acting, so a repeated answer from the same
    // alert does nothing.
    if (alertView == m_clearAlert.lock()) {
        m_clearAlert.reset();
        // Index 1 is "确定".
        if (buttonIndex == 1)
            startClearing();
    } else if (alertView == m_removeAlert.lock()) {
        m_removeAlert.reset();
        // Index 0 is "删除".
        const auto item = std::exchange(launcherItem, nullptr);
        // Removal also needs the item not dropped by releaseMemory and the grid not dropped by
        // releaseGrid.
        if (buttonIndex == 0 && item && m_launcherView)
            m_launcherView->removeItem(item, true);
    }
}

void DownloadManagerPlaylist::startClearing()
{
    PlayHistoryClearing::showStarted(self<DownloadManagerPlaylist>());
    PlayHistoryClearing::showUnderWay();
    // The callback holds the pane weakly, so a clearing never keeps it alive. It passes the grid
    // as a raw pointer, which is null after releaseGrid.
    m_clearing.start([weak = ns::Weak<DownloadManagerPlaylist>(self<DownloadManagerPlaylist>())](const PlayHistoryClearing::Outcome& outcome) {
        // A clearing whose screen has gone shows nothing.
        if (auto playlist = weak.lock())
            PlayHistoryClearing::finishForGrid(outcome, playlist->m_launcherView.get(), kItemURLPrefix);
    });
}
