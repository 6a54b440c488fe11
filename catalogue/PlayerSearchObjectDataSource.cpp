/*
 * Turns the free-text search model's results into table rows for the search results screen, and
 * supplies its loading, empty and error texts. init makes the model and the images every row
 * shares. search passes the typed text to the model. When the model has loaded,
 * tableViewDidLoadModel makes one row per result, each leading to a detail screen or an episode
 * set. When the online switch is on it adds a final web search row for the same text.
 */
#include "catalogue/PlayerSearchObjectDataSource.h"

#include "catalogue/ImageServiceAddress.h"
#include "catalogue/PlayerDetailReceiver.h"
#include "catalogue/PlayerSearchObjectModel.h"
#include "catalogue/PlayerSetHandOver.h"
#include "catalogue/TableSearchImageItem.h"
#include "device/Settings.h"
#include "foundation/Bundle.h"
#include "foundation/Format.h"
#include "foundation/URLEscaping.h"
#include "framework/StyleSheet.h"
#include "sdk/Analytics.h"
#include "uikit/Image.h"

#include <vector>

namespace {

// Asset types are compared as text; "10" is the film type, as in the catalogue's index query.
constexpr const char* kFilmType = "10";
constexpr const char* kWebSearchPath = "/s?ie=utf-8&wd=";
// The rating the web search row shows: all five stars.
constexpr const char* kWebSearchRating = "5.0";

// Where a result row leads: the detail screen for a film, else the record's episode set.
std::optional<std::string> searchRowURL(const PlayerObject& record)
{
    if (record.assetType() == kFilmType)
        return std::string(kPlayerDetailRoute);
    return playerSetRouteForRecord(record);
}

} // namespace

// The model and the four row images are made once and shared by every row.
ns::Ref<PlayerSearchObjectDataSource> PlayerSearchObjectDataSource::init()
{
    m_playerSearchObjectModel = ns::alloc<PlayerSearchObjectModel>()->init();
    appdefaultImage = ui::Image::imageNamed("playerobject_default.png");
    indicatorImage = ui::Image::imageNamed("playerobject_indicator.png");
    starforegroundImage = ui::Image::imageNamed("playerobject_starforeground.png");
    starbackgroundImage = ui::Image::imageNamed("playerobject_starbackground.png");
    return self<PlayerSearchObjectDataSource>();
}

ns::Ref<fw::Model> PlayerSearchObjectDataSource::model()
{
    return m_playerSearchObjectModel;
}

void PlayerSearchObjectDataSource::search(const std::string& text)
{
    // Without a model the text is dropped.
    if (m_playerSearchObjectModel)
        m_playerSearchObjectModel->searchQuery(text);
}

std::string PlayerSearchObjectDataSource::webSearchAddress(const std::string& text)
{
    // The text is escaped as one component, so characters such as "&" or "=" in it stay part of
    // the search words.
    return device::Settings::shared().serviceAddress("WebSearchAddress") + kWebSearchPath
        + ns::stringByAddingPercentEscapesForComponent(text);
}

bool PlayerSearchObjectDataSource::showsWebSearchRow()
{
    // The web search row shows only while the online switch "player_tab" is on.
    return sdk::Analytics::isConfigSwitchOn("player_tab");
}

void PlayerSearchObjectDataSource::tableViewDidLoadModel(const ns::Ref<ui::TableView>& tableView)
{
    (void)tableView;
    // With no model there is nothing to build, and the previous rows stay.
    if (!m_playerSearchObjectModel)
        return;
    const auto imageStyle = fw::StyleSheet::globalStyleSheet()->styleWithSelector("rounded");
    std::vector<ns::Ref<ns::Object>> rows;
    // Rows follow the model's order. A missing name shows as empty text.
    for (const auto& record : m_playerSearchObjectModel->appSearchProducts()) {
        auto row = TableSearchImageItem::itemWithText(record->assetName().value_or(""), indicatorImage,
            record->assetVote(), starforegroundImage, starbackgroundImage, imageAddressForPath(record->iconUrl()),
            appdefaultImage, imageStyle, searchRowURL(*record));
        // The record rides on the row so that selection can find it again.
        row->userInfo = record;
        rows.push_back(std::move(row));
    }
    // Added after the results even when there are none, so an empty search can still offer the web
    // search.
    if (showsWebSearchRow()) {
        rows.push_back(TableSearchImageItem::itemWithText(
            ns::Bundle::mainBundle().localizedStringForKey("Zelvano Search"), indicatorImage, std::string(kWebSearchRating),
            starforegroundImage, starbackgroundImage, std::string("bundle://Icon.png"), appdefaultImage, imageStyle,
            webSearchAddress(m_playerSearchObjectModel->searchQuery().value_or(""))));
    }
    // The rows replace the previous items in one step.
    items = std::move(rows);
}

std::string PlayerSearchObjectDataSource::titleForLoading(bool reloading)
{
    (void)reloading;
    // The same text serves a first load and a reload.
    return ns::Bundle::mainBundle().localizedStringForKey("Searching...");
}

std::string PlayerSearchObjectDataSource::titleForEmpty()
{
    return ns::Bundle::mainBundle().localizedStringForKey("No Search Result.");
}

std::string PlayerSearchObjectDataSource::subtitleForEmpty()
{
    return ns::Bundle::mainBundle().localizedStringForKey("Zelvano");
}

ns::Ref<ui::Image> PlayerSearchObjectDataSource::imageForEmpty()
{
    // The empty and error states show no picture.
    return nullptr;
}

std::string PlayerSearchObjectDataSource::titleForError(const std::string& error)
{
    (void)error;
    return ns::Bundle::mainBundle().localizedStringForKey("Sorry, there was an search error.");
}

std::string PlayerSearchObjectDataSource::subtitleForError(const std::string& error)
{
    (void)error;
    return ns::Bundle::mainBundle().localizedStringForKey("Sorry, there was an error loading the search.");
}

ns::Ref<ui::Image> PlayerSearchObjectDataSource::imageForError(const std::string& error)
{
    (void)error;
    return nullptr;
}
