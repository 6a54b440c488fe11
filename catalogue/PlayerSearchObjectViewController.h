#pragma once
// The search results shown over a catalogue page while the user types in its search bar: the catalogue
// installs one as its table controller's search view controller, and the framework's search display hands
// every change of the text to this screen's data source (PlayerSearchObjectDataSource).
//
// A tap on a result opens the shared detail screen with the record for a film (type "10") and the shared
// episode-set screen of the record's assetId for any other type; the navigator has already opened the row's
// route, and the record is then handed over. The web search row carries no record: the navigator shows its
// address in the web page and nothing more happens. The list never shows an empty or error view (a failed or
// empty search shows the web search row alone when it is allowed, else nothing). Main thread only.

#include "framework/TableViewController.h"

#include <optional>
#include <string>

class PlayerSearchObjectDataSource;

class PlayerSearchObjectViewController : public fw::TableViewController {
public:
    static constexpr const char* kFilmType = "10";

    // The plain initialisation, then a new PlayerSearchObjectDataSource as the data source.
    ns::Ref<PlayerSearchObjectViewController> init();
    // Hides the bottom bar when the screen is pushed.
    ns::Ref<ui::ViewController> initWithNibName(const std::optional<std::string>& nibName, const ns::Ref<ns::Object>& bundle) override;

    // The list's look as it is shown: a grouped style asked for, the table's height (49 points less before
    // system version 7.0), no separators, the light grey background.
    void viewWillAppear(bool animated) override;
    void didSelectObject(const ns::Ref<ns::Object>& object, const ui::IndexPath& indexPath) override;
    // Neither view is ever shown.
    void showError(bool show) override;
    void showEmpty(bool show) override;
};
