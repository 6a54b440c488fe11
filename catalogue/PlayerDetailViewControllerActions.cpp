// The detail screen's buttons: their states, what a tap does (play, offline caching, the play history),
// the icon that gates them, the interface sounds, and the chaining of a video's segments.

#include "catalogue/PlayerDetailViewController.h"

#include "catalogue/CachedVideoRecord.h"
#include "catalogue/InterfaceSound.h"
#include "catalogue/PlayerDetailRecords.h"
#include "catalogue/PlayerObject.h"
#include "foundation/Bundle.h"
#include "foundation/Format.h"
#include "foundation/NotificationCenter.h"
#include "foundation/RunLoop.h"
#include "foundation/Text.h"
#include "framework/ImageView.h"
#include "models/AppUpdateInfo.h"
#include "player/PlayerScreens.h"
#include "sdk/Analytics.h"
#include "storage/AppDownloadStat.h"
#include "storage/DBAppDownloadStat.h"
#include "storage/DBPlayerObjectHistoryStat.h"
#include "storage/PlayerObjectHistoryStat.h"
#include "system/DeviceReachability.h"
#include "uikit/AlertView.h"
#include "uikit/Button.h"
#include "uikit/Image.h"
#include "uikit/ImageScaling.h"

#include <utility>

namespace {

// Disabled, the button shows its caption greyed on the inactive picture; enabled, on its own picture, with
// its action bound once for a tap.
void setPlayerDetailButtonState(const ns::Ref<ui::Button>& button, const char* caption, const ui::Action& action,
    const char* image, bool disabled)
{
    // With a null button, nothing is changed.
    if (!button)
        return;
    if (disabled) {
        // The disabled path sets only the disabled-state caption, picture and grey (102, 102, 102)
        // title, and leaves any bound target in place.
        button->setTitle(std::string(caption), ui::ControlStates::Disabled);
        button->setBackgroundImage(ui::Image::imageNamed("playerdetail_deactivation.png"), ui::ControlStates::Disabled);
        button->setTitleColor(ui::Color::fromRGB255(102, 102, 102), ui::ControlStates::Disabled);
        button->setEnabled(false);
        return;
    }
    button->setTitle(std::string(caption), ui::ControlStates::Normal);
    button->setBackgroundImage(ui::Image::imageNamed(image), ui::ControlStates::Normal);
    // Enabled again for every video: the action must stay one action, not one more per enabling.
    button->removeTarget(action.target(), ui::ControlEvent::TouchUpInside);
    button->addTarget(action, ui::ControlEvent::TouchUpInside);
    button->setTitleColor(ui::Color::whiteColor(), ui::ControlStates::Normal);
    button->setEnabled(true);
}

bool hasPlayerAddress(const std::optional<std::string>& address)
{
    // An empty address counts the same as no address.
    return address && !address->empty();
}

} // namespace

void PlayerDetailViewController::setPlayerPlaying(bool disabled)
{
    setPlayerDetailButtonState(m_favoritebutton, "标清播放",
        ui::Action(self<PlayerDetailViewController>(), &PlayerDetailViewController::statplaying), "playerdetail_activeplay.png",
        disabled);
}

void PlayerDetailViewController::setPlayerHdPlaying(bool disabled)
{
    setPlayerDetailButtonState(m_playingbutton, "高清播放",
        ui::Action(self<PlayerDetailViewController>(), &PlayerDetailViewController::stathdplaying), "playerdetail_activeplay.png",
        disabled);
}

void PlayerDetailViewController::setPlayerDownload(bool disabled)
{
    setPlayerDetailButtonState(m_downloadbutton, "离线缓存",
        ui::Action(self<PlayerDetailViewController>(), &PlayerDetailViewController::statdownload),
        "playerdetail_activedownload.png", disabled);
}

void PlayerDetailViewController::statplaying(const ns::Ref<ns::Object>& sender)
{
    (void)sender;
    // The standard address is used; when it is absent, play falls back to the segment list.
    play(m_resolver->playerRealUrl());
}

void PlayerDetailViewController::stathdplaying(const ns::Ref<ns::Object>& sender)
{
    (void)sender;
    play(m_resolver->playerRealHdUrl());
}

void PlayerDetailViewController::play(const std::optional<std::string>& singleAddress)
{
    // What is played: the single address (no chaining), else the first segment; nothing while the icon gate is
    // closed.
    std::optional<std::pair<std::string, std::int64_t>> played;
    // While the gate is closed nothing is chosen to play, but the sound and the history attempt
    // below still run.
    if (imageHasData()) {
        if (hasPlayerAddress(singleAddress))
            played.emplace(*singleAddress, -1);
        else if (const auto& segments = m_resolver->playerRealUrls(); segments && !segments->empty())
            played.emplace(segments->front(), 0);
    }
    // The connection counts as Wi-Fi only if the network is available and Wi-Fi is active.
    const bool onWiFi = sys::DeviceReachability::isNetworkAvailable() && sys::DeviceReachability::isWiFiActive();
    // The player starts opening its address first, so that its reading thread opens it while the sound plays
    // and the history row is written here; the user sees, hears and keeps the same as in the order sound,
    // history row, player.
    if (played && onWiFi)
        presentPlayerScreen(*this, playerControlFull(), played->first, played->second, self<PlayerDetailViewController>());
    audioplayer("player", "wav");
    stathistory();
    // The alert appears only when something would have played; without Wi-Fi the player screen
    // never opens.
    if (played && !onWiFi) {
        auto alert = ns::alloc<ui::AlertView>()->initWithTitle(ns::Bundle::mainBundle().localizedStringForKey("Zelvano"),
            "请打开Wifi网络", self<PlayerDetailViewController>(), std::string("确定"), {});
        alert->show();
    }
}

void PlayerDetailViewController::statdownload(const ns::Ref<ns::Object>& sender)
{
    (void)sender;
    // The sound plays and a history row is attempted before any check, so a blocked tap still
    // gives feedback.
    audioplayer("download", "caf");
    stathistory();
    const auto& address = m_resolver->playerRealHdUrl();
    // Caching needs an open gate, a non-empty high-definition address, the online switch
    // "player_tab" and a record; the high-definition address is the one cached.
    if (!imageHasData() || !hasPlayerAddress(address) || !sdk::Analytics::isConfigSwitchOn("player_tab") || !m_playerObject)
        return;
    // When no cache record can be made from the record and address, no notification is posted.
    if (auto record = CachedVideoRecord::make(*m_playerObject, *address))
        ns::NotificationCenter::defaultCenter().postNotificationName(kStartDownloadNotification, ns::Value(record));
}

void PlayerDetailViewController::stathistory()
{
    if (!imageHasData() || !m_playerObject)
        return;
    // The row stores the icon kept by transformImage.
    DBPlayerObjectHistoryStat::instance().addStat(PlayerDetailRecords::historyRow(*m_playerObject, m_launcherImage));
}

void PlayerDetailViewController::statbrowse()
{
    if (!imageHasData())
        return;
    auto record = PlayerDetailRecords::browseRecord(m_playerDetailDictionary, m_launcherImage);
    // When the app texts yield no record, nothing is stored.
    if (!record)
        return;
    DBAppDownloadStat& store = DBAppDownloadStat::instance();
    // An application already counted once or more gets a download stat; a first visit gets a
    // browse stat.
    if (store.getDownloadCountByapplicationId(record->applicationId) >= 1)
        store.addDownloadStat(record);
    else
        store.addBrowseStat(record);
}

bool PlayerDetailViewController::imageHasData() const
{
    // An image alone is not enough; the gate stays closed unless a PNG form of it can be produced.
    return m_launcherImage && ui::ImagePNGRepresentation(m_launcherImage).has_value();
}

void PlayerDetailViewController::transformImage(const ns::Ref<ui::Image>& image)
{
    if (!image)
        return;
    const ui::Size side { kLauncherImageSide, kLauncherImageSide };
    // An icon that is already 57 x 57 is kept as it is; any other size, for example 114 x 114, is
    // scaled to 57 x 57.
    if (image->size() == side) {
        m_launcherImage = image;
        return;
    }
    m_launcherImage = ui::ImageScaledToSize(image, side);
}

void PlayerDetailViewController::didLoadImage(const ns::Ref<fw::ImageView>& imageView, const ns::Ref<ui::Image>& image)
{
    if (imageView && imageView == m_iconthumbview)
        iconArrived(image);
}

void PlayerDetailViewController::didFailLoadWithError(const ns::Ref<fw::ImageView>& imageView, const std::string&)
{
    if (imageView && imageView == m_iconthumbview)
        iconArrived(ui::Image::imageNamed(kStandInIconName));
}

void PlayerDetailViewController::iconArrived(const ns::Ref<ui::Image>& image)
{
    // The icon is stored before statbrowse runs, because statbrowse checks the gate and reads that
    // same icon.
    transformImage(image);
    statbrowse();
    showLoading(false);
}

void PlayerDetailViewController::audioplayer(const std::string& name, const std::string& type)
{
    // The new player replaces the previous one, so only the last sound's player is held.
    m_audioPlayer = playInterfaceSound(name, type);
}

void PlayerDetailViewController::PlayerVideoViewPlaybackEnded(std::int64_t nextIndex)
{
    scheduleSegment(nextIndex, true);
}

void PlayerDetailViewController::PlayerVideoAdViewPlaybackEnded(std::int64_t nextIndex)
{
    scheduleSegment(nextIndex, false);
}

void PlayerDetailViewController::PlayerVideo(const std::string& index)
{
    openSegment(index, true);
}

void PlayerDetailViewController::PlayerVideoAd(const std::string& index)
{
    openSegment(index, false);
}

void PlayerDetailViewController::scheduleSegment(std::int64_t nextIndex, bool controlFull)
{
    // The index is turned into text so that openSegment reads it the same way it reads the text
    // from PlayerVideo.
    const std::string index = ns::format("%ld", nextIndex);
    const ns::Weak<PlayerDetailViewController> weak = self<PlayerDetailViewController>();
    // Resetting replaces any pending timer, so only the latest end opens a segment; the weak
    // reference makes the timer do nothing once the page is gone.
    m_segmentTimer.reset(ns::RunLoop::main()->postAfter(kNextSegmentDelay, [weak, index, controlFull] {
        if (auto page = weak.lock())
            page->openSegment(index, controlFull);
    }));
}

void PlayerDetailViewController::openSegment(const std::string& index, bool controlFull)
{
    const auto& segments = m_resolver->playerRealUrls();
    const std::int64_t segment = ns::integerValue(index);
    // With no segments, a negative index, or an index at or past the count, nothing opens; with
    // three segments, index 3 ends the chain.
    if (!segments || segment < 0 || static_cast<std::uint64_t>(segment) >= segments->size())
        return;
    // The segment's position in the list is passed to the new player screen along with its
    // address.
    presentPlayerScreen(*this, controlFull, (*segments)[static_cast<std::size_t>(segment)], segment,
        self<PlayerDetailViewController>());
}
