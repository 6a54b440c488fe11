#pragma once
// The my-videos screen's playlist pane: a launcher grid, 4 x 4 a page, of the 16 TV channels of a first start
// and of the videos played before (from the play-history store, each with its type's badge), persisted under
// "playlist_launcher". A tap on a channel plays its stream on Wi-Fi (the online parameter of its key, else the
// "Sport" list's address; an alert when there is none, or no Wi-Fi); a tap on a played video opens it. Both
// play an interface sound. Removing a played video asks first, then deletes its history row. The screen's left
// bar button asks to clear the network caches with the playlist.
//
// Decisions of this pane:
// - A grid item's store key is the text after "fb://playlist_item-" (a key holding "-" stays whole).
// - Its alerts are told apart by which alert they are (the pane keeps the ones it waits on), not by titles.
// - The clearing runs on a thread of its own and hands its outcome to the main thread, where the grid drops
//   the cleared items and saves itself, and "已成功清理缓存" shows only then.
// - A channel without a stream address shows an alert instead of opening an empty player.
//
// The pane reaches its screen through DownloadListParent (held weakly): the player opens over the screen, and
// the screen's right bar item follows the grid's editing. Main thread only.

#include "catalogue/PlayHistoryClearing.h"
#include "downloads/screens/DownloadListParent.h"
#include "foundation/Value.h"
#include "framework/LauncherViewDelegate.h"
#include "sdk/StatusBarOverlay.h"
#include "uikit/AlertView.h"
#include "uikit/Geometry.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace media {
class AudioPlayer;
}
namespace ui {
class BarButtonItem;
}

class DownloadManagerPlaylist : public ns::Object, public fw::LauncherViewDelegate, public ui::AlertViewDelegate,
                                public sdk::StatusBarOverlayDelegate {
public:
    static constexpr const char* kPersistenceKey = "playlist_launcher";
    static constexpr const char* kItemURLPrefix = "fb://playlist_item-";
    static constexpr const char* kChannelURLPrefix = "tv://";
    static constexpr const char* kFilmURLPrefix = "fb://";

    // The grid in the frame, restored from what it saved or else with the channels; the screen is not
    // retained. The screen adds the grid to its view.
    ns::Ref<DownloadManagerPlaylist> initWithFrame(const ui::Rect& frame, const ns::Ref<DownloadListParent>& screen);

    // Null once the screen's view was unloaded.
    const ns::Ref<fw::LauncherView>& launcherView() const { return m_launcherView; }
    // The grid's edit button for the right of the navigation bar, "编辑" or "完成" as the grid edits; null
    // without a grid.
    ns::Ref<ui::BarButtonItem> editItem() const;
    // Puts the played videos from the history into the grid and saves it.
    void refreshPlayedVideos();
    // Forgets the item asked about and the sound player (a memory warning).
    void releaseMemory();
    // Forgets the grid (the screen's view was unloaded).
    void releaseGrid();

    // Plays a TV channel / opens a played video, by the grid item's address.
    void toggleTvURL(const std::string& address);
    void toggleFilmURL(const std::string& address);
    // Plays the bundle's sound of that name and type, kept in audioPlayer.
    void audioplayer(std::string_view name, std::string_view type);
    // Asks whether to clear the network caches, the pictures and the playlist.
    void cleanData(const ns::Ref<ns::Object>& sender);

    // The launcher grid's delegate.
    void didSelectItem(const ns::Ref<fw::LauncherView>& launcher, const ns::Ref<fw::LauncherItem>& item) override;
    bool willRemoveItem(const ns::Ref<fw::LauncherView>& launcher, const ns::Ref<fw::LauncherItem>& item) override;
    void didRemoveItem(const ns::Ref<fw::LauncherView>& launcher, const ns::Ref<fw::LauncherItem>& item) override;
    void launcherViewDidBeginEditing(const ns::Ref<fw::LauncherView>& launcher) override;
    void launcherViewDidEndEditing(const ns::Ref<fw::LauncherView>& launcher) override;

    void clickedButtonAtIndex(const ns::Ref<ui::AlertView>& alertView, std::int64_t buttonIndex) override;

    // The played video whose removal is asked about.
    ns::Ref<fw::LauncherItem> launcherItem;
    ns::Ref<media::AudioPlayer> audioPlayer;
    // The TV channels' list ("Sport" of the bundle).
    ns::Value sportArray;

private:
    void showNotice(const std::string& message);
    void startClearing();

    ns::Weak<DownloadListParent> m_screen;
    ns::Ref<fw::LauncherView> m_launcherView;
    ns::Weak<ui::AlertView> m_clearAlert;
    ns::Weak<ui::AlertView> m_removeAlert;
    PlayHistoryClearing m_clearing;
};
