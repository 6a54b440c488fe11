#pragma once
// The rows of one catalogue page (films, TV series, cartoons or variety shows). It owns the page's request
// model and, every time the model finishes a load (first page or more), brings the list in line with all
// the records the model holds (the rows it built for the records still at their places stay, and when a
// load only added records, it only adds their rows and says so to the table's controller): one
// TableStarImageItem per record, numbered from 1 across every page loaded
// (the first row of the second page is 41), the actors and genres as its second and third lines (on the
// variety page the genres take the second line and the third stays empty), dark and light backgrounds in
// turn, the record as the row's user info, and as its URL the detail screen ("tt://playerDetailView") on
// the film page or the series' episode-set screen on the others (none for a record without an id).
//
// setCategory() hands the page a new filter suffix and prepares the reload that follows: a load still in
// flight is cancelled (its rows would belong to the old filter); on Wi-Fi the first page the model last
// loaded is erased from the URL cache, so that the server answers; on another network, or with none, the
// model only forgets its load, and a stored reply may answer the reload while it is fresh.
//
// The texts of the loading, empty and error views come from the strings table. Main thread only.

#include "framework/ListDataSource.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ui {
class Image;
}

class PlayerObject;
class PlayerObjectModel;
class TableStarImageItem;

class PlayerObjectDataSource : public fw::ListDataSource {
public:
    // The page's query name: "film", "television", "cartoon" or "arts".
    ns::Ref<PlayerObjectDataSource> initWithSearchQuery(const std::string& searchQuery);

    // The model this data source owns (also what model() answers).
    const ns::Ref<PlayerObjectModel>& searchappstoreModel() const { return m_searchappstoreModel; }
    ns::Ref<fw::Model> model() override;

    // The filter suffix the model appends to its query, and the reload rule (see the class comment).
    void setCategory(const std::string& category);

    void tableViewDidLoadModel(const ns::Ref<ui::TableView>& tableView) override;
    // The rows before the page the last load added, when it kept them all.
    std::optional<std::int64_t> rowsKeptByLastLoad() override;

    std::string titleForLoading(bool reloading) override;
    std::string titleForEmpty() override;
    std::string subtitleForEmpty() override;
    std::string subtitleForError(const std::string& error) override;

    // The pictures every row shares: the placeholder while a row's picture loads, the indicator, and the
    // filled and empty rating stars.
    ns::Ref<ui::Image> appdefaultImage;
    ns::Ref<ui::Image> indicatorImage;
    ns::Ref<ui::Image> starforegroundImage;
    ns::Ref<ui::Image> starbackgroundImage;

private:
    // Builds the rows of the records from the given place on, after the rows already listed.
    void appendRows(const std::vector<ns::Ref<PlayerObject>>& records, std::size_t first);

    ns::Ref<PlayerObjectModel> m_searchappstoreModel;
    // The rows this data source built, in list order: a row of items still is its own while it is the
    // same object as here.
    std::vector<ns::Ref<TableStarImageItem>> m_builtRows;
    std::optional<std::int64_t> m_rowsKept;
};
