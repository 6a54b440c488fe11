#pragma once
// The rows of the search results shown over a catalogue page. Each change of the search text starts a new
// search of its model (the one before is cancelled, see PlayerSearchObjectModel); every time the model
// finishes a load the list is rebuilt: one TableSearchImageItem per result, unnumbered, with the record as
// its user info and as its URL the detail screen ("tt://playerDetailView") for a film (type "10") or the
// series' episode-set screen for any other type (none for a record without an id).
//
// After the results, when the online parameter "player_tab" is "yes" (in any letter case), a last row offers
// the same text on a web search page: the address of the setting "WebSearchAddress" followed by
// "/s?ie=utf-8&wd=" and the searched text escaped as a query component (so "&", "=", "#" or blanks typed by
// the user stay part of the text). That row carries no record.
//
// The texts of the loading, empty and error views come from the strings table (the results screen shows
// only the loading one). Main thread only.

#include "framework/ListDataSource.h"

#include <optional>
#include <string>

namespace ui {
class Image;
}

class PlayerSearchObjectModel;

class PlayerSearchObjectDataSource : public fw::ListDataSource {
public:
    ns::Ref<PlayerSearchObjectDataSource> init();

    // The model this data source owns (also what model() answers).
    const ns::Ref<PlayerSearchObjectModel>& playerSearchObjectModel() const { return m_playerSearchObjectModel; }
    ns::Ref<fw::Model> model() override;

    // The search text changed: a new search.
    void search(const std::string& text) override;
    void tableViewDidLoadModel(const ns::Ref<ui::TableView>& tableView) override;

    // The address of the web search page for the text.
    static std::string webSearchAddress(const std::string& text);
    // Whether the online configuration allows the web search row.
    static bool showsWebSearchRow();

    std::string titleForLoading(bool reloading) override;
    std::string titleForEmpty() override;
    std::string subtitleForEmpty() override;
    ns::Ref<ui::Image> imageForEmpty() override;
    std::string titleForError(const std::string& error) override;
    std::string subtitleForError(const std::string& error) override;
    ns::Ref<ui::Image> imageForError(const std::string& error) override;

    // The pictures every row shares: the placeholder while a row's picture loads, the indicator, and the
    // filled and empty rating stars.
    ns::Ref<ui::Image> appdefaultImage;
    ns::Ref<ui::Image> indicatorImage;
    ns::Ref<ui::Image> starforegroundImage;
    ns::Ref<ui::Image> starbackgroundImage;

private:
    ns::Ref<PlayerSearchObjectModel> m_playerSearchObjectModel;
};
