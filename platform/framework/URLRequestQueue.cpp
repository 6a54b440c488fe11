/*
 * Runs URL requests. Each request sent either finishes at once from the URL cache or gets a
 * Loader. The Loader waits in m_loaders until the queue is not suspended and fewer than
 * m_maxConcurrentLoads transfers run, then carries an HTTP transfer. When that transfer ends, the
 * loader calls loadDidEnd, which removes it, refills the free slot, and finishes or fails the
 * request by error and status. Cancelling removes the loader and detaches its transfer, so a late
 * end is ignored. A request's m_isLoading is set when its loader is queued and cleared when the
 * loader is removed.
 */
#include "framework/URLRequestQueue.h"

#include "foundation/Clock.h"
#include "foundation/Format.h"
#include "foundation/Log.h"
#include "foundation/SharedInstance.h"
#include "framework/URLCache.h"
#include "framework/URLRequest.h"
#include "framework/URLRequestDelegate.h"
#include "framework/URLResponse.h"
#include "http/Error.h"
#include "http/Request.h"
#include "http/RequestDelegate.h"

#include <algorithm>

namespace fw {

namespace {

// Either reading bit lets the cache answer. Network alone does not, since 4 & 3 is 0.
constexpr URLRequestCachePolicy kCacheReadingPolicies = kURLRequestCachePolicyMemory | kURLRequestCachePolicyDisk;

std::string errorText(const http::Error& error)
{
    // Connection and file-write failures, and any kind not named here, fall through to the
    // prefixed text with the transfer's own message.
    switch (error.kind) {
    case http::ErrorKind::TimedOut:
        return "The request timed out.";
    case http::ErrorKind::BodyTooLarge:
        return "The reply is too large.";
    case http::ErrorKind::Cancelled:
        return "The request was cancelled.";
    case http::ErrorKind::NotConnectedToInternet:
        return error.message;
    case http::ErrorKind::ConnectionFailure:
    case http::ErrorKind::FileWriteFailure:
        break;
    }
    return "The request failed: " + error.message;
}

} // namespace

// One request of the queue: waiting (no transfer yet) or transferring. It is the transfer's delegate,
// and hands the end back to the queue.
struct URLRequestQueue::Loader : public http::RequestDelegate {
    ns::Ref<URLRequest> request;
    ns::Ref<http::Request> transfer;
    ns::Weak<URLRequestQueue> queue;

    void requestFinished(const std::shared_ptr<http::Request>& ended) override { didEnd(ended); }
    void requestFailed(const std::shared_ptr<http::Request>& ended) override { didEnd(ended); }

    void didEnd(const std::shared_ptr<http::Request>& ended)
    {
        auto owner = queue.lock();
        // An end is ignored when the queue is gone or when it comes from a transfer other than the
        // one this loader holds.
        if (owner && ended == transfer)
            owner->loadDidEnd(*this);
    }
};

URLRequestQueue& URLRequestQueue::mainQueue()
{
    // Never destroyed: transfers may still be ending while the process exits.
    return ns::SharedInstance<URLRequestQueue>::get(&URLRequestQueue::dropAll);
}

URLRequestQueue::URLRequestQueue() = default;

URLRequestQueue::~URLRequestQueue()
{
    dropAll();
}

void URLRequestQueue::setSuspended(bool suspended)
{
    m_suspended = suspended;
    // Suspending only stops new starts and running transfers go on; resuming starts what waited.
    if (!suspended)
        startWaitingLoads();
}

void URLRequestQueue::setMaxConcurrentLoads(std::size_t count)
{
    // At least one load may run, so 0 becomes 1. A higher bound may leave room, which is why
    // waiting loads are started here.
    m_maxConcurrentLoads = std::max<std::size_t>(count, 1);
    startWaitingLoads();
}

bool URLRequestQueue::sendRequest(const ns::Ref<URLRequest>& request)
{
    // A request already loading is refused, so a request never has two loaders.
    if (!request || request->m_isLoading)
        return false;
    if (answerFromCache(request))
        return true;

    auto loader = ns::alloc<Loader>();
    loader->request = request;
    loader->queue = self<URLRequestQueue>();
    m_loaders.push_back(loader);
    // m_isLoading and m_queue are set before the start is told. A delegate that calls cancel() in
    // requestDidStartLoad then finds the loader and removes it before it can start.
    request->m_isLoading = true;
    request->m_queue = loader->queue;
    request->tellDelegates(
        [](URLRequestDelegate& delegate, const ns::Ref<URLRequest>& started) { delegate.requestDidStartLoad(started); });
    // A delegate may have cancelled the request while it was told of the start.
    startWaitingLoads();
    return false;
}

bool URLRequestQueue::answerFromCache(const ns::Ref<URLRequest>& request)
{
    if (!(request->m_cachePolicy & kCacheReadingPolicies))
        return false;
    URLCache& cache = URLCache::sharedCache();
    const std::string key = request->cacheKey();
    std::optional<ns::Date> timestamp;
    // Only a reply young enough for the request's age comes back, with its storing time filled in.
    auto data = cache.dataForKey(key, request->m_cacheExpirationAge, &timestamp);
    if (!data)
        return false;
    // Without a response object the stored bytes are not read, and the delegates still hear the
    // finish.
    if (request->m_response) {
        if (auto error = request->m_response->processResponse(request, *data)) {
            // A stored reply that no longer reads is dropped, and the network asked instead.
            ns::log("URLRequestQueue: dropping a cached reply that does not read: " + *error);
            cache.removeKey(key);
            return false;
        }
    }
    // This path leaves m_isLoading false and keeps the m_statusCode of the last network reply.
    request->m_timestamp = timestamp;
    request->m_respondedFromCache = true;
    request->tellDelegates(
        [](URLRequestDelegate& delegate, const ns::Ref<URLRequest>& finished) { delegate.requestDidFinishLoad(finished); });
    return true;
}

void URLRequestQueue::startWaitingLoads()
{
    // The list is looked at afresh for each start, so that a transfer that ends at once (and changes
    // the list) cannot leave this walk on a stale position.
    while (!m_suspended) {
        // With a bound of 2 and three loaders, two of them transferring, running is 2 and nothing
        // more starts.
        const auto running = static_cast<std::size_t>(std::count_if(m_loaders.begin(), m_loaders.end(),
            [](const ns::Ref<Loader>& loader) { return loader->transfer != nullptr; }));
        if (running >= m_maxConcurrentLoads)
            return;
        // The first waiting loader in the list starts, so waiting requests start in the order they
        // were sent.
        auto waiting = std::find_if(m_loaders.begin(), m_loaders.end(),
            [](const ns::Ref<Loader>& loader) { return loader->transfer == nullptr; });
        if (waiting == m_loaders.end())
            return;
        startLoad(*waiting);
    }
}

void URLRequestQueue::startLoad(ns::Ref<Loader> loader)
{
    const URLRequest& request = *loader->request;
    auto transfer = ns::alloc<http::Request>()->initWithURL(request.m_urlPath);
    transfer->setRequestMethod(request.m_httpMethod);
    for (const auto& [field, value] : request.m_headers)
        transfer->addRequestHeader(field, value);
    if (!request.m_contentType.empty())
        transfer->addRequestHeader("Content-Type", request.m_contentType);
    // A body is attached only when it is not empty.
    if (!request.m_httpBody.empty())
        transfer->setPostBody(request.m_httpBody);
    transfer->setTimeOutSeconds(m_timeout);
    transfer->setMaxBodySize(m_maxContentLength);
    transfer->setDelegate(loader);
    // The transfer is recorded before it starts, so an end reported at once still matches it in
    // didEnd.
    loader->transfer = transfer;
    transfer->startAsynchronous();
}

ns::Ref<URLRequestQueue::Loader> URLRequestQueue::takeLoader(const URLRequest& request)
{
    // Matching is by identity. The answer is null when the request has no loader, which makes a
    // second end, or a cancel after the end, do nothing.
    auto found = std::find_if(m_loaders.begin(), m_loaders.end(),
        [&](const ns::Ref<Loader>& loader) { return loader->request.get() == &request; });
    if (found == m_loaders.end())
        return nullptr;
    auto loader = *found;
    m_loaders.erase(found);
    return loader;
}

void URLRequestQueue::loadDidEnd(Loader& ended)
{
    // Keeps the loader, its request and its transfer alive for the rest of this call.
    auto loader = takeLoader(*ended.request);
    if (!loader)
        return;
    // The freed slot is refilled before the outcome is told to the delegates.
    startWaitingLoads();
    const http::Request& transfer = *loader->transfer;
    const int status = transfer.responseStatusCode();
    // The status is recorded even for a failed transfer. A transfer error is reported before the
    // status is checked, and any status outside 200 to 299 fails: 304 gives "The server answered
    // with status 304."
    loader->request->m_statusCode = status;
    if (const auto& error = transfer.error())
        fail(loader->request, errorText(*error));
    else if (status < 200 || status > 299)
        fail(loader->request, ns::format("The server answered with status %d.", status));
    else
        finish(loader->request, transfer.responseData());
}

void URLRequestQueue::finish(const ns::Ref<URLRequest>& request, const ns::Data& body)
{
    if (request->m_response) {
        // The response reads the reply first. If it refuses, the request fails and nothing is
        // stored.
        if (auto error = request->m_response->processResponse(request, body)) {
            fail(request, *error);
            return;
        }
    }
    // Any set bit stores the reply, Network alone too.
    if (request->m_cachePolicy != kURLRequestCachePolicyNone)
        URLCache::sharedCache().storeData(body, request->cacheKey());
    // Loading ends before the delegates hear, so one of them may send the request again from its
    // callback.
    request->m_isLoading = false;
    request->m_timestamp = ns::Clock::date();
    request->m_respondedFromCache = false;
    request->tellDelegates(
        [](URLRequestDelegate& delegate, const ns::Ref<URLRequest>& finished) { delegate.requestDidFinishLoad(finished); });
}

void URLRequestQueue::fail(const ns::Ref<URLRequest>& request, const std::string& error)
{
    request->m_isLoading = false;
    request->tellDelegates([&](URLRequestDelegate& delegate, const ns::Ref<URLRequest>& failed) {
        delegate.didFailLoadWithError(failed, error);
    });
}

void URLRequestQueue::cancelRequest(const ns::Ref<URLRequest>& request)
{
    if (!request)
        return;
    auto loader = takeLoader(*request);
    if (!loader)
        return;
    // A waiting loader has no transfer. Clearing the transfer's delegates keeps a late end from
    // reaching the loader.
    if (loader->transfer)
        loader->transfer->clearDelegatesAndCancel();
    request->m_isLoading = false;
    startWaitingLoads();
    request->tellDelegates(
        [](URLRequestDelegate& delegate, const ns::Ref<URLRequest>& cancelled) { delegate.requestDidCancelLoad(cancelled); });
}

void URLRequestQueue::cancelRequestsWithDelegate(const ns::Ref<URLRequestDelegate>& delegate)
{
    if (!delegate)
        return;
    // The walk goes over a snapshot because cancelRequest removes loaders from m_loaders. Waiting
    // requests are included.
    for (const auto& request : loadingRequests()) {
        if (request->hasDelegate(delegate))
            cancelRequest(request);
    }
}

void URLRequestQueue::cancelAllRequests()
{
    for (const auto& request : loadingRequests())
        cancelRequest(request);
}

std::vector<ns::Ref<URLRequest>> URLRequestQueue::loadingRequests() const
{
    std::vector<ns::Ref<URLRequest>> requests;
    for (const auto& loader : m_loaders)
        requests.push_back(loader->request);
    return requests;
}

void URLRequestQueue::dropAll()
{
    // The dropped requests' delegates hear nothing, while their transfers are detached and
    // cancelled.
    auto loaders = std::move(m_loaders);
    m_loaders.clear();
    for (const auto& loader : loaders) {
        if (loader->transfer)
            loader->transfer->clearDelegatesAndCancel();
        loader->request->m_isLoading = false;
    }
}

} // namespace fw
