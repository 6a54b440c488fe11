#pragma once
// The paging shared by the index models that load page after page (the catalogue and the episode set):
// a 1-based page number, 40 documents a page, and whether the last reply held fewer than a page.
//
// A first-page load starts again at page 1 with `finished` cleared; a next-page load moves the page on by
// one. The page is not taken back when a load fails or is cancelled, so the next "more" asks for the page
// after it. Main thread only.

#include "catalogue/IndexRequestModel.h"

#include <cstdint>

class PagedIndexRequestModel : public IndexRequestModel {
public:
    static constexpr std::uint64_t kResultsPerPage = 40;

    // 1-based.
    std::uint64_t page() const { return m_page; }
    void setPage(std::uint64_t page) { m_page = page; }
    std::uint64_t resultsPerPage() const { return m_resultsPerPage; }
    void setResultsPerPage(std::uint64_t resultsPerPage) { m_resultsPerPage = resultsPerPage; }
    // Whether the last reply held fewer documents than a page.
    bool finished() const { return m_finished; }

protected:
    // Back to page 1 of 40 documents.
    void resetPaging();
    // Moves to the page the load asks for and answers the index of its first document.
    std::uint64_t turnPage(bool more);
    // Records how many documents the reply of the page held.
    void pageDidArrive(std::uint64_t documentCount) { m_finished = documentCount < m_resultsPerPage; }

private:
    std::uint64_t m_page = 1;
    std::uint64_t m_resultsPerPage = kResultsPerPage;
    bool m_finished = false;
};
