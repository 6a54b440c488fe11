#pragma once
// The paging shared by the index models that load page after page (the catalogue and the episode set):
// a 1-based page number, 40 documents a page, and whether the last reply held fewer than a page.
//
// A first-page load starts again at page 1 with `finished` cleared; a next-page load moves the page on by
// one. A next-page load that fails or is cancelled takes its page number back, so the next "more" asks for
// the same page again (moving on would leave that page's documents never shown).
//
// A first-page load asked with a policy that reads no cache (a pull-to-refresh or a reload asks for the
// network only) goes to the server while the phone is on Wi-Fi: the stored reply of its address is erased
// first, as the catalogue's refresh button does. On another network, or with none, the URL cache may answer
// it within the usual expiry age (see IndexRequestModel), which spares the phone's data. Main thread only.

#include "catalogue/IndexRequestModel.h"

#include <cstdint>
#include <string>

class PagedIndexRequestModel : public IndexRequestModel {
public:
    static constexpr std::uint64_t kResultsPerPage = 40;

    // 1-based.
    std::uint64_t page() const { return m_page; }
    void setPage(std::uint64_t page) { m_page = page; }
    std::uint64_t resultsPerPage() const { return m_resultsPerPage; }
    void setResultsPerPage(std::uint64_t resultsPerPage) { m_resultsPerPage = resultsPerPage; }
    // Whether the last reply held fewer documents than a page: the list has no more pages to give.
    bool finished() const override { return m_finished; }

    void didFailLoadWithError(const ns::Ref<fw::URLRequest>& request, const std::string& error) override;
    void requestDidCancelLoad(const ns::Ref<fw::URLRequest>& request) override;

protected:
    // Back to page 1 of 40 documents.
    void resetPaging();
    // Moves to the page the load asks for and answers the index of its first document.
    std::uint64_t turnPage(bool more);
    // Sends the request for the page turnPage() moved to, with the load's cache policy deciding whether a
    // first page must come from the server (see the class comment).
    void sendPageRequest(const std::string& address, fw::URLRequestCachePolicy cachePolicy, bool more);
    // Records how many documents the reply of the page held.
    void pageDidArrive(std::uint64_t documentCount) { m_finished = documentCount < m_resultsPerPage; }

private:
    // A next-page load of this request ended without a reply: back to the page before it.
    void takeBackPageOf(const ns::Ref<fw::URLRequest>& request);

    std::uint64_t m_page = 1;
    std::uint64_t m_resultsPerPage = kResultsPerPage;
    bool m_finished = false;
};
