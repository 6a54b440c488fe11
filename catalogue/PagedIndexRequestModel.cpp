#include "catalogue/PagedIndexRequestModel.h"

void PagedIndexRequestModel::resetPaging()
{
    m_page = 1;
    m_resultsPerPage = kResultsPerPage;
}

std::uint64_t PagedIndexRequestModel::turnPage(bool more)
{
    if (more) {
        ++m_page;
    } else {
        m_page = 1;
        m_finished = false;
    }
    setLoadingMore(more);
    return (m_page - 1) * m_resultsPerPage;
}
