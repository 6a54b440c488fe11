#pragma once
// The request model of one catalogue page (films, TV series, cartoons or variety shows): asks the video
// index for the page's documents, 40 a page, filtered by an optional suffix of further query parameters,
// and keeps the records of every page loaded so far, in reply order.
//
// A first-page load empties the list and sets the page to 1 before its request goes out; a next-page load
// moves the page on by one and keeps the list. A failed or cancelled load changes no record, and a failed or
// cancelled next page is asked again by the next "more" (see PagedIndexRequestModel). A load while a request
// is in flight, or without a page name, is ignored. The caller's cache policy decides only whether a first
// page asked for from the network only goes to the server on Wi-Fi (see PagedIndexRequestModel); the request
// itself always uses the index's policy and expiry (see IndexRequestModel). Main thread only.

#include "catalogue/PagedIndexRequestModel.h"
#include "catalogue/PlayerObject.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class PlayerObjectModel : public PagedIndexRequestModel {
public:
    // The page name: "film", "television", "cartoon" or "arts".
    ns::Ref<PlayerObjectModel> initWithSearchQuery(const std::optional<std::string>& searchQuery);

    const std::optional<std::string>& searchQuery() const { return m_searchQuery; }
    void setSearchQuery(std::optional<std::string> searchQuery) { m_searchQuery = std::move(searchQuery); }
    // The filter suffix: further query parameters, each beginning with "&" ("&q=*:*",
    // "&q=category:...&fq=year:..."), appended to the query as they stand; nothing for none.
    const std::optional<std::string>& category() const { return m_category; }
    void setCategory(std::optional<std::string> category) { m_category = std::move(category); }
    const std::vector<ns::Ref<PlayerObject>>& appProducts() const { return m_appProducts; }

    // The index type the page name asks for: "film" 10, "television" 11, "cartoon" 13, "arts" 12, any
    // other name 10.
    static unsigned typeCodeForQuery(const std::optional<std::string>& searchQuery);

    void load(fw::URLRequestCachePolicy cachePolicy, bool more) override;

    // Makes a record of one index document and appends it to the list.
    void parsePlayerObject(const ns::Value& document, std::vector<ns::Ref<PlayerObject>>& records);

    void requestDidFinishLoad(const ns::Ref<fw::URLRequest>& request) override;

private:
    std::optional<std::string> m_searchQuery;
    std::optional<std::string> m_category;
    std::vector<ns::Ref<PlayerObject>> m_appProducts;
};
