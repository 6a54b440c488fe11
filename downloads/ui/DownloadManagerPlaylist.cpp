// The my-videos screen's playlist pane: the grid's items (TV channels and played videos), removing a played
// video, and clearing the caches with the playlist.

#include "downloads/ui/DownloadManagerController.h"

#include "catalogue/InterfaceSound.h"
#include "catalogue/PlayHistoryGrid.h"
#include "foundation/Bundle.h"
#include "framework/LauncherItem.h"
#include "framework/LauncherView.h"
#include "player/PlayerScreens.h"
#include "sdk/Analytics.h"
#include "storage/DBPlayerObjectHistoryStat.h"
#include "system/DeviceReachability.h"

namespace {

constexpr const char* kChannelSoundName = "player";
constexpr const char* kChannelSoundType = "wav";
constexpr const char* kFilmSoundName = "pageslider";
constexpr const char* kFilmSoundType = "caf";

// The stream of a channel key from the TV-channel list: the first entry with that "SportKey"; empty when none.
std::string listedChannelAddress(const ns::Value& sportArray, const std::string& key)
{
    if (!sportArray.isArray())
        return {};
    for (const auto& entry : sportArray.asArray()) {
        if (entry["SportKey"].isText() && entry["SportKey"].asText() == key)
            return entry["SportUrl"].isText() ? entry["SportUrl"].asText() : std::string();
    }
    return {};
}

} // namespace

void DownloadManagerController::didSelectItem(const ns::Ref<fw::LauncherView>&, const ns::Ref<fw::LauncherItem>& item)
{
    const std::string& address = item->URL;
    if (address.starts_with(kChannelURLPrefix) || !address.starts_with(kFilmURLPrefix))
        toggleTvURL(address);
    else
        toggleFilmURL(address);
}

void DownloadManagerController::toggleTvURL(const std::string& address)
{
    const auto marker = address.find(kChannelURLPrefix);
    const std::string key = marker == std::string::npos ? std::string() : address.substr(marker + std::string_view(kChannelURLPrefix).size());
    if (sys::DeviceReachability::isNetworkAvailable() && sys::DeviceReachability::isWiFiActive()) {
        std::string stream = sdk::Analytics::getConfigParams(key).value_or(std::string());
        if (stream.empty())
            stream = listedChannelAddress(sportArray, key);
        if (stream.empty())
            showAlert(AlertKind::Notice, ns::Bundle::mainBundle().localizedStringForKey("Zelvano"), "该频道暂无直播信号", std::nullopt, { "确定" });
        else
            presentPlayerScreen(*this, playerControlFull(), stream, 0, nullptr);
    } else {
        showAlert(AlertKind::Notice, ns::Bundle::mainBundle().localizedStringForKey("Zelvano"), "请打开Wifi网络", std::nullopt, { "确定" });
    }
    audioplayer(kChannelSoundName, kChannelSoundType);
}

void DownloadManagerController::toggleFilmURL(const std::string& address)
{
    PlayHistoryGrid::openPlayedVideo(PlayHistoryGrid::keyForItemURL(kItemURLPrefix, address));
    audioplayer(kFilmSoundName, kFilmSoundType);
}

void DownloadManagerController::audioplayer(std::string_view name, std::string_view type)
{
    audioPlayer = playInterfaceSound(std::string(name), std::string(type));
}

bool DownloadManagerController::willRemoveItem(const ns::Ref<fw::LauncherView>&, const ns::Ref<fw::LauncherItem>& item)
{
    launcherItem = item;
    const std::string& title = item->title();
    showAlert(AlertKind::RemovePlayed, "删除“" + title + "”", "在用户播放列表中删除“" + title + "”?", std::string("删除"), { "取消" });
    return false;
}

void DownloadManagerController::didRemoveItem(const ns::Ref<fw::LauncherView>& launcher, const ns::Ref<fw::LauncherItem>& item)
{
    DBPlayerObjectHistoryStat::instance().delStatByKey(PlayHistoryGrid::keyForItemURL(kItemURLPrefix, item->URL));
    launcher->persistLauncherItems();
}

void DownloadManagerController::cleanData(const ns::Ref<ns::Object>&)
{
    showAlert(AlertKind::ClearCaches, ns::Bundle::mainBundle().localizedStringForKey("Zelvano"),
        "确定要清除所有网络缓存数据和图片及播放列表吗?", std::string("取消"), { "确定" });
}

void DownloadManagerController::startClearing()
{
    PlayHistoryClearing::showStarted(std::static_pointer_cast<sdk::StatusBarOverlayDelegate>(self<DownloadManagerController>()));
    PlayHistoryClearing::showUnderWay();
    m_clearing.start([weak = ns::Weak<DownloadManagerController>(self<DownloadManagerController>())](const PlayHistoryClearing::Outcome& outcome) {
        // A clearing whose screen has gone shows nothing.
        if (auto screen = weak.lock())
            PlayHistoryClearing::finishForGrid(outcome, screen->launcherView.get(), kItemURLPrefix);
    });
}
