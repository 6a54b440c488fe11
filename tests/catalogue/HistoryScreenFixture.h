#pragma once
// The history screen's tests: a fresh process state (MainLoopFixture) with the play-history store of the test's
// container, a navigator whose routes give the history screen and, for the detail route, a screen that keeps the
// record it is handed, and helpers to fill the store and read the grid.

#include "support/MainLoopFixture.h"

#include "catalogue/HistoryViewController.h"
#include "catalogue/PlayerDetailReceiver.h"
#include "catalogue/PlayerObject.h"
#include "framework/ViewController.h"
#include "storage/DBPlayerObjectHistoryStat.h"

#include <optional>
#include <string>
#include <vector>

namespace fw {
class LauncherItem;
}
namespace ui {
class Image;
}

namespace catalogue_tests {

// The detail route's screen in these tests: it keeps the record handed to it.
class HistoryDetailScreen : public fw::ViewController, public PlayerDetailReceiver {
public:
    void setPlayerObject(const ns::Ref<PlayerObject>& playerObject) override { received = playerObject; }
    void refreshPlayerDetail() override { ++refreshes; }

    ns::Ref<PlayerObject> received;
    int refreshes = 0;
};

class HistoryScreenFixture : public testing_support::MainLoopFixture {
protected:
    static constexpr const char* kHistoryRoute = "tt://historyView";

    static DBPlayerObjectHistoryStat& store() { return DBPlayerObjectHistoryStat::instance(); }

    // Writes a history row: every text column reads "<column>:<key>" but the name and the type given.
    static void addHistoryRow(const std::string& key, const std::string& name, const std::optional<std::string>& type,
        const ns::Ref<ui::Image>& icon = nullptr);
    // Sets the online configuration's "player_control" (absent: none) for the next reading of the configuration.
    static void setPlayerControl(const std::optional<std::string>& value);

    // Opens the history route through the navigator as the first screen (its view appears).
    ns::Ref<HistoryViewController> openHistory();
    // A new screen made directly, its view loaded and appearing.
    static ns::Ref<HistoryViewController> appearedHistory();

    // The grid's items, page after page; and their titles.
    static std::vector<ns::Ref<fw::LauncherItem>> gridItems(const HistoryViewController& screen);
    static std::vector<std::string> gridTitles(const HistoryViewController& screen);
    // The item of that store key; null when the grid has none.
    static ns::Ref<fw::LauncherItem> gridItem(const HistoryViewController& screen, const std::string& key);

    // The names of the sounds played so far.
    static std::vector<std::string> playedSoundNames();
    // The texts of the status-bar messages shown so far.
    static std::vector<std::string> statusMessages();
};

} // namespace catalogue_tests
