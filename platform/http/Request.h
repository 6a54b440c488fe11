#pragma once
// One HTTP transfer: a GET or a POST of an address, carried by the client's network thread, with its
// reply (status, fields, body in memory, in a file, or handed to a receiver as it arrives).
//
// Creation: ns::alloc<http::Request>()->initWithURL("http://..."). Set it up, then start it one way:
// on a Queue (which keeps it alive while queued or running), startAsynchronous() (callbacks on the main
// run loop; the caller keeps the request alive: a request destroyed while running stops its transfer
// and calls nothing), or startSynchronous() (blocks the calling thread, posts no callback). A request
// runs once.
//
// Time-out: a reply read into memory or by a receiver must end within the time-out, counted from the
// start of each attempt. A download (a destination path or a resume offset) may run as long as it moves:
// it times out after the time-out with no progress, or with fewer than kDownloadLowSpeedBytesPerSecond
// bytes a second, so a stalled server frees the request's queue place. Either end is a TimedOut error,
// whatever bytes the attempt brought (totalBytesRead() tells how many). An attempt starts when the request
// starts, that is, on a Queue, when it gets its place (requestStarted follows on the main loop): time spent
// waiting in a queue never counts.
//
// No network: while the simulated phone's network is switched off, a request that starts fails with a
// NotConnectedToInternet error and sends nothing; switching it off fails the running ones with that error.
// A reply the cache answers is still given (see the cache policies).
//
// Defaults: method "GET" ("POST" when a body is set and no method was given), time-out 10 s, no retry, no redirect followed (a 302 reply is the reply: status, fields, body), body bound
// 64 MiB, session storage in the cache. A resume offset above 0 sends "Range: bytes=<offset>-"; with a
// destination path the body of a 206 reply is written into the file from the offset on, and the body of
// any other 2xx reply rewrites the file from byte 0. Bodies of other statuses stay in memory.
//
// The request is an ns::Operation, so other operations may depend on it: it is finished once its last
// callback has run.
//
// Threads: set up and start on one thread (the main thread for asynchronous use); read the reply after
// the finish or fail callback, or after startSynchronous returns. cancel() and clearDelegatesAndCancel()
// belong to the main thread.

#include "foundation/Operation.h"
#include "foundation/Value.h"
#include "http/CachePolicy.h"
#include "http/Error.h"
#include "http/Headers.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace http {

class DownloadCache;
class ProgressDelegate;
class Queue;
class RequestDelegate;
struct TransferOptions;
struct TransferOutcome;

// Queue priorities (higher starts first within a queue).
inline constexpr int kQueuePriorityVeryLow = -8;
inline constexpr int kQueuePriorityLow = -4;
inline constexpr int kQueuePriorityNormal = 0;
inline constexpr int kQueuePriorityHigh = 4;
inline constexpr int kQueuePriorityVeryHigh = 8;

inline constexpr double kDefaultTimeOutSeconds = 10;
// The rate below which a download counts as stalled (see the class comment).
inline constexpr std::uint32_t kDownloadLowSpeedBytesPerSecond = 1024;
inline constexpr std::uint64_t kDefaultMaxBodySize = 64ull * 1024 * 1024;

class Request : public ns::Operation {
public:
    using Callback = std::function<void(RequestDelegate&, const std::shared_ptr<Request>&)>;

    Request();
    ~Request() override;

    std::shared_ptr<Request> initWithURL(const std::string& url);

    // The address being fetched (after redirects, the last one) and the one the request was made with.
    std::string url() const;
    const std::string& originalURL() const { return m_originalURL; }

    // "GET" unless set; "POST" when a body is set and no method was given.
    std::string requestMethod() const;
    void setRequestMethod(const std::string& method);
    // A field sent with the request; a second value for the same name replaces the first.
    void addRequestHeader(const std::string& name, const std::string& value);
    const Headers& requestHeaders() const { return m_requestHeaders; }
    void setPostBody(ns::Data body);
    void appendPostData(const ns::Data& data);
    void appendPostData(const std::string& text);
    const ns::Data& postBody() const { return m_postBody; }
    // Settles the method and the "Content-Length" field for the body; start does it too.
    void buildPostBody();

    // Seconds an attempt may take (a download: may stall or crawl; see the class comment).
    double timeOutSeconds() const { return m_timeOutSeconds; }
    void setTimeOutSeconds(double seconds);
    // Further attempts after a time-out (0: none).
    int numberOfTimesToRetryOnTimeout() const { return m_retriesOnTimeout; }
    void setNumberOfTimesToRetryOnTimeout(int count);
    // Whether redirects are followed (off for a request made with initWithURL).
    bool shouldRedirect() const { return m_shouldRedirect; }
    void setShouldRedirect(bool follow) { m_shouldRedirect = follow; }

    int queuePriority() const { return m_queuePriority; }
    void setQueuePriority(int priority) { m_queuePriority = priority; }
    const ns::Dictionary& userInfo() const { return m_userInfo; }
    void setUserInfo(ns::Dictionary info) { m_userInfo = std::move(info); }
    // Kept for the application's background handling; the transfer itself does not change.
    bool shouldContinueWhenAppEntersBackground() const { return m_continueInBackground; }
    void setShouldContinueWhenAppEntersBackground(bool flag) { m_continueInBackground = flag; }

    // Bytes already held; above 0 the request asks for the rest with "Range: bytes=<offset>-".
    std::uint64_t resumeOffset() const { return m_resumeOffset; }
    void setResumeOffset(std::uint64_t offset) { m_resumeOffset = offset; }
    // The file that receives the body of a 2xx reply (see the class comment). Empty: none.
    const std::string& downloadDestinationPath() const { return m_destinationPath; }
    void setDownloadDestinationPath(const std::string& path) { m_destinationPath = path; }
    // Decides, on the network thread and before any byte of it is written, whether a 2xx reply's body goes to
    // the destination file; a refused body stays in memory (bounded by maxBodySize). It must not touch
    // anything another thread changes. Unset: every 2xx body goes to the file.
    using BodyFileGate = std::function<bool(int status, const Headers& headers)>;
    void setBodyFileGate(BodyFileGate gate) { m_bodyFileGate = std::move(gate); }
    // Bound on a body kept in memory; a longer body fails the request with BodyTooLarge.
    std::uint64_t maxBodySize() const { return m_maxBodySize; }
    void setMaxBodySize(std::uint64_t bytes) { m_maxBodySize = bytes; }

    // Delegation (held weakly).
    void setDelegate(const std::shared_ptr<RequestDelegate>& delegate);
    std::shared_ptr<RequestDelegate> delegate() const { return m_delegate.lock(); }
    // The delegate whose didReceiveData takes the body away: the request then keeps no body, writes no
    // file and stores nothing in the cache. Null gives the body back to the request. A synchronous
    // request ignores it and keeps the body.
    void setReceivedDataDelegate(const std::shared_ptr<RequestDelegate>& receiver);
    void setDownloadProgressDelegate(const std::shared_ptr<ProgressDelegate>& delegate);
    // A member of the delegate's class called in place of requestFinished / requestFailed. Called only
    // while the delegate lives and is of that class.
    template <class T>
    void setDidFinishSelector(void (T::*member)(const std::shared_ptr<Request>&))
    {
        m_didFinish = memberCallback(member);
    }
    template <class T>
    void setDidFailSelector(void (T::*member)(const std::shared_ptr<Request>&))
    {
        m_didFail = memberCallback(member);
    }

    // Response cache.
    void setDownloadCache(const std::shared_ptr<DownloadCache>& cache) { m_cache = cache; }
    std::shared_ptr<DownloadCache> downloadCache() const { return m_cache; }
    std::uint32_t cachePolicy() const { return m_cachePolicy; }
    void setCachePolicy(std::uint32_t policy) { m_cachePolicy = policy; }
    CacheStoragePolicy cacheStoragePolicy() const { return m_storagePolicy; }
    void setCacheStoragePolicy(CacheStoragePolicy policy) { m_storagePolicy = policy; }
    // Seconds a stored reply stays fresh; 0 takes the reply's max-age (or the cache's default).
    double secondsToCache() const { return m_secondsToCache; }
    void setSecondsToCache(double seconds) { m_secondsToCache = seconds; }
    // The reply came from the cache (fresh, revalidated with 304, or a fallback).
    bool didUseCachedResponse() const { return m_didUseCachedResponse; }

    // Starting.
    void startAsynchronous();
    void startSynchronous();
    // Ends the transfer; the fail callback follows with a Cancelled error. Nothing after the end.
    void cancel() override;
    // Forgets the delegates, then cancels: no further callback of any kind.
    void clearDelegatesAndCancel();
    bool isAsynchronous() const override { return true; }

    // The reply.
    int responseStatusCode() const { return m_status; }
    const Headers& responseHeaders() const { return m_responseHeaders; }
    std::optional<std::string> responseHeader(const std::string& name) const;
    const ns::Data& responseData() const { return m_responseData; }
    // The body as UTF-8 text.
    std::string responseString() const;
    // "Content-Length" of the reply (0 when absent).
    std::uint64_t contentLength() const { return m_contentLength; }
    // Body bytes received by this transfer (not counting the resume offset).
    std::uint64_t totalBytesRead() const { return m_totalBytesRead; }
    const std::optional<Error>& error() const { return m_error; }

protected:
    void main() override;
    // Whether a 200 reply's body may be stored in the response cache; a request that knows what its
    // body must be refuses the rest here. Main thread (the loading thread for a synchronous request).
    virtual bool acceptsBodyForCache(const ns::Data& body) const { return true; }

private:
    friend class Queue;
    class Link;
    struct Reply;

    template <class T>
    static Callback memberCallback(void (T::*member)(const std::shared_ptr<Request>&))
    {
        return [member](RequestDelegate& delegate, const std::shared_ptr<Request>& request) {
            if (auto* target = dynamic_cast<T*>(&delegate))
                (target->*member)(request);
        };
    }

    enum class CacheDecision { Load, UseCached, Refuse };

    std::uint32_t effectiveCachePolicy() const;
    // Whether the cache answers instead of the network; fills the revalidation fields to send.
    CacheDecision consultCache(Headers& extraHeaders);
    TransferOptions transferOptions(const Headers& extraHeaders, bool asynchronous) const;
    void runSynchronously(CacheDecision decision, const Headers& extraHeaders);
    void takeHeaders(int status, const Headers& headers, const std::string& url);
    void takeReply(Reply&& reply);
    // The final reply's status, fields, address and in-memory body.
    void takeResponse(TransferOutcome& outcome);
    // Applies the cache's part of the end (fallback, 304, storing); answers the error that remains.
    std::optional<Error> settleReply(std::optional<Error> error, bool asynchronous);
    void useCachedResponse(bool deliver);
    double freshnessSeconds() const;
    void storeInCache();
    void refreshCachedExpiry();
    void deliverStarted();
    void deliverHeaders();
    void deliverRedirect(const std::string& url);
    void deliverPendingData();
    void deliverData(const ns::Data& data);
    void deliverPendingProgress();
    void deliverProgress(std::uint64_t received, std::uint64_t total);
    // Decides the end and runs the finish or fail callbacks, then the queue's, then ends the operation.
    void endWith(std::optional<Error> error);
    void setOwningQueue(const std::shared_ptr<Queue>& queue) { m_queue = queue; }

    std::string m_originalURL;
    std::string m_url;
    std::optional<std::string> m_method;
    Headers m_requestHeaders;
    ns::Data m_postBody;
    double m_timeOutSeconds = kDefaultTimeOutSeconds;
    int m_retriesOnTimeout = 0;
    bool m_shouldRedirect = false;
    int m_queuePriority = kQueuePriorityNormal;
    ns::Dictionary m_userInfo;
    bool m_continueInBackground = false;
    std::uint64_t m_resumeOffset = 0;
    std::string m_destinationPath;
    BodyFileGate m_bodyFileGate;
    std::uint64_t m_maxBodySize = kDefaultMaxBodySize;

    std::weak_ptr<RequestDelegate> m_delegate;
    std::weak_ptr<RequestDelegate> m_dataReceiver;
    bool m_hasDataReceiver = false;
    std::weak_ptr<ProgressDelegate> m_progressDelegate;
    Callback m_didFinish;
    Callback m_didFail;
    std::weak_ptr<Queue> m_queue;

    std::shared_ptr<DownloadCache> m_cache;
    std::uint32_t m_cachePolicy = UseDefaultCachePolicy;
    CacheStoragePolicy m_storagePolicy = CacheStoragePolicy::SessionDuration;
    double m_secondsToCache = 0;
    bool m_didUseCachedResponse = false;
    bool m_revalidating = false;
    bool m_usedRevalidatedCache = false;

    int m_status = 0;
    Headers m_responseHeaders;
    ns::Data m_responseData;
    std::uint64_t m_contentLength = 0;
    std::uint64_t m_totalBytesRead = 0;
    std::uint64_t m_progressReceived = 0;
    std::uint64_t m_progressTotal = 0;
    std::optional<Error> m_error;

    bool m_synchronous = false;
    std::atomic<std::uint64_t> m_synchronousTransfer { 0 };
    bool m_ended = false;       // the end (finish or failure) has been decided; nothing more is delivered
    bool m_silenced = false;    // clearDelegatesAndCancel: no callback at all
    std::shared_ptr<Link> m_link; // the running transfer, if any
};

} // namespace http
