/*
 * Builds the rows of an episode list from the set model's records. tableViewDidLoadModel walks
 * every record once. For each one it asks a single EpisodeTitle for the title, builds a
 * TableSubImageItem through episodeRow for every record but the head document, and writes the
 * title back into the record. actorsLine and genreLine shape a row's second and third lines from
 * the index fields.
 */
#include "catalogue/PlayerSetObjectDataSource.h"

#include "catalogue/EpisodeTitle.h"
#include "catalogue/ImageServiceAddress.h"
#include "catalogue/PlayerDetailReceiver.h"
#include "catalogue/PlayerSetObjectModel.h"
#include "catalogue/PlayerSetObject.h"
#include "catalogue/TableSubImageItem.h"
#include "foundation/Bundle.h"
#include "foundation/Text.h"
#include "framework/StyleSheet.h"
#include "uikit/Image.h"

#include <algorithm>
#include <vector>

namespace {

constexpr std::size_t kEpisodeRowListedParts = 3;

// The first parts of a field that lists several values, each after a space.
std::string episodeRowListedParts(std::string_view field, std::string_view separator)
{
    // Example: "A/B/C/D" split on "/" gives " A B C"; a field with two parts gives just those two,
    // each after a space.
    const std::vector<std::string> parts = ns::split(field, separator);
    std::string line;
    for (std::size_t i = 0; i < std::min(parts.size(), kEpisodeRowListedParts); ++i)
        line += " " + parts[i];
    return line;
}

// Variety shows and cartoons describe an episode by its title.
bool episodeRowKeepsDescriptionAsTitle(const std::optional<std::string>& assetType)
{
    // The type "13" is compared as it stands, alongside the variety type.
    return assetType == EpisodeTitle::kVarietyType || assetType == "13";
}

// The pictures and style every row of the list shares.
struct EpisodeRowLook {
    ns::Ref<ui::Image> indicator = ui::Image::imageNamed("playerobject_indicator.png");
    ns::Ref<ui::Image> starFore = ui::Image::imageNamed("playerobject_starforeground.png");
    ns::Ref<ui::Image> starBack = ui::Image::imageNamed("playerobject_starbackground.png");
    ns::Ref<ui::Image> defaultImage = ui::Image::imageNamed("playerobject_default.png");
    ns::Ref<fw::Style> imageStyle = fw::StyleSheet::globalStyleSheet()->styleWithSelector("rectangle");
};

ns::Ref<ns::Object> episodeRow(const ns::Ref<PlayerSetObject>& record, const std::string& title, bool usedarkbackground,
    const EpisodeRowLook& look)
{
    std::string actors = PlayerSetObjectDataSource::actorsLine(record->assetActor());
    std::string genres = PlayerSetObjectDataSource::genreLine(record->categoryName());
    // A variety show has no cast to speak of: its genres take the second line.
    if (record->assetType() == EpisodeTitle::kVarietyType) {
        // genres is cleared after the move so it is empty whatever the moved-from string holds;
        // such a row shows its genres on the second line and nothing on the third.
        actors = std::move(genres);
        genres.clear();
    }
    auto row = TableSubImageItem::itemWithText(title, actors, std::nullopt, true, genres, nullptr, look.indicator,
        record->assetVote(), look.starFore, look.starBack, usedarkbackground, imageAddressForPath(record->iconUrl()),
        look.defaultImage, look.imageStyle, std::string(kPlayerDetailRoute), std::nullopt);
    // The record in userInfo is what PlayerSetObjectViewController::didSelectObject reads to hand
    // to the detail screen.
    row->userInfo = record;
    return row;
}

} // namespace

ns::Ref<PlayerSetObjectDataSource> PlayerSetObjectDataSource::initWithCategoryQuery(const std::string& categoryQuery)
{
    m_playerSetObjectModel = ns::alloc<PlayerSetObjectModel>()->initWithCategoryQuery(categoryQuery);
    return self<PlayerSetObjectDataSource>();
}

ns::Ref<fw::Model> PlayerSetObjectDataSource::model()
{
    return m_playerSetObjectModel;
}

std::string PlayerSetObjectDataSource::actorsLine(const std::optional<std::string>& assetActor)
{
    // An absent field still gives the bare "主演:", and "A/B" gives "主演: A B".
    return "主演:" + (assetActor ? episodeRowListedParts(*assetActor, "/") : std::string {});
}

std::string PlayerSetObjectDataSource::genreLine(const std::optional<std::string>& categoryName)
{
    return categoryName ? episodeRowListedParts(*categoryName, ",") : std::string {};
}

void PlayerSetObjectDataSource::tableViewDidLoadModel(const ns::Ref<ui::TableView>& tableView)
{
    (void)tableView;
    // Without a model the items stay as they were.
    if (!m_playerSetObjectModel)
        return;
    // One look is made per rebuild and shared by every row, so the images and the style are looked
    // up once per load, not once per row.
    const EpisodeRowLook look;
    // A single EpisodeTitle serves the whole pass, and the records come sorted by idx, so the head
    // document at idx 0 is seen before the episodes it names.
    EpisodeTitle titles;
    std::vector<ns::Ref<ns::Object>> rows;
    const auto& records = m_playerSetObjectModel->newsArticles();
    for (std::size_t position = 0; position < records.size(); ++position) {
        const auto& record = records[position];
        const std::string title = titles.titleFor(record->assetIdx(), record->assetType(), record->assetName());
        // The head document has no row, but it names the series and takes its turn in the alternation.
        if (EpisodeTitle::episodeNumber(record->assetIdx()) != 0)
            rows.push_back(episodeRow(record, title, position % 2 == 0, look));
        // The name is rewritten only after titleFor has read it, so each title in this pass comes
        // from the name as it stood before the pass.
        record->setAssetName(title);
        if (episodeRowKeepsDescriptionAsTitle(record->assetType()))
            record->setDescription(title);
    }
    // The item list is replaced, not appended to, so after a more load the list shows every record
    // the model holds.
    items = std::move(rows);
}

std::string PlayerSetObjectDataSource::titleForLoading(bool reloading)
{
    // A reload and a first load show different texts.
    return ns::Bundle::mainBundle().localizedStringForKey(reloading ? "Updating Data..." : "Loading Data...");
}

std::string PlayerSetObjectDataSource::titleForEmpty()
{
    return ns::Bundle::mainBundle().localizedStringForKey("No Support Service.");
}

std::string PlayerSetObjectDataSource::subtitleForEmpty()
{
    return ns::Bundle::mainBundle().localizedStringForKey("Zelvano");
}

std::string PlayerSetObjectDataSource::subtitleForError(const std::string& error)
{
    (void)error;
    return ns::Bundle::mainBundle().localizedStringForKey("Sorry, there was an error loading data.");
}
