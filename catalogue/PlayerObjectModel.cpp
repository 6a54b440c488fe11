/*
 * Asks the video index for one catalogue page and collects the records of every page loaded so
 * far. initWithSearchQuery sets the page name, resets paging and empties the list. load builds the
 * index query from that name, the page's start and size, and the optional filter suffix, then
 * sends it through the paged base. requestDidFinishLoad turns each reply document into a
 * PlayerObject, reports how many came, appends them and lets the base finish.
 */
#include "catalogue/PlayerObjectModel.h"

#include "foundation/Format.h"
#include "foundation/URLEscaping.h"

namespace {

constexpr const char* kCatalogueSelectFormat = "/solragent/spiderSchemaIndex/select/?fq=assetType:%u&fq=type:0"
                                      "&sort=sortrate+desc,lastmodifytimestamp+desc,year+desc&start=%llu&rows=%llu";

} // namespace

ns::Ref<PlayerObjectModel> PlayerObjectModel::initWithSearchQuery(const std::optional<std::string>& searchQuery)
{
    m_searchQuery = searchQuery;
    resetPaging();
    m_appProducts.clear();
    return self<PlayerObjectModel>();
}

// Comparing an optional with a literal is false when it is empty, so an absent name falls through
// to 10, the same as "film".
unsigned PlayerObjectModel::typeCodeForQuery(const std::optional<std::string>& searchQuery)
{
    if (searchQuery == "television")
        return 11;
    if (searchQuery == "cartoon")
        return 13;
    if (searchQuery == "arts")
        return 12;
    return 10;
}

void PlayerObjectModel::load(fw::URLRequestCachePolicy cachePolicy, bool more)
{
    if (isLoading() || !m_searchQuery || m_searchQuery->empty())
        return;

    // turnPage sets the page to 1 for a first load or moves it on by one for "more", and returns
    // the start offset sent as "start=".
    const std::uint64_t start = turnPage(more);
    // A first load empties the list before its request goes out, so the old page is gone while the
    // new one loads.
    if (!more)
        m_appProducts.clear();

    // The filter suffix is query syntax of the catalogue screen's own making, so it goes in as it stands
    // and is escaped with the rest of the address.
    std::string query = ns::format(kCatalogueSelectFormat, typeCodeForQuery(m_searchQuery), start, resultsPerPage());
    if (m_category)
        query += *m_category;
    sendPageRequest(indexServiceAddress() + ns::stringByAddingPercentEscapesUsingEncoding(query), cachePolicy, more);
}

void PlayerObjectModel::parsePlayerObject(const ns::Value& document, std::vector<ns::Ref<PlayerObject>>& records)
{
    auto record = ns::alloc<PlayerObject>();
    record->readIndexDocument(document);
    records.push_back(std::move(record));
}

void PlayerObjectModel::requestDidFinishLoad(const ns::Ref<fw::URLRequest>& request)
{
    if (const auto documents = replyDocuments(request)) {
        std::vector<ns::Ref<PlayerObject>> records;
        for (const ns::Value* document : *documents)
            parsePlayerObject(*document, records);
        // The count passed is this reply's records only, taken before they join the list.
        pageDidArrive(records.size());
        m_appProducts.insert(m_appProducts.end(), records.begin(), records.end());
    }
    // The base runs last, whether or not the reply held any documents.
    IndexRequestModel::requestDidFinishLoad(request);
}
