/*
 * Turns a catalogue model's records into table rows. The model is created by initWithSearchQuery
 * and replaced nowhere else. setCategory cancels it and either invalidates or resets it. When a
 * load finishes, tableViewDidLoadModel keeps the leading rows that still match and appendRows
 * builds the rest. items (the list's rows) and m_builtRows are kept the same length and in the
 * same order, and each built row holds its record as userInfo, which is what the next load
 * compares against.
 */
#include "catalogue/PlayerObjectDataSource.h"

#include "catalogue/ImageServiceAddress.h"
#include "catalogue/PlayerDetailReceiver.h"
#include "catalogue/PlayerObjectModel.h"
#include "catalogue/PlayerSetObjectDataSource.h"
#include "catalogue/PlayerSetHandOver.h"
#include "catalogue/TableStarImageItem.h"
#include "foundation/Bundle.h"
#include "framework/StyleSheet.h"
#include "system/DeviceReachability.h"
#include "uikit/Image.h"

#include <utility>
#include <vector>

namespace {

// Where a catalogue row leads: the detail screen on the film page, else the record's episode set.
std::optional<std::string> catalogueRowURL(bool filmPage, const PlayerObject& record)
{
    // The film page always routes to the detail screen. Other pages get the record's episode-set
    // route, which may be none.
    if (filmPage)
        return std::string(kPlayerDetailRoute);
    return playerSetRouteForRecord(record);
}

} // namespace

ns::Ref<PlayerObjectDataSource> PlayerObjectDataSource::initWithSearchQuery(const std::string& searchQuery)
{
    m_searchappstoreModel = ns::alloc<PlayerObjectModel>()->initWithSearchQuery(searchQuery);
    appdefaultImage = ui::Image::imageNamed("playerobject_default.png");
    indicatorImage = ui::Image::imageNamed("playerobject_indicator.png");
    starforegroundImage = ui::Image::imageNamed("playerobject_starforeground.png");
    starbackgroundImage = ui::Image::imageNamed("playerobject_starbackground.png");
    return self<PlayerObjectDataSource>();
}

ns::Ref<fw::Model> PlayerObjectDataSource::model()
{
    return m_searchappstoreModel;
}

void PlayerObjectDataSource::setCategory(const std::string& category)
{
    // Before init there is no model, and the call does nothing.
    if (!m_searchappstoreModel)
        return;
    m_searchappstoreModel->cancel();
    m_searchappstoreModel->setCategory(category);
    // Invalidation needs both a network and Wi-Fi; otherwise the model is only reset.
    if (sys::DeviceReachability::isNetworkAvailable() && sys::DeviceReachability::isWiFiActive())
        m_searchappstoreModel->invalidate(true);
    else
        m_searchappstoreModel->reset();
}

void PlayerObjectDataSource::tableViewDidLoadModel(const ns::Ref<ui::TableView>& tableView)
{
    (void)tableView;
    // The value is cleared first, so every return below reports nothing unless all previous rows
    // survive.
    m_rowsKept.reset();
    if (!m_searchappstoreModel)
        return;
    const auto& records = m_searchappstoreModel->appProducts();
    // The rows already built for the records at their places stay (the list only grows at its end between
    // first pages): a page costs what its own rows cost, whatever stands above it.
    const std::size_t previousRows = items.size();
    std::size_t kept = 0;
    // A row is kept only while the list still holds the very row built here and that row still
    // carries the same record. E.g. 40 rows before and 80 records now, with the first 40
    // unchanged, gives kept = 40.
    while (kept < records.size() && kept < previousRows && kept < m_builtRows.size() && items[kept] == m_builtRows[kept]
        && m_builtRows[kept]->userInfo == records[kept])
        ++kept;
    // Rows past the matching prefix are dropped from both lists before the rest is rebuilt, which
    // keeps the two lists in step.
    items.resize(kept);
    m_builtRows.resize(kept);
    appendRows(records, kept);
    // This holds when nothing earlier was dropped. In the example 40 is reported and rows 41 to 80
    // are added. A fresh list with no previous rows reports 0.
    if (kept == previousRows)
        m_rowsKept = std::int64_t(kept);
}

void PlayerObjectDataSource::appendRows(const std::vector<ns::Ref<PlayerObject>>& records, std::size_t first)
{
    const auto& query = m_searchappstoreModel->searchQuery();
    const bool filmPage = query == "film";
    const bool artsPage = query == "arts";
    // The style is looked up once per call and shared by all new rows.
    const auto imageStyle = fw::StyleSheet::globalStyleSheet()->styleWithSelector("rectangle");
    for (std::size_t position = first; position < records.size(); ++position) {
        const auto& record = records[position];
        std::string actors = PlayerSetObjectDataSource::actorsLine(record->assetActor());
        std::string genres = PlayerSetObjectDataSource::genreLine(record->categoryName());
        // A variety show has no cast to speak of: its genres take the second line.
        if (artsPage) {
            actors = std::move(genres);
            // A moved-from string has no guaranteed contents, so it is cleared to leave the third
            // line empty.
            genres.clear();
        }
        // Numbers run from position + 1, so they continue across pages. A missing name leaves just
        // the number, and rows at even positions, starting with the first, get the true background
        // flag.
        auto row = TableStarImageItem::itemWithText(std::to_string(position + 1) + ". " + record->assetName().value_or(""),
            std::move(actors), std::nullopt, true, std::move(genres), nullptr, indicatorImage, record->assetVote(),
            starforegroundImage, starbackgroundImage, position % 2 == 0, imageAddressForPath(record->iconUrl()),
            appdefaultImage, imageStyle, catalogueRowURL(filmPage, *record), std::nullopt);
        // The next load's keep test reads this user info.
        row->userInfo = record;
        items.push_back(row);
        m_builtRows.push_back(std::move(row));
    }
}

std::optional<std::int64_t> PlayerObjectDataSource::rowsKeptByLastLoad()
{
    return m_rowsKept;
}

std::string PlayerObjectDataSource::titleForLoading(bool reloading)
{
    return ns::Bundle::mainBundle().localizedStringForKey(reloading ? "Updating Data..." : "Loading Data...");
}

std::string PlayerObjectDataSource::titleForEmpty()
{
    return ns::Bundle::mainBundle().localizedStringForKey("No Support Service.");
}

std::string PlayerObjectDataSource::subtitleForEmpty()
{
    return ns::Bundle::mainBundle().localizedStringForKey("Zelvano");
}

std::string PlayerObjectDataSource::subtitleForError(const std::string& error)
{
    (void)error;
    // The error text is ignored, so every failure shows the same subtitle.
    return ns::Bundle::mainBundle().localizedStringForKey("Sorry, there was an error loading data.");
}
