#pragma once
// The history screen: the played videos as a paged grid of icons, one per row of the play-history store
// (newest first), each with its title and a one-letter badge for its type. A tap opens the shared detail
// screen with the stored record; in editing mode an icon can be deleted after a confirmation, which also
// deletes its row; a bar button clears the whole history and the cached network data on a thread of its own,
// with messages over the status bar. The grid keeps its items in the user defaults under "history_launcher",
// so it shows its last items before the store is read; items whose rows have gone stay until deleted.
//
// The clearing goes as PlayHistoryClearing says; a clearing whose screen has gone by the time it ends shows
// nothing.
//
// Alerts are told apart by which alert they are (the screen keeps the ones it shows), not by their titles.
// An icon's store key is the text after the items' address prefix "fb://history_item-", so keys that hold a
// "-" themselves are kept whole. Main thread only.

#include "catalogue/PlayHistoryClearing.h"
#include "framework/LauncherViewDelegate.h"
#include "framework/ViewController.h"
#include "sdk/StatusBarOverlay.h"
#include "uikit/AlertView.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace fw {
class LauncherItem;
class LauncherView;
}
namespace media {
class AudioPlayer;
}

class HistoryViewController : public fw::ViewController, public fw::LauncherViewDelegate,
                              public sdk::StatusBarOverlayDelegate, public ui::AlertViewDelegate {
public:
    static constexpr const char* kPersistenceKey = "history_launcher";
    static constexpr const char* kItemURLPrefix = "fb://history_item-";
    static constexpr const char* kClearedMessage = PlayHistoryClearing::kClearedMessage;
    static constexpr const char* kClearingFailedMessage = PlayHistoryClearing::kClearingFailedMessage;

    // The grid; from loadView to viewDidUnload.
    ns::Ref<fw::LauncherView> launcherView;
    // The item waiting for its delete confirmation.
    ns::Ref<fw::LauncherItem> launcherItem;
    // The sound last played.
    ns::Ref<media::AudioPlayer> audioPlayer;

    ~HistoryViewController() override;

    ns::Ref<ui::ViewController> initWithNibName(const std::optional<std::string>& nibName, const ns::Ref<ns::Object>& bundle) override;
    // A label of its own (white bold text) as the navigation item's title view; also the screen's title.
    void setTitleEx(const std::string& text);

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidUnload() override;
    void didReceiveMemoryWarning() override;

    // The grid asks before it removes an item: the screen asks the user and answers no.
    bool willRemoveItem(const ns::Ref<fw::LauncherView>& launcher, const ns::Ref<fw::LauncherItem>& item) override;
    void didRemoveItem(const ns::Ref<fw::LauncherView>& launcher, const ns::Ref<fw::LauncherItem>& item) override;
    void didSelectItem(const ns::Ref<fw::LauncherView>& launcher, const ns::Ref<fw::LauncherItem>& item) override;
    void launcherViewDidBeginEditing(const ns::Ref<fw::LauncherView>& launcher) override;
    void launcherViewDidEndEditing(const ns::Ref<fw::LauncherView>& launcher) override;

    // The clear button's action: asks whether to clear everything.
    void cleanData(const ns::Ref<ns::Object>& sender);
    void clickedButtonAtIndex(const ns::Ref<ui::AlertView>& alertView, std::int64_t buttonIndex) override;

    // Plays the bundle's sound of that name and type in a new player kept in audioPlayer; a sound that
    // fails to load plays nothing.
    void audioplayer(std::string_view name, std::string_view type);

    // The store key an item's address stands for (see the class comment).
    static std::string keyForItemURL(const std::string& url);
    static std::string itemURLForKey(const std::string& key);
    // The grid's rows per page for a view of that height: the whole height (the tab bar's strip included), in
    // whole points, over 100.
    static std::int64_t rowsPerPage(double viewHeight);

    // The alerts shown now; null when none.
    const ns::Ref<ui::AlertView>& deleteAlert() const { return m_deleteAlert; }
    const ns::Ref<ui::AlertView>& clearAlert() const { return m_clearAlert; }

private:
    void startClearing();
    void installEditButton(const char* titleKey, void (fw::LauncherView::*action)());

    ns::Ref<ui::AlertView> m_deleteAlert;
    ns::Ref<ui::AlertView> m_clearAlert;
    // Destroying the screen waits for the clearing threads it started.
    PlayHistoryClearing m_clearing;
};
