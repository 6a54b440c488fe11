/*
 * Carries out the detail page's button actions using the addresses the shared resolver has already
 * written, gated on a kept icon that has a PNG form. play and cacheOffline play their sound and
 * write the history row, and writeBrowseRecord files the app texts into the download store. Until
 * keepIcon has run, taps only sound. The page is held weakly and serves as presenter and delegate
 * of the player screen and the alert.
 */
#include "catalogue/PlayerDetailActions.h"

#include "catalogue/CachedVideoRecord.h"
#include "catalogue/InterfaceSound.h"
#include "catalogue/OfflineCacheRequest.h"
#include "catalogue/PlayerAddressResolver.h"
#include "catalogue/PlayerDetailRecords.h"
#include "catalogue/PlayerObject.h"
#include "foundation/Bundle.h"
#include "foundation/Value.h"
#include "player/PlayerScreens.h"
#include "sdk/Analytics.h"
#include "storage/AppDownloadStat.h"
#include "storage/DBAppDownloadStat.h"
#include "storage/DBPlayerObjectHistoryStat.h"
#include "storage/PlayerObjectHistoryStat.h"
#include "system/DeviceReachability.h"
#include "uikit/AlertView.h"
#include "uikit/Image.h"
#include "uikit/ImageScaling.h"
#include "uikit/ViewController.h"

#include <cstdint>
#include <utility>

namespace {

// A present but empty address counts as none, so play falls through to the segments.
bool hasPlayerAddress(const std::optional<std::string>& address)
{
    return address && !address->empty();
}

} // namespace

PlayerDetailActions::PlayerDetailActions(const ns::Ref<ui::ViewController>& page, ns::Ref<PlayerAddressResolver> resolver)
    : m_page(page)
    , m_resolver(std::move(resolver))
{
}

void PlayerDetailActions::play(const ns::Ref<PlayerObject>& record, const std::optional<std::string>& singleAddress)
{
    const auto page = m_page.lock();
    // With the page gone nothing happens, not even the sound.
    if (!page)
        return;
    // What is played: the single address (no chaining), else the first segment; nothing while the icon gate is
    // closed.
    std::optional<std::pair<std::string, std::int64_t>> played;
    if (imageHasData()) {
        if (hasPlayerAddress(singleAddress))
            played.emplace(*singleAddress, -1);
        else if (const auto& segments = m_resolver->playerRealUrls(); segments && !segments->empty())
            played.emplace(segments->front(), 0);
    }
    // Playing needs both a reachable network and active Wi-Fi; in any other state, when there is
    // something to play, the alert shows instead.
    const bool onWiFi = sys::DeviceReachability::isNetworkAvailable() && sys::DeviceReachability::isWiFiActive();
    // The player starts opening its address first, so that its reading thread opens it while the sound plays
    // and the history row is written here; the user sees, hears and keeps the same as in the order sound,
    // history row, player.
    if (played && onWiFi)
        presentPlayerScreen(*page, playerControlFull(), played->first, played->second, page);
    playSound("player", "wav");
    writeHistoryRow(record);
    if (played && !onWiFi) {
        auto alert = ns::alloc<ui::AlertView>()->initWithTitle(ns::Bundle::mainBundle().localizedStringForKey("Zelvano"),
            "请打开Wifi网络", std::dynamic_pointer_cast<ui::AlertViewDelegate>(page), std::string("确定"), {});
        alert->show();
    }
}

void PlayerDetailActions::cacheOffline(const ns::Ref<PlayerObject>& record)
{
    playSound("download", "caf");
    writeHistoryRow(record);
    const auto& address = m_resolver->playerRealHdUrl();
    // The sound and the row come before this gate, so a tap always sounds even when nothing is
    // requested.
    if (!record || !imageHasData() || !hasPlayerAddress(address) || !sdk::Analytics::isConfigSwitchOn("player_tab"))
        return;
    // make may give nothing, in which case no request is sent.
    if (auto item = CachedVideoRecord::make(*record, *address))
        OfflineCacheRequest::request(item);
}

void PlayerDetailActions::writeHistoryRow(const ns::Ref<PlayerObject>& record)
{
    if (!record || !imageHasData())
        return;
    DBPlayerObjectHistoryStat::instance().addStat(PlayerDetailRecords::historyRow(*record, m_launcherImage));
}

void PlayerDetailActions::writeBrowseRecord(const ns::Value& appTexts)
{
    if (!imageHasData())
        return;
    auto record = PlayerDetailRecords::browseRecord(appTexts, m_launcherImage);
    if (!record)
        return;
    DBAppDownloadStat& store = DBAppDownloadStat::instance();
    // An application that already has a download row gets this record as a download stat; one with
    // none is recorded as browsed.
    if (store.getDownloadCountByapplicationId(record->applicationId) >= 1)
        store.addDownloadStat(record);
    else
        store.addBrowseStat(record);
}

bool PlayerDetailActions::imageHasData() const
{
    return m_launcherImage && ui::ImagePNGRepresentation(m_launcherImage).has_value();
}

void PlayerDetailActions::keepIcon(const ns::Ref<ui::Image>& image)
{
    if (!image)
        return;
    const ui::Size side { kLauncherImageSide, kLauncherImageSide };
    // An icon already 57 x 57 is kept as it is; a 114 x 114 one is replaced by a scaled copy.
    m_launcherImage = image->size() == side ? image : ui::ImageScaledToSize(image, side);
}

void PlayerDetailActions::playSound(const std::string& name, const std::string& type)
{
    // The kept reference holds the player until the next sound or forgetSound replaces it.
    m_audioPlayer = playInterfaceSound(name, type);
}
