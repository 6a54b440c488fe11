#pragma once
// The request model of the free-text search: asks the video index for the documents whose title, pinyin,
// actors or directors match the query, 50 at a time, over films, TV series, variety shows, cartoons and
// type 16.
//
// searchQuery(text) starts a new search: a text beginning "游戏王" is searched as "游戏". A search load
// still in flight is cancelled first (its delegates hear of the cancellation), so the reply to an older
// text never lands over the results of a newer one, however the replies arrive. The query goes into the
// index query with the query syntax escaped (escapeIndexQueryValue) and then into the address as an escaped
// component, so "&", "=", ":" or ") OR (" typed by the user stay part of the text.
// A first-page load empties the list and asks for the first 50; a "more" load asks for the 50 after the
// records held and appends them, so a failed "more" is asked again by the next one. A load while a request is
// in flight, or without a query, is ignored. Main thread only.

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

    // Runs a new search: cancels the search in flight, stores the (rewritten) query, resets the model's
    // loaded state and loads the first page from the network.
    void searchQuery(const std::string& text);

    void load(fw::URLRequestCachePolicy cachePolicy, bool more) override;

    // Makes a record of one index document and appends it to the list.
    void parsePlayerSearchObject(const ns::Value& document, std::vector<ns::Ref<PlayerSearchObject>>& records);

    void requestDidFinishLoad(const ns::Ref<fw::URLRequest>& request) override;

private:
    std::optional<std::string> m_searchQuery;
    std::vector<ns::Ref<PlayerSearchObject>> m_appSearchProducts;
};
