/*
 * Acts as the delegate of one request's connection and turns its callbacks into a single report to
 * the owner. m_reported guards every path, so a bad status, an error, a finish or a stop ends the
 * request once. After that, any received bytes and any late finish are ignored.
 */
#include "services/RequestWorker.h"

#include "foundation/RunLoop.h"
#include "http/Error.h"
#include "http/URLConnection.h"
#include "http/URLRequest.h"
#include "services/Request.h"
#include "services/RequestWorkerOwner.h"

namespace {

constexpr int kStatusOK = 200;

} // namespace

std::shared_ptr<RequestWorker> RequestWorker::initWithRequest(const std::shared_ptr<Request>& request,
    const std::shared_ptr<RequestWorkerOwner>& owner)
{
    m_req = request;
    m_owner = owner;
    return self<RequestWorker>();
}

void RequestWorker::startWorking()
{
    // A restart cancels the earlier connection first, so two connections never feed one request.
    if (m_connection) {
        m_connection->cancel();
        m_connection.reset();
    }
    auto me = self<RequestWorker>();
    if (m_req && m_req->urlRequest())
        m_connection = ns::alloc<http::URLConnection>()->initWithRequest(*m_req->urlRequest(), me, true);
    if (!m_connection) {
        // Reported from the loop, as a connection would, so the manager never re-enters itself here.
        ns::RunLoop::current()->post([me] { me->report(Outcome::Failed); });
    }
}

void RequestWorker::stopWorking()
{
    m_reported = true;
    if (m_connection) {
        m_connection->cancel();
        m_connection.reset();
    }
}

void RequestWorker::didReceiveResponse(const std::shared_ptr<http::URLConnection>&, const http::URLResponse& response)
{
    // Any status other than 200, such as 404 or 304, fails at once; report cancels the connection,
    // so no finish follows.
    if (response.statusCode != kStatusOK)
        report(Outcome::Failed);
}

void RequestWorker::didReceiveData(const std::shared_ptr<http::URLConnection>&, const ns::Data& data)
{
    if (!m_reported)
        m_req->pushData(data);
}

void RequestWorker::didFailWithError(const std::shared_ptr<http::URLConnection>&, const http::Error&)
{
    report(Outcome::Failed);
}

void RequestWorker::connectionDidFinishLoading(const std::shared_ptr<http::URLConnection>&)
{
    if (m_reported)
        return;
    // The finish hook runs before the owner is told, so observers of the completion notice can
    // already read dataSource.
    m_req->requestFinish();
    report(Outcome::Finished);
}

void RequestWorker::report(Outcome outcome)
{
    if (m_reported)
        return;
    m_reported = true;
    // The owner drops this worker while it is told; stay alive until the call returns.
    auto me = self<RequestWorker>();
    // Only a failure cancels; a connection that has finished has nothing left to cancel.
    if (m_connection && outcome == Outcome::Failed)
        m_connection->cancel();
    const std::shared_ptr<RequestWorkerOwner> owner = m_owner.lock();
    if (!owner)
        return;
    if (outcome == Outcome::Finished)
        owner->onRequestFinish(me);
    else
        owner->onRequestError(me);
}

