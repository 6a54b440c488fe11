/*
 * Builds and runs the free-text index search and collects its records. searchQuery cancels, stores
 * the text and resets, then load turns the stored query into the select address, and
 * requestDidFinishLoad appends each reply's records before the base class finishes. Each request's
 * offset is the number of records already held, so paging keeps no counter of its own.
 */
#include "catalogue/PlayerSearchObjectModel.h"

#include "catalogue/IndexQueryEscaping.h"
#include "foundation/Text.h"

#include <string>

namespace {

// addressWithValues fills each %@ in order: the escaped query four times (title, pinyin prefix and
// the two personnel fields, boosted 7, 6, 6 and 5), then the start offset, then the row count.
constexpr std::string_view kSearchSelectFormat =
    "/solragent/spiderSchemaIndex/select/?q=(assetName:%@)^7 OR (pinyin:%@*)^6 OR (personnel1:%@)^6 OR "
    "(personnel2:%@)^5&fq=type:0&fq=(assetType:10) OR (assetType:11) OR (assetType:12) OR (assetType:13) OR "
    "(assetType:16)&sort=assetType asc,year desc,lastmodifytimestamp desc&start=%@&rows=%@";

} // namespace

ns::Ref<PlayerSearchObjectModel> PlayerSearchObjectModel::init()
{
    m_searchQuery.reset();
    m_appSearchProducts.clear();
    return self<PlayerSearchObjectModel>();
}

void PlayerSearchObjectModel::searchQuery(const std::string& text)
{
    cancel();
    // Any text starting with the prefix becomes the whole rewritten query, so anything typed after
    // the prefix is dropped.
    m_searchQuery = ns::hasPrefix(text, kRewrittenPrefix) ? std::string(kRewrittenQuery) : text;
    reset();
    load(fw::kURLRequestCachePolicyNetwork, false);
}

void PlayerSearchObjectModel::load(fw::URLRequestCachePolicy cachePolicy, bool more)
{
    (void)cachePolicy; // every index request fixes its own policy
    if (isLoading() || !m_searchQuery || m_searchQuery->empty())
        return;

    if (!more)
        m_appSearchProducts.clear();
    setLoadingMore(more);

    const std::string query = escapeIndexQueryValue(*m_searchQuery);
    // Example: after a first page of 50 records, a more load asks from start=50, and a first-page
    // load, having just emptied the list, asks from start=0.
    const std::string start = std::to_string(m_appSearchProducts.size());
    const std::string rows = std::to_string(kResultsPerSearch);
    sendIndexRequest(indexServiceAddress()
        + addressWithValues(kSearchSelectFormat, { query, query, query, query, start, rows }));
}

void PlayerSearchObjectModel::parsePlayerSearchObject(
    const ns::Value& document, std::vector<ns::Ref<PlayerSearchObject>>& records)
{
    auto record = ns::alloc<PlayerSearchObject>();
    record->readIndexDocument(document);
    records.push_back(std::move(record));
}

void PlayerSearchObjectModel::requestDidFinishLoad(const ns::Ref<fw::URLRequest>& request)
{
    if (const auto documents = replyDocuments(request)) {
        std::vector<ns::Ref<PlayerSearchObject>> records;
        for (const ns::Value* document : *documents)
            parsePlayerSearchObject(*document, records);
        // The records are appended before the base class is told of the finish, so the list
        // already holds them by then; a reply without documents adds nothing.
        m_appSearchProducts.insert(m_appSearchProducts.end(), records.begin(), records.end());
    }
    IndexRequestModel::requestDidFinishLoad(request);
}
