#pragma once
// What the catalogue screens' tests share: a window and the routes the catalogue pages open (the pages
// themselves, the episode sets, a detail screen that records what it is handed, and a catch-all page that
// records its address), the online parameters served by a test's own server, helpers to drive a list, and
// the opening of a catalogue page that waits for its first load. Main thread (the test thread).

#include "catalogue/PlayerDetailReceiver.h"
#include "catalogue/PlayerObjectViewController.h"
#include "foundation/Object.h"
#include "framework/Model.h"
#include "framework/ViewController.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

class PlayerObject;
namespace fw {
class TableViewController;
class TableViewDataSource;
}
namespace ui {
class TableView;
}

namespace catalogue_tests {

// The detail screen's stand-in: keeps every record handed to it.
class RecordingDetailScreen : public fw::ViewController, public PlayerDetailReceiver {
public:
    void setPlayerObject(const ns::Ref<PlayerObject>& playerObject) override { received.push_back(playerObject); }
    void refreshPlayerDetail() override { ++refreshes; }

    std::vector<ns::Ref<PlayerObject>> received;
    int refreshes = 0;
};

// The catch-all page's stand-in: keeps the address it was opened with.
class RecordingWebPage : public fw::ViewController {
public:
    ns::Ref<ui::ViewController> initWithNavigatorURL(const std::string& url, const ns::Dictionary& query) override;
    std::string url;
};

// The catalogue's row cells, a 320 x 480 window for the navigator and the routes: "tt://appProductView/(initWithAppPage:)" and
// "tt://playerSetObjectView/(initWithPlayerSetObjectID:)" shared, "tt://playerDetailView" shared to a
// RecordingDetailScreen, "*" to a new RecordingWebPage.
void installCatalogueRoutes();
// The shared detail screen (made on first use).
ns::Ref<RecordingDetailScreen> detailScreen();

// Opens the page's route and answers its screen once it has appeared.
ns::Ref<PlayerObjectViewController> openCataloguePage(int page);

// The texts of a list's rows, in order.
std::vector<std::string> rowTexts(fw::TableViewDataSource& dataSource);
// The record a row carries; null when there is none.
ns::Ref<PlayerObject> rowRecord(fw::TableViewDataSource& dataSource, std::int64_t row);
// Taps the row as the user would (the table's delegate opens its route, then the controller hears of it).
void tapRow(fw::TableViewController& controller, std::int64_t row);
// Scrolls the list to its very end, as a drag that ends there.
void scrollToEnd(fw::TableViewController& controller);

// JSON of online parameters for a test server's "/analytics/onlineconfig" route.
std::string onlineParametersJSON(const std::vector<std::pair<std::string, std::optional<std::string>>>& parameters);

// Adds to a main-loop fixture (testing_support::MainLoopFixture or one derived from it) the opening of a
// catalogue page that waits until the page has appeared and its load has ended.
template <class MainLoopFixture>
class CataloguePageFixture : public MainLoopFixture {
protected:
    // Opens the page and waits until its first load has ended.
    ns::Ref<PlayerObjectViewController> openLoadedPage(int page)
    {
        auto screen = openCataloguePage(page);
        EXPECT_TRUE(screen);
        if (screen)
            spinUntilSettled(*screen);
        return screen;
    }

    void spinUntilSettled(PlayerObjectViewController& screen)
    {
        auto model = screen.model();
        this->spinUntil([&] { return screen.isAppeared() && !model->isLoading(); }, "the page to appear and load");
    }
};

} // namespace catalogue_tests
