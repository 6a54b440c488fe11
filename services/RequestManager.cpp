/*
 * Runs the plain request queue on a thread of its own. addHttpRequst hops to that thread, where
 * onAddHTTPRequest either starts a RequestWorker or adds the request to the backlog. Each worker's
 * report posts the end notice, drops the worker and starts the next waiting request. The worker
 * list and the backlog are touched only on that thread, so they need no lock. shutdown empties
 * both on that thread and then cancels it.
 */
#include "services/RequestManager.h"

#include "foundation/Clock.h"
#include "foundation/RunLoop.h"
#include "foundation/SharedInstance.h"
#include "foundation/Thread.h"
#include "foundation/Timer.h"
#include "services/Request.h"
#include "services/RequestWorker.h"

#include <algorithm>

RequestManager& RequestManager::getInstance()
{
    return ns::SharedInstance<RequestManager>::get(&RequestManager::shutdown);
}

std::shared_ptr<RequestManager> RequestManager::init()
{
    auto me = self<RequestManager>();
    // The thread's body holds the manager, as a thread holds its target.
    m_workerThread = ns::alloc<ns::Thread>()->initWithBlock([me] { me->workerThreadMethod(); });
    m_workerThread->setName("RequestManager");
    m_workerThread->start();
    return me;
}

void RequestManager::workerThreadMethod()
{
    // The timer only keeps the loop alive; it holds the manager until it is invalidated.
    m_timer = ns::Timer::scheduledTimer(
        kKeepAliveInterval, self<RequestManager>(), &RequestManager::onWorkThreadUpdate, ns::Timer::Repeats::Yes);
    const auto loop = ns::RunLoop::current();
    while (loop->runOnce(ns::Clock::distantFuture())) {
    }
}

void RequestManager::onWorkThreadUpdate(ns::Timer&)
{
}

void RequestManager::addHttpRequst(const std::shared_ptr<Request>& request)
{
    if (!request)
        return;
    // The caller does not wait; the captured manager and request stay alive until the block runs
    // on the manager's thread.
    ns::performOn(m_workerThread, [me = self<RequestManager>(), request] { me->onAddHTTPRequest(request); }, ns::Wait::No);
}

void RequestManager::onAddHTTPRequest(const std::shared_ptr<Request>& request)
{
    // When 4 workers are running, a fifth request goes to the back of the backlog.
    if (m_workerArray.size() >= kMaxRunningRequests)
        m_requestArray.push_back(request);
    else
        startWorker(request);
}

void RequestManager::startWorker(const std::shared_ptr<Request>& request)
{
    auto worker = ns::alloc<RequestWorker>()->initWithRequest(request, self<RequestManager>());
    // Listed before it starts, so that even an immediate report finds it.
    m_workerArray.push_back(worker);
    worker->startWorking();
}

void RequestManager::onRequestFinish(const std::shared_ptr<RequestWorker>& worker)
{
    report(worker, kNotificationRequestComplete);
}

void RequestManager::onRequestError(const std::shared_ptr<RequestWorker>& worker)
{
    report(worker, kNotificationRequestError);
}

void RequestManager::report(const std::shared_ptr<RequestWorker>& worker, ns::NoticeName<Request> notice)
{
    // The notice goes out before the worker is removed, so observers run while it is still listed
    // and before the next request starts.
    ns::postNotice(notice, worker->request());
    std::erase(m_workerArray, worker);
    // Each report starts at most one waiting request, which keeps the running count at 4 or fewer.
    scheduleWorker();
}

void RequestManager::scheduleWorker()
{
    if (m_requestArray.empty() || m_workerArray.size() >= kMaxRunningRequests)
        return;
    std::shared_ptr<Request> next = std::move(m_requestArray.front());
    m_requestArray.pop_front();
    startWorker(next);
}

void RequestManager::shutdown()
{
    // Wait::Yes blocks until the thread has dropped the timer, stopped each worker without a
    // report and emptied the backlog.
    ns::performOn(m_workerThread,
        [this] {
            if (m_timer)
                m_timer->invalidate();
            m_timer.reset();
            for (const auto& worker : m_workerArray)
                worker->stopWorking();
            m_workerArray.clear();
            m_requestArray.clear();
        },
        ns::Wait::Yes);
    std::shared_ptr<ns::Thread> thread = std::move(m_workerThread);
    thread->cancel();
}

