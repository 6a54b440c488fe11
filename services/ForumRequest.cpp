/*
 * Ties each forum operation to its request. Every builder passes its operation and the form from
 * ForumServiceForms to setForumRequest, which records the operation and sets the request up as a
 * POST of that form. When the queue finishes, requestFinish reads the received bytes according to
 * the recorded operation and stores the result as the data source. The operation must be set
 * before the request is queued, because requestFinish has nothing else to go by.
 */
#include "services/ForumRequest.h"

#include "services/CommentXmlParser.h"
#include "services/ForumComment.h"

ns::Ref<ForumRequest> ForumRequest::init()
{
    // A failed base init yields null, so the caller never gets a half-built request.
    if (!Request::init())
        return nullptr;
    m_currentOpration = ForumOperation::None;
    return self<ForumRequest>();
}

void ForumRequest::setForumRequest(ForumOperation operation, const std::string& url, const std::string& form)
{
    // The operation is recorded first; the form already carries the same number as its "opt"
    // field.
    m_currentOpration = operation;
    setPostRequest(url, form);
}

void ForumRequest::getUserID(const std::string& machineID, const std::string& url)
{
    setForumRequest(ForumOperation::GetUserID, url, userIDForm(machineID));
}

void ForumRequest::getAppRate(std::int64_t appID, const std::string& url)
{
    setForumRequest(ForumOperation::GetAppRate, url, appRateForm(appID));
}

void ForumRequest::commitComment(
    std::int64_t appID, std::int64_t userID, std::int64_t replyTo, const std::string& content, const std::string& url)
{
    setForumRequest(ForumOperation::CommitComment, url, commentForm(appID, userID, replyTo, content));
}

void ForumRequest::commitUserName(std::int64_t userID, const std::string& name, const std::string& url)
{
    setForumRequest(ForumOperation::CommitUserName, url, userNameForm(userID, name));
}

void ForumRequest::commitAppRate(std::int64_t appID, std::int64_t userID, std::int64_t rate, const std::string& url)
{
    setForumRequest(ForumOperation::CommitAppRate, url, commitAppRateForm(appID, userID, rate));
}

void ForumRequest::commitAttitude(
    std::int64_t threadID, std::int64_t userID, std::int64_t attitude, const std::string& url)
{
    setForumRequest(ForumOperation::CommitAttitude, url, attitudeForm(threadID, userID, attitude));
}

void ForumRequest::getComments_StartTime_withUrl(
    std::int64_t appID, const std::string& startTime, const std::string& url)
{
    setForumRequest(ForumOperation::GetCommentsSince, url, commentsSinceForm(appID, startTime));
}

void ForumRequest::getUserRate(std::int64_t appID, std::int64_t userID, const std::string& url)
{
    setForumRequest(ForumOperation::GetUserRate, url, userRateForm(appID, userID));
}

void ForumRequest::getCommentCount(std::int64_t appID, const std::string& url)
{
    setForumRequest(ForumOperation::GetCommentCount, url, commentCountForm(appID));
}

void ForumRequest::getComments_LastCommentID_withUrl(
    std::int64_t appID, std::int64_t lastCommentID, const std::string& url)
{
    setForumRequest(ForumOperation::GetCommentsAfter, url, commentsAfterForm(appID, lastCommentID));
}

void ForumRequest::requestFinish()
{
    switch (m_currentOpration) {
    case ForumOperation::CommitComment:
    case ForumOperation::GetCommentsAfter: {
        // Comment replies are XML. The parser runs at once, and its ForumComment objects are
        // copied into a value array, so an empty or broken reply still yields an array, possibly
        // an empty one.
        const auto parser = ns::alloc<CommentXmlParser>()->initWithData(currentData());
        ns::Array comments;
        for (const auto& comment : parser->getComments())
            comments.emplace_back(comment);
        setDataSource(ns::Value(std::move(comments)));
        break;
    }
    case ForumOperation::GetUserID:
    case ForumOperation::GetAppRate:
    case ForumOperation::CommitUserName:
    case ForumOperation::CommitAppRate:
    case ForumOperation::GetUserRate:
    case ForumOperation::GetCommentCount:
        // The text is empty when the bytes are not valid UTF-8.
        setDataSource(ns::Value(forumReplyText(currentData())));
        break;
    // These operations, and a request with no operation, leave the data source untouched.
    case ForumOperation::CommitAttitude:
    case ForumOperation::GetCommentsSince:
    case ForumOperation::None:
        break;
    }
}
