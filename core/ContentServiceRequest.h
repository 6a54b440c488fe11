#pragma once
// Which request base: this one serves the app-store services (settings "AppStoreServiceAddress" and
// "AppSearchServiceAddress"; MessagePack replies, on the cache manager's shared queue). The app-deals JSON
// feeds and plain form posts go through the plain request queue (services/Request.h); the video index's
// documents through IndexRequestModel (catalogue/IndexRequestModel.h).
//
// The base of every app-store service request: an HTTP client request that carries its text parameter,
// remembers the object waiting for the result (not owned) with that object's class at the moment it was
// recorded, keeps itself alive from startContentRequest until its finish or fail callback has run, and
// runs on the cache manager's shared queue.
//
// A subclass
//   1. has an initialiser that calls initWithURL and clears its result property;
//   2. overrides startContentRequest: sets method, fields and body from postData() (and, for cached
//      replies, contentCache() with the cache settings), then calls this class's startContentRequest;
//   3. publishes its result in a key-value observable property (setValue(result, "result...Key"));
//   4. overrides requestDone: when isOriginalDelegateUnchanged(), reads the reply body (an empty result
//      when there is none) and sets the result; in every case then calls this class's requestDone;
//   5. overrides requestWentWrong: under the same check sets an empty result; then calls this class's.
// A waiting object that cleared itself, ended, or no longer has the recorded class receives nothing.
//
// Destroying the request releases its parameter and cache; the HTTP client stops a transfer that still
// runs and calls nothing (while queued or running the queue keeps the request alive anyway).
//
// Main thread: set up, start, and every callback (the queue delivers them there).

#include "foundation/KeyValueObservable.h"
#include "http/Request.h"
#include "http/RequestDelegate.h"

#include <memory>
#include <optional>
#include <string>
#include <typeindex>

namespace http {
class DownloadCache;
}

class ContentServiceRequest : public http::Request, public http::RequestDelegate, public ns::KeyValueObservable {
public:
    ContentServiceRequest() = default;

    std::shared_ptr<ContentServiceRequest> initWithURL(const std::string& url);

    const std::string& postData() const { return m_postData; }
    void setPostData(const std::string& text) { m_postData = text; }

    // Records the waiting object without owning it, and its class at this moment; null clears both.
    void setOriginalDelegate(const ns::Ref<ns::Object>& delegate);
    // The waiting object while it lives; null otherwise.
    ns::Ref<ns::Object> originalDelegate() const { return m_originalDelegate.lock(); }

    std::shared_ptr<http::DownloadCache> contentCache() const { return m_contentCache; }
    void setContentCache(const std::shared_ptr<http::DownloadCache>& cache) { m_contentCache = cache; }

    // Keeps the request alive until its callback, makes it its own delegate with requestDone and
    // requestWentWrong as finish and fail callbacks, gives it the high queue priority and queues it on
    // the cache manager's queue. Returns at once.
    virtual void startContentRequest();

    // The finish and fail callbacks; these give up the hold taken by startContentRequest.
    virtual void requestDone(const std::shared_ptr<http::Request>& request);
    virtual void requestWentWrong(const std::shared_ptr<http::Request>& request);

    // Whether a result may be delivered: the waiting object is set, still lives, and still has the class
    // it had when it was recorded.
    bool isOriginalDelegateUnchanged() const;

private:
    void releaseHold();

    std::string m_postData;
    ns::Weak<ns::Object> m_originalDelegate;
    std::optional<std::type_index> m_originalClass;
    std::shared_ptr<http::DownloadCache> m_contentCache;
    std::shared_ptr<ContentServiceRequest> m_selfHold; // from startContentRequest until a callback
};

