/*
 * Runs one HTTP request as an operation. main consults the disk cache, then answers from it,
 * refuses, or hands options to the shared Transport, either on the calling thread or
 * asynchronously through a Link. The Link relays transport events from the network thread to the
 * main loop, where takeHeaders, the deliver methods and takeReply update the request and call its
 * delegates, then its queue. settleReply handles cache fallback, revalidation and storing, and
 * endWith is the asynchronous path's single exit. Every main-loop step rechecks m_ended, because
 * any delegate call may cancel the request.
 */
#include "http/Request.h"

#include "foundation/Clock.h"
#include "foundation/FileIO.h"
#include "foundation/RunLoop.h"
#include "http/DownloadCache.h"
#include "http/ProgressDelegate.h"
#include "http/Queue.h"
#include "http/RequestDelegate.h"
#include "http/Transport.h"

#include <atomic>
#include <charconv>
#include <mutex>

namespace http {

namespace {

// Gives 0 when the field is absent or does not start with digits, because from_chars leaves value
// untouched on failure; "12abc" reads as 12.
std::uint64_t lengthField(const Headers& headers)
{
    auto text = headerValue(headers, "Content-Length");
    if (!text)
        return 0;
    std::uint64_t value = 0;
    std::from_chars(text->data(), text->data() + text->size(), value);
    return value;
}

bool onMainThread()
{
    return ns::RunLoop::main()->isCurrent();
}

} // namespace

// The result of a transfer as the request takes it in.
struct Request::Reply {
    TransferOutcome outcome;
};

// Carries a running asynchronous transfer's events from the network thread to the main loop. Tasks
// hold the request weakly and run only while this link is still the request's current one, so a
// cancelled, ended or destroyed request receives nothing more.
class Request::Link : public TransferObserver, public std::enable_shared_from_this<Link> {
public:
    explicit Link(std::weak_ptr<Request> request) : m_request(std::move(request)) {}

    // The transport's id for this transfer, set after Transport::start returns; it is 0 until
    // then.
    std::atomic<std::uint64_t> id { 0 };

    void transferReceivedHead(const TransferHead& head) override
    {
        // The head is captured by value because the task runs later on the main loop, after this
        // callback has returned.
        post([head](Request& request) { request.takeHeaders(head.status, head.headers, head.url); });
    }

    void transferWillRedirect(const std::string& url) override
    {
        post([url](Request& request) { request.deliverRedirect(url); });
    }

    bool transferReceivedData(const char* bytes, std::size_t length) override
    {
        bool needsDelivery = false;
        // Pieces gather in m_pendingBody, and a task is posted only when add sets needsDelivery;
        // add's result, returned to the transport, decides whether reading goes on.
        bool goOn = m_pendingBody.add(bytes, length, needsDelivery);
        if (needsDelivery)
            post([](Request& request) { request.deliverPendingData(); });
        return goOn;
    }

    void transferProgressed(std::uint64_t received, std::uint64_t total) override
    {
        std::lock_guard guard(m_lock);
        m_received = received;
        m_total = total;
        // While one progress task is pending, later reports only overwrite the numbers, so the
        // main loop reads the latest pair once instead of every step.
        if (!m_progressPosted) {
            m_progressPosted = true;
            post([](Request& request) { request.deliverPendingProgress(); });
        }
    }

    void transferEnded(TransferOutcome&& outcome) override
    {
        // The shared holder lets the copyable task carry the moved outcome.
        auto reply = std::make_shared<Reply>();
        reply->outcome = std::move(outcome);
        post([reply](Request& request) { request.takeReply(std::move(*reply)); });
    }

    // Main loop: the body pieces that arrived since the last call; lets a paused transfer go on.
    ns::Data takeData() { return m_pendingBody.take(id); }

    std::pair<std::uint64_t, std::uint64_t> takeProgress()
    {
        std::lock_guard guard(m_lock);
        // Posting is rearmed under the lock, so a report that arrives after this read posts a
        // fresh task.
        m_progressPosted = false;
        return { m_received, m_total };
    }

private:
    void post(std::function<void(Request&)> task)
    {
        // The task holds the link strongly and the request weakly. It runs only if the request is
        // alive and this link is still its m_link, so resetting m_link voids every queued task of
        // the old transfer.
        ns::RunLoop::main()->post([request = m_request, link = shared_from_this(), task = std::move(task)] {
            auto strong = request.lock();
            if (strong && strong->m_link == link)
                task(*strong);
        });
    }

    std::weak_ptr<Request> m_request;
    PendingBody m_pendingBody;
    std::mutex m_lock; // guards the members below
    std::uint64_t m_received = 0;
    std::uint64_t m_total = 0;
    bool m_progressPosted = false;
};

Request::Request() = default;

// A request destroyed mid-transfer stops its transfer.
Request::~Request()
{
    if (m_link)
        Transport::shared().cancel(m_link->id);
}

std::shared_ptr<Request> Request::initWithURL(const std::string& url)
{
    m_originalURL = url;
    m_url = url;
    return self<Request>();
}

std::string Request::url() const
{
    return m_url;
}

std::string Request::requestMethod() const
{
    if (m_method)
        return *m_method;
    // With no explicit method, a non-empty body makes the request a POST.
    return m_postBody.empty() ? "GET" : "POST";
}

void Request::setRequestMethod(const std::string& method)
{
    m_method = method;
}

void Request::addRequestHeader(const std::string& name, const std::string& value)
{
    // A name given again in any letter case replaces the earlier value, because the map compares
    // names without regard to case.
    m_requestHeaders[name] = value;
}

void Request::setPostBody(ns::Data body)
{
    m_postBody = std::move(body);
}

void Request::appendPostData(const ns::Data& data)
{
    m_postBody.insert(m_postBody.end(), data.begin(), data.end());
}

void Request::appendPostData(const std::string& text)
{
    m_postBody.insert(m_postBody.end(), text.begin(), text.end());
}

void Request::buildPostBody()
{
    if (m_postBody.empty())
        return;
    if (!m_method)
        m_method = "POST";
    // Set from the body size on each run, replacing a Content-Length added by hand.
    m_requestHeaders["Content-Length"] = std::to_string(m_postBody.size());
}

void Request::setTimeOutSeconds(double seconds)
{
    m_timeOutSeconds = seconds > 0 ? seconds : kDefaultTimeOutSeconds;
}

void Request::setNumberOfTimesToRetryOnTimeout(int count)
{
    m_retriesOnTimeout = count > 0 ? count : 0;
}

void Request::setDelegate(const std::shared_ptr<RequestDelegate>& delegate)
{
    m_delegate = delegate;
}

void Request::setReceivedDataDelegate(const std::shared_ptr<RequestDelegate>& receiver)
{
    m_dataReceiver = receiver;
    // The flag keeps the choice to stream even after the weakly held receiver is gone.
    m_hasDataReceiver = receiver != nullptr;
}

void Request::setDownloadProgressDelegate(const std::shared_ptr<ProgressDelegate>& delegate)
{
    m_progressDelegate = delegate;
}

std::optional<std::string> Request::responseHeader(const std::string& name) const
{
    return headerValue(m_responseHeaders, name);
}

std::string Request::responseString() const
{
    return std::string(m_responseData.begin(), m_responseData.end());
}

void Request::startAsynchronous()
{
    m_synchronous = false;
    start();
}

void Request::startSynchronous()
{
    m_synchronous = true;
    start();
}

std::uint32_t Request::effectiveCachePolicy() const
{
    // With no cache, the request neither reads nor writes it, whatever m_cachePolicy says.
    if (!m_cache)
        return DoNotReadFromCacheCachePolicy | DoNotWriteToCacheCachePolicy;
    return m_cachePolicy == UseDefaultCachePolicy ? m_cache->defaultCachePolicy() : m_cachePolicy;
}

void Request::main()
{
    buildPostBody();
    // Each run starts from the original address, because redirects overwrite m_url.
    m_url = m_originalURL;
    Headers extraHeaders;
    auto decision = consultCache(extraHeaders);
    if (m_synchronous) {
        runSynchronously(decision, extraHeaders);
        return;
    }
    auto link = std::make_shared<Link>(self<Request>());
    m_link = link;
    // The start notice and any cache or refusal ending are posted, so delegates hear
    // requestStarted on the main loop and never inside the starting call.
    ns::RunLoop::main()->post([weak = weak_from_this(), link, decision] {
        auto request = std::static_pointer_cast<Request>(weak.lock());
        // A cancel, or a newer run, changes m_ended or m_link in between, and then this stale task
        // does nothing.
        if (!request || request->m_ended || request->m_link != link)
            return;
        request->deliverStarted();
        // A delegate may cancel inside requestStarted.
        if (request->m_ended || request->m_link != link)
            return;
        if (decision == CacheDecision::UseCached) {
            // No transfer ran for these decisions, so the link is dropped before the request ends.
            request->m_link.reset();
            request->useCachedResponse(true);
            if (!request->m_ended)
                request->endWith(std::nullopt);
        } else if (decision == CacheDecision::Refuse) {
            request->m_link.reset();
            request->endWith(Error { ErrorKind::ConnectionFailure, "The reply is not in the cache and loading is not allowed" });
        }
    });
    // Only a Load decision starts the transport; its events reach the request through the link.
    if (decision == CacheDecision::Load)
        link->id = Transport::shared().start(transferOptions(extraHeaders, true), link);
}

Request::CacheDecision Request::consultCache(Headers& extraHeaders)
{
    // Cleared on each run, so a flag left from an earlier run cannot turn a later 304 into a cache
    // hit.
    m_revalidating = false;
    auto policy = effectiveCachePolicy();
    // Only GET reads the cache; every other method always loads.
    if (!m_cache || requestMethod() != "GET" || (policy & DoNotReadFromCacheCachePolicy))
        return CacheDecision::Load;
    auto cached = m_cache->cachedResponseForURL(m_originalURL);
    if (!cached)
        return (policy & DontLoadCachePolicy) ? CacheDecision::Refuse : CacheDecision::Load;
    bool fresh = cached->expires > ns::Clock::now();
    // Under the default policy (ask when stale, fall back on failure), a fresh copy answers from
    // the cache and a stale one loads with validators. DontLoad or OnlyLoadIfNotCached take any
    // copy, even a stale one.
    if ((policy & (DontLoadCachePolicy | OnlyLoadIfNotCachedCachePolicy))
        || (fresh && !(policy & AskServerIfModifiedCachePolicy)))
        return CacheDecision::UseCached;
    // Validators come from the stored ETag and Last-Modified. With neither present, the request is
    // still marked as revalidating, so a 304 would be served from the cache.
    if ((policy & AskServerIfModifiedCachePolicy) || (policy & AskServerIfModifiedWhenStaleCachePolicy)) {
        if (auto etag = headerValue(cached->headers, "ETag"))
            extraHeaders["If-None-Match"] = *etag;
        if (auto modified = headerValue(cached->headers, "Last-Modified"))
            extraHeaders["If-Modified-Since"] = *modified;
        m_revalidating = true;
    }
    return CacheDecision::Load;
}

TransferOptions Request::transferOptions(const Headers& extraHeaders, bool asynchronous) const
{
    TransferOptions options;
    options.url = m_originalURL;
    options.method = requestMethod();
    options.headers = m_requestHeaders;
    for (const auto& [name, value] : extraHeaders)
        options.headers[name] = value;
    options.body = m_postBody;
    options.timeoutSeconds = m_timeOutSeconds;
    // A destination file or a resume offset marks the transfer as a download.
    options.isDownload = !m_destinationPath.empty() || m_resumeOffset > 0;
    options.lowSpeedBytesPerSecond = kDownloadLowSpeedBytesPerSecond;
    options.retriesOnTimeout = m_retriesOnTimeout;
    options.followRedirects = m_shouldRedirect;
    options.resumeOffset = m_resumeOffset;
    // Streaming is only for asynchronous runs with a receiver; in that case neither the
    // destination path nor the file gate is passed on.
    options.streamBody = asynchronous && m_hasDataReceiver;
    if (!options.streamBody) {
        options.destinationPath = m_destinationPath;
        options.acceptsBodyInFile = m_bodyFileGate;
    }
    options.maxBodySize = m_maxBodySize;
    return options;
}

void Request::runSynchronously(CacheDecision decision, const Headers& extraHeaders)
{
    if (decision == CacheDecision::UseCached) {
        // The false argument fills the response fields without any delegate callbacks.
        useCachedResponse(false);
        m_ended = true;
        finish();
        return;
    }
    if (decision == CacheDecision::Refuse) {
        m_error = Error { ErrorKind::ConnectionFailure, "The reply is not in the cache and loading is not allowed" };
        m_ended = true;
        finish();
        return;
    }
    // The transport gets the address of m_synchronousTransfer, which cancel reads from another
    // thread; it is zeroed once the run returns.
    auto outcome = Transport::shared().runSynchronously(transferOptions(extraHeaders, false), &m_synchronousTransfer);
    m_synchronousTransfer = 0;
    takeResponse(outcome);
    m_totalBytesRead = outcome.bytesReceived;
    // settleReply may replace a failed load with the cached copy and return no error.
    if (auto error = settleReply(std::move(outcome.error), false))
        m_error = std::move(error);
    m_ended = true;
    finish();
}

void Request::cancel()
{
    // A synchronous request can be cancelled from any thread: the operation is marked and the
    // transfer stopped by id, and the blocked call then settles its outcome.
    if (m_synchronous) {
        ns::Operation::cancel();
        if (auto id = m_synchronousTransfer.load())
            Transport::shared().cancel(id);
        return;
    }
    // Asynchronous state belongs to the main loop, so a cancel from elsewhere is posted there; the
    // weak capture drops it if the request is gone.
    if (!onMainThread()) {
        ns::RunLoop::main()->post([weak = weak_from_this()] {
            if (auto request = std::static_pointer_cast<Request>(weak.lock()))
                request->cancel();
        });
        return;
    }
    if (m_ended)
        return;
    // endWith's callbacks may release the last owner.
    auto keepAlive = self<Request>();
    ns::Operation::cancel();
    endWith(Error { ErrorKind::Cancelled, "The request was cancelled" });
}

void Request::clearDelegatesAndCancel()
{
    if (!onMainThread() && !m_synchronous) {
        ns::RunLoop::main()->post([weak = weak_from_this()] {
            if (auto request = std::static_pointer_cast<Request>(weak.lock()))
                request->clearDelegatesAndCancel();
        });
        return;
    }
    // Silencing comes first, so the cancel's endWith skips every delegate, the queue's included,
    // while the queue still drops the request.
    m_silenced = true;
    m_delegate.reset();
    m_dataReceiver.reset();
    m_progressDelegate.reset();
    m_didFinish = nullptr;
    m_didFail = nullptr;
    cancel();
}

void Request::deliverStarted()
{
    auto self = this->self<Request>();
    if (auto delegate = m_delegate.lock())
        delegate->requestStarted(self);
    // If the request's delegate cancels, the queue is not told of a start.
    if (m_ended)
        return;
    if (auto queue = m_queue.lock())
        queue->requestStarted(self);
}

void Request::takeHeaders(int status, const Headers& headers, const std::string& url)
{
    if (m_ended)
        return;
    // A 304 to a revalidation never replaces the fields with its own: the stored reply is
    // delivered as if it had arrived, and takeReply later keeps it.
    if (m_revalidating && status == 304) {
        m_usedRevalidatedCache = true;
        useCachedResponse(true);
        return;
    }
    m_status = status;
    m_responseHeaders = headers;
    if (!url.empty())
        m_url = url;
    m_contentLength = lengthField(headers);
    m_responseData.clear();
    deliverHeaders();
}

void Request::deliverHeaders()
{
    auto self = this->self<Request>();
    if (auto delegate = m_delegate.lock())
        delegate->didReceiveResponseHeaders(self, m_responseHeaders);
    if (m_ended)
        return;
    if (auto queue = m_queue.lock())
        queue->requestReceivedHeaders(self);
}

void Request::deliverRedirect(const std::string& url)
{
    if (m_ended)
        return;
    m_url = url;
    if (auto delegate = m_delegate.lock())
        delegate->willRedirectToURL(self<Request>(), url);
}

void Request::deliverPendingData()
{
    if (m_ended || !m_link)
        return;
    // An empty take is possible when an earlier task already drained the pieces.
    auto data = m_link->takeData();
    if (!data.empty())
        deliverData(data);
}

void Request::deliverData(const ns::Data& data)
{
    if (m_ended)
        return;
    if (auto receiver = m_dataReceiver.lock())
        receiver->didReceiveData(self<Request>(), data);
}

void Request::deliverPendingProgress()
{
    if (m_ended || !m_link)
        return;
    auto [received, total] = m_link->takeProgress();
    deliverProgress(received, total);
}

void Request::deliverProgress(std::uint64_t received, std::uint64_t total)
{
    // Reports that go backwards or repeat the same pair are dropped, and the queue gets only the
    // differences: 400 of 1000 followed by 700 of 1000 passes a receivedDelta of 300 and a
    // totalDelta of 0.
    if (received < m_progressReceived || (received == m_progressReceived && total == m_progressTotal))
        return;
    auto receivedDelta = received - m_progressReceived;
    auto totalDelta = static_cast<std::int64_t>(total) - static_cast<std::int64_t>(m_progressTotal);
    m_progressReceived = received;
    m_progressTotal = total;
    auto self = this->self<Request>();
    if (auto delegate = m_progressDelegate.lock()) {
        float fraction = total > 0 ? static_cast<float>(static_cast<double>(received) / static_cast<double>(total)) : 0.0f;
        delegate->setProgress(std::min(fraction, 1.0f));
        delegate->didReceiveBytes(self, received, total);
    }
    if (m_ended)
        return;
    if (auto queue = m_queue.lock())
        queue->requestProgressed(self, receivedDelta, totalDelta);
}

void Request::takeResponse(TransferOutcome& outcome)
{
    m_status = outcome.head.status;
    m_responseHeaders = outcome.head.headers;
    if (!outcome.head.url.empty())
        m_url = outcome.head.url;
    m_contentLength = lengthField(m_responseHeaders);
    // Replaces every response field set earlier by headers and takes the finished body.
    m_responseData = std::move(outcome.body);
}

void Request::takeReply(Reply&& reply)
{
    if (m_ended)
        return;
    auto keepAlive = self<Request>();
    deliverPendingData();
    // Bytes and progress still buffered in the link are delivered before the end, in order; either
    // delivery may cancel the request.
    deliverPendingProgress();
    if (m_ended)
        return;
    m_link.reset();
    auto& outcome = reply.outcome;
    // Once a 304 has been served from the cache, the transfer's own reply must not overwrite the
    // cached fields.
    if (!m_usedRevalidatedCache)
        takeResponse(outcome);
    m_totalBytesRead = outcome.bytesReceived;
    auto error = settleReply(std::move(outcome.error), true);
    if (!m_ended)
        endWith(error);
}

std::optional<Error> Request::settleReply(std::optional<Error> error, bool asynchronous)
{
    auto policy = effectiveCachePolicy();
    // Only these kinds count as a failed load. Cancelled, BodyTooLarge and FileWriteFailure stay
    // errors even when a cached copy exists.
    bool loadFailed = error
        && (error->kind == ErrorKind::ConnectionFailure || error->kind == ErrorKind::NotConnectedToInternet
            || error->kind == ErrorKind::TimedOut);
    if (loadFailed && m_cache && (policy & FallbackToCacheIfLoadFailsCachePolicy) && requestMethod() == "GET"
        && m_cache->cachedResponseForURL(m_originalURL)) {
        // The stored reply replaces the failure, and the request ends as a success.
        useCachedResponse(asynchronous);
        return std::nullopt;
    }
    if (!error && m_revalidating && m_status == 304 && !m_usedRevalidatedCache) {
        // A synchronous revalidation learns of the 304 only here.
        m_usedRevalidatedCache = true;
        useCachedResponse(false);
    }
    // Storing needs a 200 and no data receiver, even on a synchronous run where the body was kept;
    // a revalidated reply only gets a new expiry.
    if (!error && m_cache && !(policy & DoNotWriteToCacheCachePolicy) && requestMethod() == "GET") {
        if (m_usedRevalidatedCache)
            refreshCachedExpiry();
        else if (m_status == 200 && !m_hasDataReceiver)
            storeInCache();
    }
    return error;
}

void Request::useCachedResponse(bool deliver)
{
    auto cached = m_cache ? m_cache->cachedResponseForURL(m_originalURL) : std::nullopt;
    if (!cached)
        return;
    // A body file that cannot be read gives an empty body, not an error.
    auto body = ns::readFile(cached->bodyPath).value_or(ns::Data {});
    m_didUseCachedResponse = true;
    // Clears an earlier error, so a fallback after a failed load ends as a success.
    m_error.reset();
    m_status = cached->statusCode;
    m_responseHeaders = cached->headers;
    m_contentLength = lengthField(m_responseHeaders);
    m_responseData.clear();
    if (deliver) {
        deliverHeaders();
        if (m_ended)
            return;
    }
    // With a receiver, the cached body goes only to it, not into m_responseData or a destination
    // file.
    if (m_hasDataReceiver && deliver) {
        deliverData(body);
        return;
    }
    if (!m_destinationPath.empty()) {
        // A failed write leaves m_error set, so the request ends as failed.
        if (!ns::writeFileAtomically(m_destinationPath, body))
            m_error = Error { ErrorKind::FileWriteFailure, "cannot write " + m_destinationPath };
        return;
    }
    m_responseData = std::move(body);
}

double Request::freshnessSeconds() const
{
    // Precedence runs from the request's own seconds to the reply's max-age to the cache default.
    // "public, max-age=600" gives 600; "max-age=abc" gives 0, stale at once.
    if (m_secondsToCache > 0)
        return m_secondsToCache;
    if (auto control = headerValue(m_responseHeaders, "Cache-Control")) {
        auto at = control->find("max-age=");
        if (at != std::string::npos) {
            double seconds = 0;
            auto text = control->substr(at + 8);
            std::from_chars(text.data(), text.data() + text.size(), seconds);
            return seconds;
        }
    }
    return m_cache ? m_cache->defaultSecondsToCache() : 0;
}

void Request::storeInCache()
{
    // A no-store anywhere in Cache-Control skips storing; the check is a plain substring search.
    if (auto control = headerValue(m_responseHeaders, "Cache-Control"); control && control->find("no-store") != std::string::npos)
        return;
    ns::Data body = m_responseData;
    // A download kept only on disk is read back to make the cache copy.
    if (!m_destinationPath.empty())
        body = ns::readFile(m_destinationPath).value_or(ns::Data {});
    if (!acceptsBodyForCache(body))
        return;
    (void)m_cache->storeResponse(m_originalURL, m_status, m_responseHeaders, body, freshnessSeconds(), m_storagePolicy);
}

void Request::refreshCachedExpiry()
{
    // Stores the cached reply again with its own status, fields and body, under a fresh expiry and
    // this request's storage policy.
    auto cached = m_cache->cachedResponseForURL(m_originalURL);
    if (!cached)
        return;
    auto body = ns::readFile(cached->bodyPath).value_or(ns::Data {});
    (void)m_cache->storeResponse(m_originalURL, cached->statusCode, cached->headers, body, freshnessSeconds(), m_storagePolicy);
}

void Request::endWith(std::optional<Error> error)
{
    auto self = this->self<Request>();
    // Stops a transfer that is still running, such as one cancelled mid-download, and drops the
    // link so its queued tasks do nothing.
    if (m_link) {
        Transport::shared().cancel(m_link->id);
        m_link.reset();
    }
    m_ended = true;
    // A nullopt keeps any error set earlier, such as a failed write of the cached body.
    if (error)
        m_error = std::move(error);
    bool failed = m_error.has_value();
    if (!m_silenced) {
        auto delegate = m_delegate.lock();
        if (failed) {
            // A custom fail or finish callback replaces the delegate method, and it runs only
            // while a delegate is alive to receive it.
            if (m_didFail) {
                if (delegate)
                    m_didFail(*delegate, self);
            } else if (delegate) {
                delegate->requestFailed(self);
            }
        } else {
            if (m_didFinish) {
                if (delegate)
                    m_didFinish(*delegate, self);
            } else if (delegate) {
                delegate->requestFinished(self);
            }
        }
    }
    // The queue hears after the request's delegate, and m_silenced tells it to skip its own
    // delegate too.
    if (auto queue = m_queue.lock())
        queue->requestEnded(self, failed, m_silenced);
    // A request cancelled while it was still waiting was never executing, so it goes through
    // ns::Operation::start instead of finish.
    if (isExecuting())
        finish();
    else if (!isFinished())
        ns::Operation::start();
}

} // namespace http
