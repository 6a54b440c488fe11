#pragma once
// An operation queue for requests: runs at most maxConcurrentOperationCount of them at a time, the
// highest queue priority first and, within a priority, in the order they were added. A new queue is
// suspended: go() (or setSuspended(false)) starts it; a suspended queue starts nothing new, and running
// requests go on. The queue keeps its requests alive while they are queued or running.
//
// By default the failure of one request cancels every other request of the queue; each of those then
// reaches its fail callbacks with a Cancelled error. setShouldCancelAllRequestsOnFailure(false) turns
// that off. Cancelled requests never trigger the cascade.
//
// Every callback (the requests' own, then the queue delegate's) arrives on the main run loop. Main
// thread only.

#include "foundation/Object.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

namespace http {

class ProgressDelegate;
class QueueDelegate;
class Request;

class Queue : public ns::Object {
public:
    Queue() = default;
    ~Queue() override;

    std::shared_ptr<Queue> init();

    void addOperation(const std::shared_ptr<Request>& request);
    // The requests queued or running, running ones first.
    std::vector<std::shared_ptr<Request>> operations() const;
    std::size_t requestsCount() const { return m_waiting.size() + m_running.size(); }
    // Cancels every request of the queue (each fails with Cancelled).
    void cancelAllOperations();

    int maxConcurrentOperationCount() const { return m_width; }
    // A count below 1 means 1.
    void setMaxConcurrentOperationCount(int count);
    bool isSuspended() const { return m_suspended; }
    void setSuspended(bool suspended);
    void go() { setSuspended(false); }

    bool shouldCancelAllRequestsOnFailure() const { return m_cancelAllOnFailure; }
    void setShouldCancelAllRequestsOnFailure(bool flag) { m_cancelAllOnFailure = flag; }

    void setDelegate(const std::shared_ptr<QueueDelegate>& delegate) { m_delegate = delegate; }
    std::shared_ptr<QueueDelegate> delegate() const { return m_delegate.lock(); }
    // Progress of the queue's requests together (bytes of all of them over the totals of all).
    void setDownloadProgressDelegate(const std::shared_ptr<ProgressDelegate>& delegate) { m_progressDelegate = delegate; }

private:
    friend class Request;

    // Called by a request of this queue on the main loop.
    void requestStarted(const std::shared_ptr<Request>& request);
    void requestReceivedHeaders(const std::shared_ptr<Request>& request);
    void requestProgressed(const std::shared_ptr<Request>& request, std::uint64_t receivedDelta, std::int64_t totalDelta);
    void requestEnded(const std::shared_ptr<Request>& request, bool failed, bool silenced);
    void startWaiting();
    // Tells the delegate once when the last request has left.
    void notifyIfFinished();

    int m_width = 4;
    bool m_suspended = true;
    bool m_cancelAllOnFailure = true;
    bool m_cancellingAll = false;
    bool m_finishNotified = true;
    std::deque<std::shared_ptr<Request>> m_waiting;
    std::vector<std::shared_ptr<Request>> m_running;
    std::weak_ptr<QueueDelegate> m_delegate;
    std::weak_ptr<ProgressDelegate> m_progressDelegate;
    std::uint64_t m_bytesReceived = 0;
    std::uint64_t m_bytesExpected = 0;
};

} // namespace http
