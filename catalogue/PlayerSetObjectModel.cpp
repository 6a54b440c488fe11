/*
 * Builds and runs the episode-set request and collects its records. load takes the offset from the
 * paging base class and sends the filtered select. requestDidFinishLoad parses the reply, reports
 * the page's size to the base class, and appends the records before the base class finishes.
 */
#include "catalogue/PlayerSetObjectModel.h"

#include "catalogue/IndexQueryEscaping.h"

#include <string>
#include <string_view>

namespace {

// The three %@ take, in order, the start offset, the page size and the escaped series id; q=*:*
// together with the id filter selects every document of the series.
constexpr std::string_view kEpisodeSelectFormat =
    "/solragent/spiderSchemaIndex/select/?q=*:*&sort=idx+asc&start=%@&rows=%@&fq=id:%@";

} // namespace

ns::Ref<PlayerSetObjectModel> PlayerSetObjectModel::initWithCategoryQuery(const std::optional<std::string>& categoryQuery)
{
    m_categoryQuery = categoryQuery;
    resetPaging();
    m_newsArticles.clear();
    return self<PlayerSetObjectModel>();
}

void PlayerSetObjectModel::load(fw::URLRequestCachePolicy cachePolicy, bool more)
{
    if (isLoading() || !m_categoryQuery || m_categoryQuery->empty())
        return;

    // The offset comes from the base class's paging for this load, and is taken before a
    // first-page load empties the list.
    const std::string start = std::to_string(turnPage(more));
    if (!more)
        m_newsArticles.clear();
    const std::string rows = std::to_string(resultsPerPage());
    sendPageRequest(indexServiceAddress() + addressWithValues(kEpisodeSelectFormat, { start, rows, escapeIndexQueryValue(*m_categoryQuery) }),
        cachePolicy, more);
}

void PlayerSetObjectModel::parsePlayerSetObject(const ns::Value& document, std::vector<ns::Ref<PlayerSetObject>>& records)
{
    auto record = ns::alloc<PlayerSetObject>();
    // BecomesEmpty gives a document whose assetName has no text the empty name, as the episode
    // titles require.
    record->readIndexDocument(document, PlayerObject::TextlessName::BecomesEmpty);
    records.push_back(std::move(record));
}

void PlayerSetObjectModel::requestDidFinishLoad(const ns::Ref<fw::URLRequest>& request)
{
    if (const auto documents = replyDocuments(request)) {
        std::vector<ns::Ref<PlayerSetObject>> records;
        for (const ns::Value* document : *documents)
            parsePlayerSetObject(*document, records);
        // The page size is reported before the records join the list, and a reply without
        // documents reports nothing.
        pageDidArrive(records.size());
        m_newsArticles.insert(m_newsArticles.end(), records.begin(), records.end());
    }
    IndexRequestModel::requestDidFinishLoad(request);
}
