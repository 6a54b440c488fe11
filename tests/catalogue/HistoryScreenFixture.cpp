/*
 * Fills the play-history store and reads back the history screen's state for the screen's tests.
 * addHistoryRow builds one stat row with the given name, type and icon, sets every other text
 * column to "<column>:<key>" and then hands the row to the store, so a test can later trace each
 * field of a record back to its row. setPlayerControl writes the online configuration property
 * list under the sandbox's library folder. openHistory maps both routes before it opens the
 * history route. The grid readers go through the screen's launcher view, and the sound and status
 * readers read process-wide shared recorders.
 */
#include "HistoryScreenFixture.h"

#include "foundation/Class.h"
#include "foundation/PropertyList.h"
#include "foundation/Sandbox.h"
#include "framework/LauncherItem.h"
#include "framework/LauncherView.h"
#include "framework/Navigator.h"
#include "framework/URLAction.h"
#include "framework/URLMap.h"
#include "media/PlayedSounds.h"
#include "sdk/StatusBarOverlay.h"
#include "storage/PlayerObjectHistoryStat.h"

#include <filesystem>

namespace catalogue_tests {

void HistoryScreenFixture::addHistoryRow(const std::string& key, const std::string& name,
    const std::optional<std::string>& type, const ns::Ref<ui::Image>& icon)
{
    // A new row object on each call. Name, type and icon come from the arguments, and the loop
    // below fills the rest.
    auto row = ns::alloc<PlayerObjectHistoryStat>();
    row->assetKey = key;
    row->assetName = name;
    row->assetType = type;
    row->iconImage = icon;
    using Text = PlayerObjectHistoryStat::Text PlayerObjectHistoryStat::*;
    const std::pair<Text, const char*> others[] = { { &PlayerObjectHistoryStat::assetId, "assetid" },
        { &PlayerObjectHistoryStat::assetIdx, "assetidx" }, { &PlayerObjectHistoryStat::assetIdt, "assetidt" },
        { &PlayerObjectHistoryStat::assetActor, "assetactor" }, { &PlayerObjectHistoryStat::assetDirector, "assetdirector" },
        { &PlayerObjectHistoryStat::assetRegion, "assetregion" }, { &PlayerObjectHistoryStat::assetPinyin, "assetpinyin" },
        { &PlayerObjectHistoryStat::iconUrl, "iconurl" }, { &PlayerObjectHistoryStat::photoUrl, "photourl" },
        { &PlayerObjectHistoryStat::lastDatetime, "lastdatetime" }, { &PlayerObjectHistoryStat::descriptionText, "description" },
        { &PlayerObjectHistoryStat::clickTotal, "clicktotal" }, { &PlayerObjectHistoryStat::categoryName, "categoryname" },
        { &PlayerObjectHistoryStat::assetVote, "assetvote" }, { &PlayerObjectHistoryStat::assetHD, "assethd" },
        { &PlayerObjectHistoryStat::assetYear, "assetyear" } };
    // Each value embeds the key. For key "k1", assetid becomes "assetid:k1" and assetyear becomes
    // "assetyear:k1", so the values differ from row to row.
    for (const auto& [field, column] : others)
        (*row).*field = std::string(column) + ":" + key;
    // The row reaches the store only here, after every field has been set.
    store().addStat(row);
}

void HistoryScreenFixture::setPlayerControl(const std::optional<std::string>& value)
{
    // The file goes to <library>/Analytics/OnlineConfig.plist. create_directories makes the folder
    // when it is missing and does nothing when it already exists.
    const std::string folder = ns::Sandbox::libraryPath() + "/Analytics";
    std::filesystem::create_directories(folder);
    ns::Dictionary parameters;
    // With no value the file is still written, as an empty dictionary, so a value left by an
    // earlier case is replaced rather than kept.
    if (value)
        parameters.emplace("player_control", *value);
    // EXPECT rather than ASSERT: a failed write is reported, but the calling test goes on.
    EXPECT_TRUE(ns::PropertyList::writeFile(ns::Value(std::move(parameters)), folder + "/OnlineConfig.plist"));
}

ns::Ref<HistoryViewController> HistoryScreenFixture::openHistory()
{
    auto& navigator = fw::Navigator::navigator();
    // Both routes are mapped before any opening. The detail route is mapped with fromShared, not
    // from, and the tap test later finds its screen as the navigator's top controller.
    navigator.URLMap().from(kHistoryRoute, ns::Class::of<HistoryViewController>());
    navigator.URLMap().fromShared(kPlayerDetailRoute, ns::Class::of<HistoryDetailScreen>());
    // The cast gives null when the route yields anything other than a HistoryViewController, and
    // callers ASSERT on the result.
    return std::dynamic_pointer_cast<HistoryViewController>(navigator.openURLAction(fw::URLAction::actionWithURLPath(kHistoryRoute)));
}

ns::Ref<HistoryViewController> HistoryScreenFixture::appearedHistory()
{
    // Built directly, not through the navigator, so no route is mapped here. viewWillAppear is
    // called only after view() has loaded the view.
    auto screen = std::dynamic_pointer_cast<HistoryViewController>(ns::alloc<HistoryViewController>()->init());
    screen->view();
    screen->viewWillAppear(false);
    return screen;
}

std::vector<ns::Ref<fw::LauncherItem>> HistoryScreenFixture::gridItems(const HistoryViewController& screen)
{
    std::vector<ns::Ref<fw::LauncherItem>> items;
    // Pages are joined in order, so the result holds every item, first page first.
    for (const auto& page : screen.launcherView->pages())
        items.insert(items.end(), page.begin(), page.end());
    return items;
}

std::vector<std::string> HistoryScreenFixture::gridTitles(const HistoryViewController& screen)
{
    std::vector<std::string> titles;
    for (const auto& item : gridItems(screen))
        titles.push_back(item->title());
    return titles;
}

ns::Ref<fw::LauncherItem> HistoryScreenFixture::gridItem(const HistoryViewController& screen, const std::string& key)
{
    // The lookup uses the URL made from the key by the screen's own itemURLForKey, so keys that
    // contain dashes match too.
    return screen.launcherView->itemWithURL(HistoryViewController::itemURLForKey(key));
}

std::vector<std::string> HistoryScreenFixture::playedSoundNames()
{
    std::vector<std::string> names;
    // Reads the shared sound record, so the list holds every sound played so far in the current
    // process state.
    for (const auto& sound : media::PlayedSounds::shared().sounds())
        names.push_back(sound.name);
    return names;
}

std::vector<std::string> HistoryScreenFixture::statusMessages()
{
    std::vector<std::string> texts;
    // The status overlay's whole message history, oldest first as it is stored.
    for (const auto& message : sdk::StatusBarOverlay::sharedInstance().messageHistory())
        texts.push_back(message.text);
    return texts;
}

} // namespace catalogue_tests
