#pragma once
// The rows of an episode list. Every time its model finishes a load (first page or more), the whole list is
// rebuilt from all the records the model holds: one TableSubImageItem per episode or issue, titled by
// EpisodeTitle, with the actors and genres as its second and third lines, the rows' backgrounds
// alternating, the record as the row's user info and "tt://playerDetailView" as its URL. The series' head
// document gets no row but names the series and takes its place in the alternation.
//
// Building a row rewrites the record's name into the row's title (and, for variety shows and cartoons, its
// description too), so that the detail screen opened from a row shows that title. A title once made is
// made again unchanged by the next rebuild.
//
// The texts of the loading, empty and error views come from the strings table. Main thread only.

#include "framework/ListDataSource.h"

#include <optional>
#include <string>

class PlayerSetObjectModel;

class PlayerSetObjectDataSource : public fw::ListDataSource {
public:
    // The series id: the assetId its documents share.
    ns::Ref<PlayerSetObjectDataSource> initWithCategoryQuery(const std::string& categoryQuery);

    // The model this data source owns (also what model() answers).
    const ns::Ref<PlayerSetObjectModel>& playerSetObjectModel() const { return m_playerSetObjectModel; }
    ns::Ref<fw::Model> model() override;

    void tableViewDidLoadModel(const ns::Ref<ui::TableView>& tableView) override;

    std::string titleForLoading(bool reloading) override;
    std::string titleForEmpty() override;
    std::string subtitleForEmpty() override;
    std::string subtitleForError(const std::string& error) override;

    // A row's second line: "主演:" and the first three actors (the field separates them with "/").
    static std::string actorsLine(const std::optional<std::string>& assetActor);
    // A row's third line: the first three genres (the field separates them with ","), each after a space.
    static std::string genreLine(const std::optional<std::string>& categoryName);

private:
    ns::Ref<PlayerSetObjectModel> m_playerSetObjectModel;
};
