#pragma once
// The request model of one catalogue page (films, TV series, cartoons or variety shows): asks the video
// index for the page's documents, 40 a page, filtered by an optional suffix of further query parameters,
// and keeps the records of every page loaded so far, in reply order.
//
// A first-page load empties the list and sets the page to 1 before its request goes out; a next-page load
// moves the page on by one and keeps the list. A failed or cancelled load changes no record; the page is
// not taken back. A load while a request is in flight, or without a page name, is ignored. The caller's
// cache policy is not used (see IndexRequestModel). Main thread only.

#include "catalogue/IndexRequestModel.h"
#include "catalogue/PlayerObject.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class PlayerObjectModel : public IndexRequestModel {
public:
    static constexpr std::uint64_t kResultsPerPage = 40;

    // The page name: "film", "television", "cartoon" or "arts".
    ns::Ref<PlayerObjectModel> initWithSearchQuery(const std::optional<std::string>& searchQuery);

    const std::optional<std::string>& searchQuery() const { return m_searchQuery; }
    void setSearchQuery(std::optional<std::string> searchQuery) { m_searchQuery = std::move(searchQuery); }
    // The filter suffix: further query parameters, each beginning with "&" ("&q=*:*",
    // "&q=category:...&fq=year:..."), appended to the query as they stand; nothing for none.
    const std::optional<std::string>& category() const { return m_category; }
    void setCategory(std::optional<std::string> category) { m_category = std::move(category); }
    // 1-based.
    std::uint64_t page() const { return m_page; }
    void setPage(std::uint64_t page) { m_page = page; }
    std::uint64_t resultsPerPage() const { return m_resultsPerPage; }
    void setResultsPerPage(std::uint64_t resultsPerPage) { m_resultsPerPage = resultsPerPage; }
    // Whether the last reply held fewer documents than a page.
    bool finished() const { return m_finished; }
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
    std::uint64_t m_page = 1;
    std::uint64_t m_resultsPerPage = kResultsPerPage;
    bool m_finished = false;
    std::vector<ns::Ref<PlayerObject>> m_appProducts;
};
