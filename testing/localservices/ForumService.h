#pragma once
// The forum and rating service: POST "/hub460forum/ForumService.ashx" (any query, such as the client's
// "random") with a form body whose values are percent-decoded ("+" is a blank). Its field "opt" chooses:
//
//   1  MachineID                        "<user id> <user name>": the machine's user, made on its first ask
//                                        (ids from kFirstUserID, named "用户<id>" until operation 4 renames it)
//   2  AppID                            the app's rating: the mean of its users' latest rates with one
//                                        decimal ("4.5"), "0" when nobody rated it
//   3  AppID UserID ReplyTo Comment     keeps the comment (the next id from 1, the user's name, the time),
//                                        then answers the app's comment list
//   4  UserID UserName                  "1"; the user's name from now on
//   5  AppID UserID Rate                "1"; the user's rate of the app from now on
//   6  ThreadID UserID Attitude         "1" (attitude 1 supports the comment, any other opposes it); "0"
//                                        for a comment it does not have
//   7  AppID StartTime                  the app's comment list, from the comments whose time is not before
//                                        StartTime ("yyyy-MM-dd HH:mm:ss", compared as text)
//   8  AppID UserID                     the user's latest rate of the app, "0" when none
//   9  AppID                            the app's comment count
//   10 AppID LastCommentID              the app's comment list, from the comments with a higher id
//
// A comment list is XML: <ArrayOfForumThread> with one <ForumThread> per comment in posting order, with
// the children ID, UserID, UserRole (always 0), UserName, ReplyTo, Comment, Support, Oppose, CreateTime
// (UTC). Texts answer "text/plain". A form without a field its operation needs, a number that is not a
// signed 64-bit decimal, or an unknown opt answers 400.
//
// Broken replies, chosen by any of the fields MachineID, AppID, UserID and ThreadID (checked before
// anything is kept): kEmptyBodyID 200 with an empty body, kHtmlPageID 200 with an HTML error page,
// kMalformedID 200 with a comment list cut in the middle, kServerErrorID a 500.
//
// What is posted (users, names, rates, comments, attitudes) is kept for the life of the object.
// Any server thread.

#include "localservices/FormFields.h"
#include "localservices/Router.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace localservices {

class ForumService {
public:
    static constexpr const char* kPath = "/hub460forum/ForumService.ashx";
    static constexpr std::int64_t kFirstUserID = 1001;

    static constexpr std::int64_t kEmptyBodyID = 9001;
    static constexpr std::int64_t kHtmlPageID = 9002;
    static constexpr std::int64_t kMalformedID = 9003;
    static constexpr std::int64_t kServerErrorID = 9004;

    void addRoutes(Router& router);

    ServiceResponse reply(const ServiceRequest& request);

private:
    struct Comment {
        std::int64_t id = 0;
        std::int64_t appID = 0;
        std::int64_t userID = 0;
        std::string userName;
        std::int64_t replyTo = 0;
        std::string text;
        std::int64_t support = 0;
        std::int64_t oppose = 0;
        std::string createTime;
    };

    ServiceResponse answer(std::int64_t operation, const FormFields& form);
    // The user's name; guarded by m_lock.
    std::string nameOf(std::int64_t userID) const;
    // The app's comments that pass the filter, as a comment list; guarded by m_lock.
    template <class Filter>
    std::string commentList(std::int64_t appID, Filter filter) const;

    mutable std::mutex m_lock;
    std::map<std::string, std::int64_t> m_userOfMachine; // guarded by m_lock
    std::map<std::int64_t, std::string> m_userNames; // guarded by m_lock
    std::map<std::int64_t, std::map<std::int64_t, std::int64_t>> m_rates; // app -> user -> rate; guarded by m_lock
    std::vector<Comment> m_comments; // in posting order; guarded by m_lock
    std::int64_t m_nextUserID = kFirstUserID; // guarded by m_lock
};

} // namespace localservices
