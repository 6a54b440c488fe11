/*
 * Moves a page counter for paged index loads. turnPage sets the page before each request, and
 * sendPageRequest decides whether the stored reply must be erased so that the fetch reaches the
 * server. The failure and cancel hooks step a next-page load back before passing the event to the
 * base model, which keeps the counter on the page that did not arrive.
 */
#include "catalogue/PagedIndexRequestModel.h"

#include "framework/URLCache.h"
#include "framework/URLRequestCachePolicy.h"
#include "system/DeviceReachability.h"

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
        // A first page may be followed by more pages again, so the end mark is cleared until
        // pageDidArrive says otherwise.
        m_finished = false;
    }
    setLoadingMore(more);
    // This is the index of the page's first document. Page 3 of 40 answers (3 - 1) * 40 = 80, and
    // a first-page load answers 0.
    return (m_page - 1) * m_resultsPerPage;
}

void PagedIndexRequestModel::sendPageRequest(const std::string& address, fw::URLRequestCachePolicy cachePolicy, bool more)
{
    constexpr fw::URLRequestCachePolicy cacheReading = fw::kURLRequestCachePolicyMemory | fw::kURLRequestCachePolicyDisk;
    // The reply is erased only for a first-page load whose policy reads neither memory nor disk,
    // while a network is reachable and Wi-Fi is active. Every other case may be answered by the
    // URL cache.
    const bool fromServer = !more && !(cachePolicy & cacheReading) && sys::DeviceReachability::isNetworkAvailable()
        && sys::DeviceReachability::isWiFiActive();
    if (fromServer)
        fw::URLCache::sharedCache().removeURL(address);
    sendIndexRequest(address);
}

void PagedIndexRequestModel::didFailLoadWithError(const ns::Ref<fw::URLRequest>& request, const std::string& error)
{
    takeBackPageOf(request);
    IndexRequestModel::didFailLoadWithError(request, error);
}

void PagedIndexRequestModel::requestDidCancelLoad(const ns::Ref<fw::URLRequest>& request)
{
    takeBackPageOf(request);
    IndexRequestModel::requestDidCancelLoad(request);
}

void PagedIndexRequestModel::takeBackPageOf(const ns::Ref<fw::URLRequest>& request)
{
    // Only the request in flight counts: one sent before a first-page load started again has no page here.
    if (isLoadingMore() && request && request == loadingRequest() && m_page > 1)
        --m_page;
}
