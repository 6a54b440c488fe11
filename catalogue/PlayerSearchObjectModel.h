#pragma once
// The request model of the free-text search: asks the video index for the first 50 documents whose title,
// pinyin, actors or directors match the query, over films, TV series, variety shows, cartoons and type 16.
//
// searchQuery(text) starts a new search: a text beginning "游戏王" is searched as "游戏". The query goes
// into the index query with the query syntax escaped (escapeIndexQueryValue) and then into the address as
// an escaped component, so "&", "=", ":" or ") OR (" typed by the user stay part of the text.
// A first-page load empties the list; a "more" load asks for the same 50 again and appends them. A load
// while a request is in flight, or without a query, is ignored: a new search typed meanwhile is stored and
// the list then holds the reply to the earlier query. Main thread only.

#include "catalogue/IndexRequestModel.h"
#include "catalogue/PlayerSearchObject.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class PlayerSearchObjectModel : public IndexRequestModel {
public:
    static constexpr std::uint64_t kResultsPerSearch = 50;
    // A query beginning with the first text is searched as the second.
    static constexpr std::string_view kRewrittenPrefix = "游戏王";
    static constexpr std::string_view kRewrittenQuery = "游戏";

    ns::Ref<PlayerSearchObjectModel> init();

    const std::optional<std::string>& searchQuery() const { return m_searchQuery; }
    void setSearchQuery(std::optional<std::string> searchQuery) { m_searchQuery = std::move(searchQuery); }
    const std::vector<ns::Ref<PlayerSearchObject>>& appSearchProducts() const { return m_appSearchProducts; }

    // Runs a new search: stores the (rewritten) query, resets the model's loaded state and loads the first
    // page from the network.
    void searchQuery(const std::string& text);

    void load(fw::URLRequestCachePolicy cachePolicy, bool more) override;

    // Makes a record of one index document and appends it to the list.
    void parsePlayerSearchObject(const ns::Value& document, std::vector<ns::Ref<PlayerSearchObject>>& records);

    void requestDidFinishLoad(const ns::Ref<fw::URLRequest>& request) override;

private:
    std::optional<std::string> m_searchQuery;
    std::vector<ns::Ref<PlayerSearchObject>> m_appSearchProducts;
};
