/*
 * Builds the forum service's address and its form bodies with ns::format. Every form starts with
 * "opt" set to its ForumOperation number, numbers are written as decimals, and each text value
 * goes through escaped first. forumReplyText is the shared way of reading a text reply.
 */
#include "services/ForumServiceForms.h"

#include "device/Settings.h"
#include "foundation/Format.h"
#include "foundation/Text.h"
#include "foundation/URLEscaping.h"

namespace {

std::string escaped(std::string_view value)
{
    // Escapes the value as a URL component, so characters such as "&" and "=" in user text stay
    // inside the value instead of starting a new field.
    return ns::stringByAddingPercentEscapesForComponent(value);
}

} // namespace

std::string forumServiceURL()
{
    // The setting is read on every call, so each request is built from the host setting as it
    // stands at that moment.
    return device::Settings::shared().serviceAddress(kForumServiceAddressKey) + kForumServicePath;
}

std::string userIDForm(std::string_view machineID)
{
    return ns::format("opt=%ld&MachineID=%@", ForumOperation::GetUserID, escaped(machineID));
}

std::string appRateForm(std::int64_t appID)
{
    return ns::format("opt=%ld&AppID=%ld", ForumOperation::GetAppRate, appID);
}

std::string commentForm(std::int64_t appID, std::int64_t userID, std::int64_t replyTo, std::string_view comment)
{
    // Only the comment text is escaped. For example, app 12, user 7 and replyTo 0 give
    // "opt=3&AppID=12&UserID=7&ReplyTo=0&Comment=" followed by the escaped text.
    return ns::format("opt=%ld&AppID=%ld&UserID=%ld&ReplyTo=%ld&Comment=%@", ForumOperation::CommitComment, appID,
        userID, replyTo, escaped(comment));
}

std::string userNameForm(std::int64_t userID, std::string_view name)
{
    return ns::format("opt=%ld&UserID=%ld&UserName=%@", ForumOperation::CommitUserName, userID, escaped(name));
}

std::string commitAppRateForm(std::int64_t appID, std::int64_t userID, std::int64_t rate)
{
    return ns::format("opt=%ld&AppID=%ld&UserID=%ld&Rate=%ld", ForumOperation::CommitAppRate, appID, userID, rate);
}

std::string attitudeForm(std::int64_t threadID, std::int64_t userID, std::int64_t attitude)
{
    return ns::format(
        "opt=%ld&ThreadID=%ld&UserID=%ld&Attitude=%ld", ForumOperation::CommitAttitude, threadID, userID, attitude);
}

std::string commentsSinceForm(std::int64_t appID, std::string_view startTime)
{
    return ns::format("opt=%ld&AppID=%ld&StartTime=%@", ForumOperation::GetCommentsSince, appID, escaped(startTime));
}

std::string userRateForm(std::int64_t appID, std::int64_t userID)
{
    return ns::format("opt=%ld&AppID=%ld&UserID=%ld", ForumOperation::GetUserRate, appID, userID);
}

std::string commentCountForm(std::int64_t appID)
{
    return ns::format("opt=%ld&AppID=%ld", ForumOperation::GetCommentCount, appID);
}

std::string commentsAfterForm(std::int64_t appID, std::int64_t lastCommentID)
{
    return ns::format(
        "opt=%ld&AppID=%ld&LastCommentID=%ld", ForumOperation::GetCommentsAfter, appID, lastCommentID);
}

std::string forumReplyText(const ns::Data& bytes)
{
    std::string text(bytes.begin(), bytes.end());
    // Bytes that are not valid UTF-8 give an empty text rather than a partial one, so callers
    // cannot tell an empty reply from an undecodable one.
    if (!ns::isValidUTF8(text))
        return std::string();
    return text;
}
