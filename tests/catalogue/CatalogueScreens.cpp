/*
 * Test helpers shared by the catalogue screens' tests, all working through the navigator
 * singleton. installCatalogueRoutes must run first: it installs the cell mapping, gives the
 * navigator a 320 x 480 window and fills its URL map. Only after that can detailScreen and
 * openCataloguePage resolve their routes to screens. The remaining helpers drive a table the way a
 * user would: they read row texts and row records from a data source, tap a row and drag to the
 * list's end. onlineParametersJSON builds the JSON body that a test server returns for its online
 * parameters.
 */
#include "CatalogueScreens.h"

#include "catalogue/CatalogueCellMapping.h"
#include "catalogue/PlayerObject.h"
#include "catalogue/PlayerObjectViewController.h"
#include "catalogue/PlayerSetObjectViewController.h"
#include "foundation/Class.h"
#include "foundation/JSON.h"
#include "foundation/Value.h"
#include "framework/Navigator.h"
#include "framework/TableItem.h"
#include "framework/TableTextItem.h"
#include "framework/TableViewController.h"
#include "framework/TableViewDataSource.h"
#include "framework/URLAction.h"
#include "framework/URLMap.h"
#include "uikit/IndexPath.h"
#include "uikit/TableView.h"
#include "uikit/Window.h"

#include <gtest/gtest.h>

namespace catalogue_tests {

ns::Ref<ui::ViewController> RecordingWebPage::initWithNavigatorURL(const std::string& address, const ns::Dictionary& query)
{
    // The address is stored before the base initializer runs, so it is kept whatever that call
    // returns.
    url = address;
    return fw::ViewController::initWithNavigatorURL(address, query);
}

void installCatalogueRoutes()
{
    CatalogueCellMapping::install();
    auto& navigator = fw::Navigator::navigator();
    auto window = ns::alloc<ui::Window>();
    window->initWithFrame(ui::Rect(0, 0, 320, 480));
    navigator.setWindow(window);
    auto& map = navigator.URLMap();
    // The catch-all route is registered with from rather than fromShared, so each unmatched
    // address builds its own RecordingWebPage.
    map.from("*", ns::Class::of<RecordingWebPage>());
    map.fromShared(PlayerObjectViewController::kRoutePattern, PlayerObjectViewController::routeClass());
    map.fromShared(PlayerSetObjectViewController::kRoutePattern, PlayerSetObjectViewController::routeClass());
    // The route is shared, so detailScreen answers the same instance that a tapped row handed its
    // records to.
    map.fromShared(kPlayerDetailRoute, ns::Class::of<RecordingDetailScreen>());
}

ns::Ref<RecordingDetailScreen> detailScreen()
{
    // The cast yields null if the route resolves to anything other than a RecordingDetailScreen,
    // for example before installCatalogueRoutes has run.
    return std::dynamic_pointer_cast<RecordingDetailScreen>(fw::Navigator::navigator().viewControllerForURL(kPlayerDetailRoute));
}

ns::Ref<PlayerObjectViewController> openCataloguePage(int page)
{
    const std::string route = "tt://appProductView/" + std::to_string(page);
    return std::dynamic_pointer_cast<PlayerObjectViewController>(
        fw::Navigator::navigator().openURLAction(fw::URLAction::actionWithURLPath(route)));
}

std::vector<std::string> rowTexts(fw::TableViewDataSource& dataSource)
{
    std::vector<std::string> texts;
    // Only section 0 is read, and no table view is passed to the data source.
    const std::int64_t rows = dataSource.numberOfRowsInSection(nullptr, 0);
    for (std::int64_t row = 0; row < rows; ++row) {
        auto item = std::dynamic_pointer_cast<fw::TableTextItem>(
            dataSource.objectForRowAtIndexPath(nullptr, ui::IndexPath::indexPathForRow(row, 0)));
        // The placeholder keeps each entry at its row's index when a row holds something other
        // than a text item.
        texts.push_back(item ? item->text : "(no item)");
    }
    return texts;
}

ns::Ref<PlayerObject> rowRecord(fw::TableViewDataSource& dataSource, std::int64_t row)
{
    auto item = std::dynamic_pointer_cast<fw::TableItem>(dataSource.objectForRowAtIndexPath(nullptr, ui::IndexPath::indexPathForRow(row, 0)));
    // The result is null both when the row has no item and when its userInfo is not a
    // PlayerObject.
    return item ? std::dynamic_pointer_cast<PlayerObject>(item->userInfo) : nullptr;
}

void tapRow(fw::TableViewController& controller, std::int64_t row)
{
    controller.tableView()->tapRowAtIndexPath(ui::IndexPath::indexPathForRow(row, 0));
}

void scrollToEnd(fw::TableViewController& controller)
{
    auto table = controller.tableView();
    // Layout runs first so that contentSize reflects every row before the end offset is worked
    // out.
    table->layoutIfNeeded();
    // For example, a content height of 1000 in bounds 480 high gives an end of 520; from an offset
    // of 100 the drag is then 420.
    const double end = table->contentSize().height - table->bounds().height();
    table->drag(ui::Point { 0, end - table->contentOffset().y });
}

std::string onlineParametersJSON(const std::vector<std::pair<std::string, std::optional<std::string>>>& parameters)
{
    ns::Dictionary object;
    for (const auto& [key, value] : parameters) {
        // Keys whose value is absent are left out of the object entirely rather than written as
        // null.
        if (value)
            object[key] = ns::Value(*value);
    }
    return ns::JSON::write(ns::Value(std::move(object)));
}

} // namespace catalogue_tests
