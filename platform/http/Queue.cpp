/*
 * Schedules requests. addOperation puts each into a waiting list ordered by priority, and
 * startWaiting moves them into the running list up to the width. Requests report back here on the
 * main loop, and requestEnded takes one out, tells the delegate, may cancel the rest after a
 * failure, then fills free slots and checks whether the queue emptied. While a cancel-all sweep
 * runs, m_cancellingAll holds back both refilling and the finish notice, so queueDidFinish comes
 * once, after the sweep.
 */
#include "http/Queue.h"

#include "foundation/Log.h"
#include "http/ProgressDelegate.h"
#include "http/QueueDelegate.h"
#include "http/Request.h"

#include <algorithm>

namespace http {

Queue::~Queue() = default;

std::shared_ptr<Queue> Queue::init()
{
    return self<Queue>();
}

void Queue::addOperation(const std::shared_ptr<Request>& request)
{
    if (!request)
        return;
    // A request whose weak queue pointer still resolves already belongs to a live queue.
    if (request->isExecuting() || request->isFinished() || request->m_queue.lock()) {
        ns::log("http::Queue: a request that is running, finished or queued already is not added again");
        return;
    }
    request->setOwningQueue(self<Queue>());
    m_finishNotified = false;
    // Higher priority first; among equals, the order of adding.
    auto position = std::find_if(m_waiting.begin(), m_waiting.end(),
        [&](const std::shared_ptr<Request>& queued) { return queued->queuePriority() < request->queuePriority(); });
    // Inserting before the first lower-priority entry puts a request after all its equals: with
    // priorities 5, 5, 0 waiting, a new 5 goes third.
    m_waiting.insert(position, request);
    startWaiting();
}

std::vector<std::shared_ptr<Request>> Queue::operations() const
{
    std::vector<std::shared_ptr<Request>> all(m_running.begin(), m_running.end());
    all.insert(all.end(), m_waiting.begin(), m_waiting.end());
    return all;
}

void Queue::cancelAllOperations()
{
    auto keepAlive = self<Queue>();
    auto all = operations();
    // Saving and restoring the flag lets a nested sweep leave the outer one's state alone, so only
    // the outermost call refills and reports.
    bool wasCancelling = m_cancellingAll;
    m_cancellingAll = true;
    for (const auto& request : all)
        request->cancel();
    m_cancellingAll = wasCancelling;
    if (!m_cancellingAll) {
        startWaiting();
        notifyIfFinished();
    }
}

void Queue::setMaxConcurrentOperationCount(int count)
{
    m_width = std::max(1, count);
    startWaiting();
}

void Queue::setSuspended(bool suspended)
{
    m_suspended = suspended;
    startWaiting();
}

void Queue::startWaiting()
{
    if (m_suspended || m_cancellingAll)
        return;
    // A request is listed as running before startAsynchronous, so requestEnded finds it in
    // m_running whenever it reports.
    while (!m_waiting.empty() && static_cast<int>(m_running.size()) < m_width) {
        auto request = m_waiting.front();
        m_waiting.pop_front();
        m_running.push_back(request);
        request->startAsynchronous();
    }
}

void Queue::requestStarted(const std::shared_ptr<Request>& request)
{
    if (auto delegate = m_delegate.lock())
        delegate->requestDidStart(request);
}

void Queue::requestReceivedHeaders(const std::shared_ptr<Request>& request)
{
    if (auto delegate = m_delegate.lock())
        delegate->didReceiveResponseHeaders(request, request->responseHeaders());
}

void Queue::requestProgressed(const std::shared_ptr<Request>& request, std::uint64_t receivedDelta, std::int64_t totalDelta)
{
    m_bytesReceived += receivedDelta;
    // Totals move by signed deltas and are clamped at zero: a sum of 1000 with a delta of -1500
    // gives 0, not a wrapped unsigned value.
    m_bytesExpected = static_cast<std::uint64_t>(std::max<std::int64_t>(0, static_cast<std::int64_t>(m_bytesExpected) + totalDelta));
    auto delegate = m_progressDelegate.lock();
    if (!delegate)
        return;
    float fraction = m_bytesExpected > 0
        ? static_cast<float>(static_cast<double>(m_bytesReceived) / static_cast<double>(m_bytesExpected))
        : 0.0f;
    delegate->setProgress(std::min(fraction, 1.0f));
    delegate->didReceiveBytes(request, m_bytesReceived, m_bytesExpected);
}

void Queue::requestEnded(const std::shared_ptr<Request>& request, bool failed, bool silenced)
{
    auto keepAlive = self<Queue>();
    bool found = false;
    // A request found in neither list was never here or has already left, so a second end report
    // changes nothing.
    if (auto at = std::find(m_running.begin(), m_running.end(), request); at != m_running.end()) {
        m_running.erase(at);
        found = true;
    } else if (auto waiting = std::find(m_waiting.begin(), m_waiting.end(), request); waiting != m_waiting.end()) {
        m_waiting.erase(waiting);
        found = true;
    }
    if (!found)
        return;
    // A silenced request still leaves the lists and frees its slot; only the delegate calls are
    // skipped.
    if (!silenced) {
        if (auto delegate = m_delegate.lock()) {
            if (failed)
                delegate->requestDidFail(request);
            else
                delegate->requestDidFinish(request);
        }
    }
    bool cancelled = request->error() && request->error()->kind == ErrorKind::Cancelled;
    // Cancels never start the cascade, and neither does a failure reported during a sweep, so one
    // failure cancels the rest once.
    if (failed && !cancelled && m_cancelAllOnFailure && !m_cancellingAll)
        cancelAllOperations();
    startWaiting();
    notifyIfFinished();
}

void Queue::notifyIfFinished()
{
    // m_finishNotified keeps the notice to one per batch until addOperation rearms it.
    if (m_cancellingAll || m_finishNotified || requestsCount() > 0)
        return;
    m_finishNotified = true;
    if (auto delegate = m_delegate.lock())
        delegate->queueDidFinish(self<Queue>());
}

} // namespace http
