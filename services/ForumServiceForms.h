#pragma once
// The forum and rating service's wire forms: its address and the form text of each of its ten operations
// (the field "opt" names the operation). Every text value is percent-escaped as a form component, so a
// comment, a name or a time cannot add or change fields; numbers are signed 64-bit decimals. Pure
// functions; any thread.

#include "foundation/Value.h"

#include <cstdint>
#include <string>
#include <string_view>

// The setting that names the forum service's host (empty: the local services), and the service's path on it.
inline constexpr const char* kForumServiceAddressKey = "ForumServiceAddress";
inline constexpr const char* kForumServicePath = "/hub460forum/ForumService.ashx";

// The value of "opt".
enum class ForumOperation : std::int64_t {
    None = 0,
    GetUserID = 1,
    GetAppRate = 2,
    CommitComment = 3,
    CommitUserName = 4,
    CommitAppRate = 5,
    CommitAttitude = 6,
    GetCommentsSince = 7,
    GetUserRate = 8,
    GetCommentCount = 9,
    GetCommentsAfter = 10,
};

// The forum service's address: the host setting followed by kForumServicePath.
std::string forumServiceURL();

// "opt=1&MachineID=<machine id>"
std::string userIDForm(std::string_view machineID);
// "opt=2&AppID=<app>"
std::string appRateForm(std::int64_t appID);
// "opt=3&AppID=<app>&UserID=<user>&ReplyTo=<comment answered>&Comment=<text>"
std::string commentForm(std::int64_t appID, std::int64_t userID, std::int64_t replyTo, std::string_view comment);
// "opt=4&UserID=<user>&UserName=<name>"
std::string userNameForm(std::int64_t userID, std::string_view name);
// "opt=5&AppID=<app>&UserID=<user>&Rate=<rate>"
std::string commitAppRateForm(std::int64_t appID, std::int64_t userID, std::int64_t rate);
// "opt=6&ThreadID=<comment>&UserID=<user>&Attitude=<attitude>"
std::string attitudeForm(std::int64_t threadID, std::int64_t userID, std::int64_t attitude);
// "opt=7&AppID=<app>&StartTime=<time text>"
std::string commentsSinceForm(std::int64_t appID, std::string_view startTime);
// "opt=8&AppID=<app>&UserID=<user>"
std::string userRateForm(std::int64_t appID, std::int64_t userID);
// "opt=9&AppID=<app>"
std::string commentCountForm(std::int64_t appID);
// "opt=10&AppID=<app>&LastCommentID=<comment>"
std::string commentsAfterForm(std::int64_t appID, std::int64_t lastCommentID);

// A text reply as the client reads it: the bytes as UTF-8 text; empty when they are not valid UTF-8.
std::string forumReplyText(const ns::Data& bytes);
