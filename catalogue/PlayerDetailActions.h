#pragma once
// What the detail page's three buttons do, with the records they leave, and the icon that gates them:
// - play, in standard or high definition: the single address of that definition, else the first of the
//   segments (index 0), opens in the player screen the online configuration chooses, presented from the page
//   with the page as its delegate, on Wi-Fi; otherwise the alert "请打开Wifi网络" shows. Either way the sound
//   "player" plays and the play-history row is written, the player being presented first so that its
//   address opens while the sound and the row are under way;
// - offline caching: the sound "download", the play-history row, and, with the online switch "player_tab"
//   on and a high-definition address, the download record of that address (CachedVideoRecord) handed to the
//   download engine through OfflineCacheRequest;
// - the browse record of the page's app texts, written when the icon arrives.
//
// The icon gate: until an icon is kept (keepIcon) a tap only plays its sound; nothing is played, requested
// or written. The page forgets the icon for every new video and keeps the app's icon "Icon" in place of one
// that cannot be had, so that such a video still plays and its row and share sheet show an icon of this app.
//
// The page is not retained; the resolver is shared with it. Main thread only (the page checks it at its
// entry points).

#include "foundation/Object.h"

#include <optional>
#include <string>

class PlayerAddressResolver;
class PlayerObject;
namespace media {
class AudioPlayer;
}
namespace ns {
class Value;
}
namespace ui {
class Image;
class ViewController;
}

class PlayerDetailActions : public ns::Object {
public:
    // The side of the kept icon, in points.
    static constexpr double kLauncherImageSide = 57;
    // The bundle picture that stands in for an icon that cannot be had.
    static constexpr const char* kStandInIconName = "Icon";

    PlayerDetailActions(const ns::Ref<ui::ViewController>& page, ns::Ref<PlayerAddressResolver> resolver);

    // Plays the video (the record shown, null for none) at the single address, or else its first segment.
    void play(const ns::Ref<PlayerObject>& record, const std::optional<std::string>& singleAddress);
    // Offline caching of the video at the resolver's high-definition address.
    void cacheOffline(const ns::Ref<PlayerObject>& record);
    // Writes the play-history row of the video, when the icon gate is open.
    void writeHistoryRow(const ns::Ref<PlayerObject>& record);
    // Writes the browse record of the app texts, when the icon gate is open and the texts name an application.
    void writeBrowseRecord(const ns::Value& appTexts);

    // The kept icon at 57 x 57; null until one is kept.
    const ns::Ref<ui::Image>& launcherImage() const { return m_launcherImage; }
    // The icon gate: an icon is kept and has a PNG form.
    bool imageHasData() const;
    // Keeps the icon at 57 x 57 (scaled when it measures otherwise); a null image changes nothing.
    void keepIcon(const ns::Ref<ui::Image>& image);
    void forgetIcon() { m_launcherImage = nullptr; }

    // Plays the bundle sound of that name and type once; it replaces the sound played before.
    void playSound(const std::string& name, const std::string& type);
    // The player of the last sound (null when none is kept, or when it could not be loaded).
    const ns::Ref<media::AudioPlayer>& audioPlayer() const { return m_audioPlayer; }
    void forgetSound() { m_audioPlayer = nullptr; }

private:
    ns::Weak<ui::ViewController> m_page;
    ns::Ref<PlayerAddressResolver> m_resolver;
    ns::Ref<ui::Image> m_launcherImage;
    ns::Ref<media::AudioPlayer> m_audioPlayer;
};
