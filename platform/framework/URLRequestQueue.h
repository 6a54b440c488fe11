#pragma once
// The framework's request queue: answers requests from the URL cache when their policy allows it, and
// carries the others over the platform's HTTP client, at most maxConcurrentLoads at a time; the rest
// wait in the order they were sent. While suspended, no waiting request starts (requests the cache
// answers still finish at once). The queue keeps each request alive while it loads.
//
// A reply larger than maxContentLength bytes, one that does not arrive within the time-out, an HTTP
// status other than 2xx and a body the request's response refuses each fail the request; nothing of
// them is stored in the URL cache.
//
// mainQueue() is the process's queue, a shared instance: a reset for tests cancels everything it holds (no
// callbacks) and the next one has the default settings. Main thread only; every callback arrives on the
// main run loop.

#include "foundation/Object.h"
#include "foundation/Value.h"

#include <cstddef>
#include <deque>
#include <string>
#include <vector>

namespace fw {

class URLRequest;
class URLRequestDelegate;

class URLRequestQueue : public ns::Object {
public:
    static constexpr std::size_t kDefaultMaxConcurrentLoads = 4;
    static constexpr std::size_t kDefaultMaxContentLength = 16 * 1024 * 1024;
    static constexpr double kDefaultTimeout = 30;

    static URLRequestQueue& mainQueue();

    URLRequestQueue();
    ~URLRequestQueue() override;

    bool suspended() const { return m_suspended; }
    void setSuspended(bool suspended);

    std::size_t maxConcurrentLoads() const { return m_maxConcurrentLoads; }
    // At least 1.
    void setMaxConcurrentLoads(std::size_t count);
    std::size_t maxContentLength() const { return m_maxContentLength; }
    void setMaxContentLength(std::size_t bytes) { m_maxContentLength = bytes; }
    // Seconds a transfer may go without completing before it fails.
    double timeout() const { return m_timeout; }
    void setTimeout(double seconds) { m_timeout = seconds; }

    // Sends the request (see URLRequest::send): answers true when the URL cache answered it.
    bool sendRequest(const ns::Ref<URLRequest>& request);
    // Cancels one loading request of this queue; its delegates hear requestDidCancelLoad.
    void cancelRequest(const ns::Ref<URLRequest>& request);
    // Cancels every loading request of this queue that has the object among its delegates.
    void cancelRequestsWithDelegate(const ns::Ref<URLRequestDelegate>& delegate);
    // Cancels every loading request of this queue.
    void cancelAllRequests();

    // The requests loading now (transferring or waiting), in the order they were sent.
    std::vector<ns::Ref<URLRequest>> loadingRequests() const;

private:
    struct Loader;

    bool answerFromCache(const ns::Ref<URLRequest>& request);
    void startWaitingLoads();
    void startLoad(ns::Ref<Loader> loader);
    // The transfer of the loader ended (finished or failed).
    void loadDidEnd(Loader& loader);
    // Removes the loader of the request, if any, and answers it.
    ns::Ref<Loader> takeLoader(const URLRequest& request);
    void finish(const ns::Ref<URLRequest>& request, const ns::Data& body);
    void fail(const ns::Ref<URLRequest>& request, const std::string& error);
    // Stops every transfer without a callback.
    void dropAll();

    std::deque<ns::Ref<Loader>> m_loaders; // in sending order: those transferring and those waiting
    bool m_suspended = false;
    std::size_t m_maxConcurrentLoads = kDefaultMaxConcurrentLoads;
    std::size_t m_maxContentLength = kDefaultMaxContentLength;
    double m_timeout = kDefaultTimeout;
};

} // namespace fw
