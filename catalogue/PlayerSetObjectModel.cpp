#include "catalogue/PlayerSetObjectModel.h"

#include <string>
#include <string_view>

namespace {

constexpr std::string_view kSelectFormat =
    "/solragent/spiderSchemaIndex/select/?q=*:*&sort=idx+asc&start=%@&rows=%@&fq=id:%@";

} // namespace

ns::Ref<PlayerSetObjectModel> PlayerSetObjectModel::initWithCategoryQuery(const std::optional<std::string>& categoryQuery)
{
    m_categoryQuery = categoryQuery;
    m_resultsPerPage = kResultsPerPage;
    m_page = 1;
    m_newsArticles.clear();
    return self<PlayerSetObjectModel>();
}

void PlayerSetObjectModel::load(fw::URLRequestCachePolicy cachePolicy, bool more)
{
    (void)cachePolicy; // every index request fixes its own policy
    if (isLoading() || !m_categoryQuery || m_categoryQuery->empty())
        return;

    if (more) {
        ++m_page;
    } else {
        m_page = 1;
        m_finished = false;
        m_newsArticles.clear();
    }
    setLoadingMore(more);

    const std::string start = std::to_string((m_page - 1) * m_resultsPerPage);
    const std::string rows = std::to_string(m_resultsPerPage);
    sendIndexRequest(indexServiceAddress() + addressWithValues(kSelectFormat, { start, rows, *m_categoryQuery }));
}

void PlayerSetObjectModel::parsePlayerSetObject(const ns::Value& document, std::vector<ns::Ref<PlayerSetObject>>& records)
{
    auto record = ns::alloc<PlayerSetObject>();
    record->readIndexDocument(document, PlayerObject::TextlessName::BecomesEmpty);
    records.push_back(std::move(record));
}

void PlayerSetObjectModel::requestDidFinishLoad(const ns::Ref<fw::URLRequest>& request)
{
    if (const auto documents = replyDocuments(request)) {
        std::vector<ns::Ref<PlayerSetObject>> records;
        for (const ns::Value* document : *documents)
            parsePlayerSetObject(*document, records);
        m_finished = records.size() < m_resultsPerPage;
        m_newsArticles.insert(m_newsArticles.end(), records.begin(), records.end());
    }
    IndexRequestModel::requestDidFinishLoad(request);
}
