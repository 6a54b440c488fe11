#pragma once
// The plain request queue of the process. It has a thread of its own (kept alive by a repeating 10 s
// timer that does nothing), runs at most 4 requests at a time over the platform's URL connection, keeps
// the others in a first-in first-out backlog, and announces the end of every request it starts with
// exactly one notice on the default centre, posted on its thread with the request as object:
// kNotificationRequestComplete once the body is whole and the request's finish hook has run, or
// kNotificationRequestError when the connection failed or the reply's status was not 200. Each report
// starts at most one waiting request. Nothing is retried or logged.
//
// Threads: getInstance and addHttpRequst from any thread. The backlog, the workers, every connection
// callback, every finish hook and every notice belong to the manager's thread: observers run there and
// move to the main thread themselves when they need it. The other members are the manager's own
// operations on that thread.

#include "foundation/NoticeName.h"
#include "foundation/Object.h"
#include "services/RequestWorkerOwner.h"

#include <deque>
#include <memory>
#include <vector>

namespace ns {
class Thread;
class Timer;
}

class Request;
class RequestWorker;

class RequestManager : public ns::Object, public RequestWorkerOwner {
public:
    // The two ends of a request, posted on the manager's thread with the request as object.
    static constexpr ns::NoticeName<Request> kNotificationRequestComplete { "Notification_Request_Complete" };
    static constexpr ns::NoticeName<Request> kNotificationRequestError { "Notification_Request_Error" };

    static constexpr std::size_t kMaxRunningRequests = 4;
    static constexpr double kKeepAliveInterval = 10;

    RequestManager() = default;

    // The one queue, made and started on first use. A shared instance: a reset for tests stops the queue's
    // thread first (running connections are cancelled without notices, waiting requests are dropped).
    static RequestManager& getInstance();

    // An empty backlog and worker list, and the manager's thread, started.
    std::shared_ptr<RequestManager> init();

    // Hands the request to the manager's thread without waiting: it starts there at once when fewer than
    // 4 requests run, else it waits in the backlog. A null request is ignored.
    void addHttpRequst(const std::shared_ptr<Request>& request);

    // The manager's thread (for callers that need to know where notices come from).
    std::shared_ptr<ns::Thread> workerThread() const { return m_workerThread; }

    // The manager's own operations, on its thread.
    void onAddHTTPRequest(const std::shared_ptr<Request>& request);
    void onRequestFinish(const std::shared_ptr<RequestWorker>& worker) override;
    void onRequestError(const std::shared_ptr<RequestWorker>& worker) override;
    void scheduleWorker();
    void onWorkThreadUpdate(ns::Timer& timer);

private:
    void workerThreadMethod();
    void startWorker(const std::shared_ptr<Request>& request);
    void report(const std::shared_ptr<RequestWorker>& worker, ns::NoticeName<Request> notice);
    // Ends the thread after dropping the timer, the workers and the backlog on it: the tear-down of a reset
    // for tests.
    void shutdown();

    std::shared_ptr<ns::Timer> m_timer; // the keep-alive timer; manager's thread
    std::shared_ptr<ns::Thread> m_workerThread; // set by init, then unchanged until shutdown
    std::deque<std::shared_ptr<Request>> m_requestArray; // the backlog, oldest first; manager's thread
    std::vector<std::shared_ptr<RequestWorker>> m_workerArray; // the running workers; manager's thread
};

