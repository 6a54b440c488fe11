#pragma once
// The app-deals service: the limited-time offers by genre, the apps a device follows, and the form posts of
// the followed-apps, downloaded-apps and settings screens.
//
//   GET "/free/categories/limited", "/free/categories/sales", "/free/categories/free": JSON
//       {"category": [{"categoryId", "count", "lessenPrice"}, ...]} for the 20 genres and "10000" (all, the
//       sums of the others); some ids and counts are numbers and some decimal texts; some counts are 0.
//   GET "/free/follows?udid=<id>": JSON {"applications": [...]} of kFollowedApps ("applicationId", "name",
//       "iconUrl", "itunesUrl", "currentPrice", "lastPrice", "priceTrend"), whatever the device; 400 without
//       a udid.
//   POST "/free/follows": an unfollow, form fields "application_id", "udid" and "edit" = "delete"; "ok".
//   POST "/free/downloads": form field "application_id"; answers the app's store link as text,
//       "http://apps.example.com/app/id<id>?mt=8".
//   POST "/free/users/notice": form fields "udid", "type" ("recommend" or "follow") and "value" ("yes" or
//       "no"); "ok".
// A post whose fields are missing or wrong answers 400. Every post is recorded for the run (posts()), with
// the status it was answered.
//
// Tests choose a broken answer per kind of request for the rest of the run, in process with setAnswer or
// through GET "/free/testing/answer?kind=<categories|follows|unfollow|download|notice>&answer=<ok|500|html|
// wrongroot|empty>": 500 a server error, html an HTML page with status 200, wrongroot a JSON array as the
// root (for the posts: a JSON array as the body), empty no body. GET "/free/testing/posts" answers the
// recorded posts as a JSON array of {"path", "contentType", "acceptCharset", "body", "status"}.
// Any server thread.

#include "localservices/Router.h"

#include <array>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace localservices {

class AppDealsService {
public:
    enum class Kind { Categories, Follows, Unfollow, Download, Notice };
    enum class Answer { Ok, ServerError, HTML, WrongRoot, Empty };

    static constexpr const char* kCategoriesPrefix = "/free/categories/";
    static constexpr const char* kFollowsPath = "/free/follows";
    static constexpr const char* kDownloadsPath = "/free/downloads";
    static constexpr const char* kNoticePath = "/free/users/notice";
    static constexpr const char* kAnswerPath = "/free/testing/answer";
    static constexpr const char* kPostsPath = "/free/testing/posts";
    static constexpr const char* kStoreLinkFormat = "http://apps.example.com/app/id%@?mt=8";

    // The followed apps of every device: id, name, current and last price, price trend.
    struct FollowedApp {
        const char* applicationId;
        const char* name;
        const char* currentPrice;
        const char* lastPrice;
        const char* priceTrend;
    };
    static constexpr std::array<FollowedApp, 3> kFollowedApps { {
        { "284882215", "掌上词典", "0.00", "12.00", "limited" },
        { "389801252", "旅行日记", "0.00", "6.00", "free" },
        { "447188370", "相机专家", "6.00", "18.00", "sales" },
    } };

    struct Post {
        std::string path;
        std::optional<std::string> contentType;
        std::optional<std::string> acceptCharset;
        std::string body;
        int status = 0;
    };

    void addRoutes(Router& router);

    void setAnswer(Kind kind, Answer answer);
    // The posts so far, in arrival order.
    std::vector<Post> posts() const;

    ServiceResponse categoriesReply(const ServiceRequest& request) const;
    ServiceResponse followsReply(const ServiceRequest& request) const;
    ServiceResponse postReply(const ServiceRequest& request, Kind kind);

private:
    Answer answerFor(Kind kind) const;
    ServiceResponse answerControl(const ServiceRequest& request);
    ServiceResponse postsReply() const;

    mutable std::mutex m_lock;
    std::array<Answer, 5> m_answers {}; // by Kind; guarded by m_lock
    std::vector<Post> m_posts; // guarded by m_lock
};

} // namespace localservices
