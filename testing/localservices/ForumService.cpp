/*
 * Answers the forum service's form posts. reply() first scans the fields that can pick a broken
 * reply, then reads opt, takes the lock and hands off to answer(). answer() switches on the
 * operation and reads or changes the shared maps and the comment vector. nameOf() and
 * commentList() read that state and rely on the caller already holding m_lock. A comment's id is
 * its position in m_comments plus one.
 */
#include "localservices/ForumService.h"

#include "localservices/FormFields.h"
#include "localservices/XMLReply.h"

#include "foundation/Text.h"

#include <cstdio>
#include <ctime>
#include <optional>
#include <utility>

namespace localservices {

namespace {

constexpr const char* kListElement = "ArrayOfForumThread";
// Fields checked in this order for the special ids; the first field that holds one decides the
// broken reply.
constexpr const char* kBrokenChoiceFields[] = { "MachineID", "AppID", "UserID", "ThreadID" };

// Current UTC time as fixed-width "yyyy-MM-dd HH:mm:ss", so operation 7's text comparison follows
// time order.
std::string now()
{
    const std::time_t seconds = std::time(nullptr);
    std::tm utc {};
    gmtime_r(&seconds, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &utc);
    return text;
}

ServiceResponse textReply(std::string text)
{
    return ServiceResponse::content(ServiceResponse::kPlainTextType, std::move(text));
}

} // namespace

void ForumService::addRoutes(Router& router)
{
    router.addExact("POST", kPath, [this](const ServiceRequest& request) { return reply(request); });
}

ServiceResponse ForumService::reply(const ServiceRequest& request)
{
    const FormFields form(request.body);
    for (const char* field : kBrokenChoiceFields) {
        const auto choice = form.number(field);
        // An absent or non-numeric field gives an empty optional, which compares unequal to every
        // id, so it never picks a broken reply.
        if (choice == kEmptyBodyID)
            return XMLReply::reply(ReplyForm::Empty, std::string());
        if (choice == kHtmlPageID)
            return XMLReply::reply(ReplyForm::HTML, std::string());
        if (choice == kMalformedID) {
            // Builds a complete one-comment list and passes it whole with ReplyForm::Truncated.
            const std::string sample = "<" + std::string(kListElement) + "><ForumThread>"
                + XMLReply::element("ID", "1") + XMLReply::element("Comment", "cut") + "</ForumThread></"
                + kListElement + ">";
            return XMLReply::reply(ReplyForm::Truncated, XMLReply::kDeclaration + sample);
        }
        if (choice == kServerErrorID)
            return ServiceResponse::text(500, "forum service failing\n");
    }
    const auto operation = form.number("opt");
    if (!operation)
        return ServiceResponse::text(400, "no operation\n");
    // The lock is taken only here because everything before reads just the request; answer() and
    // its helpers touch shared state.
    std::lock_guard lock(m_lock);
    return answer(*operation, form);
}

ServiceResponse ForumService::answer(std::int64_t operation, const FormFields& form)
{
    const auto missing = [] { return ServiceResponse::text(400, "a field is missing or malformed\n"); };
    // AppID and UserID are read once for every case; each case checks only the ones it needs.
    const auto appID = form.number("AppID");
    const auto userID = form.number("UserID");
    switch (operation) {
    case 1: {
        const auto machineID = form.text("MachineID");
        if (!machineID)
            return missing();
        // try_emplace inserts only for a new machine, so the counter advances only then: the first
        // machine gets 1001, the next 1002, and a repeated ask returns the same id.
        auto [entry, made] = m_userOfMachine.try_emplace(*machineID, m_nextUserID);
        if (made)
            ++m_nextUserID;
        return textReply(std::to_string(entry->second) + " " + nameOf(entry->second));
    }
    case 2: {
        if (!appID)
            return missing();
        const auto rates = m_rates.find(*appID);
        if (rates == m_rates.end())
            return textReply("0");
        // A rates entry exists only after operation 5 inserted into it, so its size is at least
        // one; rates 4 and 5 give "4.5".
        double sum = 0;
        for (const auto& [user, rate] : rates->second)
            sum += static_cast<double>(rate);
        char mean[32];
        std::snprintf(mean, sizeof mean, "%.1f", sum / static_cast<double>(rates->second.size()));
        return textReply(mean);
    }
    case 3: {
        const auto replyTo = form.number("ReplyTo");
        const auto text = form.text("Comment");
        if (!appID || !userID || !replyTo || !text)
            return missing();
        // The id is the current size plus one, so ids run 1, 2, 3 across all apps. The user's
        // current name is copied in, so a later rename leaves old comments unchanged. Support and
        // oppose start at zero.
        m_comments.push_back({ static_cast<std::int64_t>(m_comments.size()) + 1, *appID, *userID, nameOf(*userID),
            *replyTo, *text, 0, 0, now() });
        return ServiceResponse::content(
            XMLReply::kContentType, commentList(*appID, [](const Comment&) { return true; }));
    }
    case 4: {
        const auto name = form.text("UserName");
        if (!userID || !name)
            return missing();
        m_userNames[*userID] = *name;
        return textReply("1");
    }
    case 5: {
        const auto rate = form.number("Rate");
        if (!appID || !userID || !rate)
            return missing();
        m_rates[*appID][*userID] = *rate;
        return textReply("1");
    }
    case 6: {
        const auto threadID = form.number("ThreadID");
        const auto attitude = form.number("Attitude");
        if (!threadID || !userID || !attitude)
            return missing();
        // Valid ids run from 1 to the comment count; the index is id - 1.
        if (*threadID < 1 || *threadID > static_cast<std::int64_t>(m_comments.size()))
            return textReply("0");
        Comment& comment = m_comments[static_cast<std::size_t>(*threadID - 1)];
        // Attitude 1 adds to support; any other value, including 0 or a negative, adds to oppose.
        ++(*attitude == 1 ? comment.support : comment.oppose);
        return textReply("1");
    }
    case 7: {
        const auto startTime = form.text("StartTime");
        if (!appID || !startTime)
            return missing();
        return ServiceResponse::content(XMLReply::kContentType,
            commentList(*appID, [&](const Comment& comment) { return comment.createTime >= *startTime; }));
    }
    case 8: {
        if (!appID || !userID)
            return missing();
        const auto rates = m_rates.find(*appID);
        // Checked before at(), so a user with no rate answers "0" instead of throwing.
        const bool rated = rates != m_rates.end() && rates->second.contains(*userID);
        return textReply(rated ? std::to_string(rates->second.at(*userID)) : "0");
    }
    case 9: {
        if (!appID)
            return missing();
        std::size_t count = 0;
        // Adds one per comment of the app, since the comparison converts to 0 or 1.
        for (const Comment& comment : m_comments)
            count += comment.appID == *appID;
        return textReply(std::to_string(count));
    }
    case 10: {
        const auto lastCommentID = form.number("LastCommentID");
        if (!appID || !lastCommentID)
            return missing();
        return ServiceResponse::content(XMLReply::kContentType,
            commentList(*appID, [&](const Comment& comment) { return comment.id > *lastCommentID; }));
    }
    default:
        return ServiceResponse::text(400, "unknown operation\n");
    }
}

std::string ForumService::nameOf(std::int64_t userID) const
{
    const auto name = m_userNames.find(userID);
    // A user never renamed by operation 4 gets a generated name from the id.
    return name != m_userNames.end() ? name->second : "用户" + std::to_string(userID);
}

template <class Filter>
std::string ForumService::commentList(std::int64_t appID, Filter filter) const
{
    std::string document = std::string(XMLReply::kDeclaration) + "<" + kListElement + ">\n";
    for (const Comment& comment : m_comments) {
        // The app check comes first, so the filter only sees the app's comments; the list keeps
        // posting order.
        if (comment.appID != appID || !filter(comment))
            continue;
        document += "<ForumThread>" + XMLReply::element("ID", std::to_string(comment.id))
            + XMLReply::element("UserID", std::to_string(comment.userID)) + XMLReply::element("UserRole", "0")
            + XMLReply::element("UserName", comment.userName)
            + XMLReply::element("ReplyTo", std::to_string(comment.replyTo))
            + XMLReply::element("Comment", comment.text)
            + XMLReply::element("Support", std::to_string(comment.support))
            + XMLReply::element("Oppose", std::to_string(comment.oppose))
            + XMLReply::element("CreateTime", comment.createTime) + "</ForumThread>\n";
    }
    return document + "</" + kListElement + ">\n";
}

} // namespace localservices
