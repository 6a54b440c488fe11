/*
 * Runs one of four forum calls on the cache manager's queue and publishes the reply as a key-value
 * property. run records the operation, and startForumRequest builds and queues a form POST with
 * the handler as delegate. The queue then calls requestDone or requestWentWrong, and both end in
 * finish. finish maps the operation to its result key, sets that key only while the weakly held
 * waiting object lives, and then drops the request and the handler's hold on itself.
 */
#include "services/ForumRequestHandler.h"

#include "core/CacheManager.h"
#include "core/ContentServiceRequest.h"
#include "foundation/Format.h"
#include "foundation/UUID.h"
#include "http/Request.h"
#include "services/Request.h"

namespace {

const char* resultKeyOf(ForumOperation operation)
{
    switch (operation) {
    case ForumOperation::GetUserID:
        return ForumRequestHandler::kUserIDResultKey;
    case ForumOperation::GetAppRate:
        return ForumRequestHandler::kAppRateResultKey;
    case ForumOperation::CommitAppRate:
        return ForumRequestHandler::kCommitAppRateResultKey;
    case ForumOperation::GetUserRate:
        return ForumRequestHandler::kUserRateResultKey;
    // Other operations have no result property, so finish publishes nothing for them.
    default:
        return nullptr;
    }
}

} // namespace

ForumRequestHandler::~ForumRequestHandler()
{
    if (m_forumRequest)
        m_forumRequest->clearDelegatesAndCancel();
}

ns::Ref<ForumRequestHandler> ForumRequestHandler::init()
{
    // Each key starts as an empty text, so observers and the getters see a value before any reply
    // arrives.
    for (const char* key : { kUserIDResultKey, kAppRateResultKey, kCommitAppRateResultKey, kUserRateResultKey })
        setValue(std::string(), key);
    return self<ForumRequestHandler>();
}

void ForumRequestHandler::getUserID(const std::string& machineID)
{
    run(ForumOperation::GetUserID, userIDForm(machineID));
}

void ForumRequestHandler::getAppRate(std::int64_t appID)
{
    run(ForumOperation::GetAppRate, appRateForm(appID));
}

void ForumRequestHandler::commitAppRate(std::int64_t appID, std::int64_t userID, std::int64_t rate)
{
    run(ForumOperation::CommitAppRate, commitAppRateForm(appID, userID, rate));
}

void ForumRequestHandler::getUserRate(std::int64_t appID, std::int64_t userID)
{
    run(ForumOperation::GetUserRate, userRateForm(appID, userID));
}

void ForumRequestHandler::run(ForumOperation operation, const std::string& form)
{
    m_currentOpration = operation;
    startForumRequest(form);
}

void ForumRequestHandler::startForumRequest(const std::string& form)
{
    auto me = self<ForumRequestHandler>();
    // A handler that no reference owns cannot hold itself alive, so nothing is started and no
    // result follows.
    if (!me)
        return;
    // The self-hold is taken before anything can fail, so fail and finish always have a hold to
    // release.
    m_selfHold = me;
    auto request = ns::alloc<ContentServiceRequest>()->initWithURL(
        ns::format("%@?random=%d", forumServiceURL(), Request::randomQueryValue()));
    if (!request) {
        // A request that cannot be built still produces one result: the error text.
        fail();
        return;
    }
    m_forumRequest = request;
    request->setDelegate(me);
    request->setDidFinishSelector(&ForumRequestHandler::requestDone);
    request->setDidFailSelector(&ForumRequestHandler::requestWentWrong);
    request->setQueuePriority(http::kQueuePriorityHigh);
    request->setRequestMethod("POST");
    request->setPostBody(ns::Data(form.begin(), form.end()));
    request->addRequestHeader("Content-Type", "application/x-www-form-urlencoded");
    request->buildPostBody(); // "Content-Length" follows the body
    CacheManager::shareInstance().addServiceRequest(request);
}

void ForumRequestHandler::requestDone(const std::shared_ptr<http::Request>& request)
{
    const int status = request->responseStatusCode();
    // Any status outside 200 to 299, for example 404 or 500, is reported as an error text rather
    // than as the body.
    if (status < 200 || status > 299) {
        fail();
        return;
    }
    finish(forumReplyText(request->responseData()));
}

void ForumRequestHandler::requestWentWrong(const std::shared_ptr<http::Request>&)
{
    fail();
}

std::string ForumRequestHandler::generateUuidString()
{
    return ns::UUID::random().UUIDString();
}

void ForumRequestHandler::fail()
{
    // The fresh identifier makes each error text differ from every earlier one, so two failures in
    // a row never publish the same value.
    finish(ns::format("error%@", generateUuidString()));
}

void ForumRequestHandler::finish(const std::string& result)
{
    // The request has ended: there is nothing left to cancel, and it stays alive through its own callback.
    m_forumRequest.reset();
    const char* key = resultKeyOf(m_currentOpration);
    if (key && m_originalDelegate.lock())
        setValue(result, key);
    // The hold may be the last reference: let it go only as the very last step.
    ns::Ref<ForumRequestHandler> hold = std::move(m_selfHold);
    hold.reset();
}
