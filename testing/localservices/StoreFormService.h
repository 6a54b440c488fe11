#pragma once
// The app-store service's calls whose addresses their callers choose, on the paths the app's own tests
// and the console use (store/StoreServiceURLs.h):
//
//   GET "/dromlet1.1/getappcategory.aspx", "/dromlet1.1/getgamecategory.aspx": an XML property list
//       {"category": [{"id", "name", "icon", "appcount"}, ...]}: the app or game categories of StoreRecords,
//       "id" and "appcount" as integers in some and as decimal texts in others.
//   GET "/dromlet1.1/getsearchkey.aspx": UTF-8 text, kSearchKeys: keys joined by ";".
//   GET "/dromlet1.1/gettopiclist.aspx": MessagePack {"_items": [topic, ...]}: the topics of StoreRecords,
//       whose "IsAds" are 1, 0, absent, 1, 0 ("TopicTitle", "AppCount", "IconUrl" the banner, "SmallIconUrl"
//       the icon, "Desc", "TopicId", "UrlPad", "UrlPhone", "CreateTime"; "TopicId" and "AppCount" as a
//       decimal text in the second).
//   GET or POST "/dromlet1.1/a17.aspx": the encrypted form; recorded (formPosts()) and answered 200.
//
// The query value "broken" makes a list answer broken, with status 200: "empty" (no body), "html" (an
// HTML page, text/html), and "wrongroot" for the two structured lists (the property list's root an
// array, the MessagePack root an array) or "blank" for the search keys (spaces and tabs only). Any other
// value answers 400. The icons and banners in replies are pictures of StorePictures on these services.
// Any server thread.

#include "localservices/Router.h"

#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace localservices {

class StoreFormService {
public:
    static constexpr const char* kAppCategoryPath = "/dromlet1.1/getappcategory.aspx";
    static constexpr const char* kGameCategoryPath = "/dromlet1.1/getgamecategory.aspx";
    static constexpr const char* kSearchKeyPath = "/dromlet1.1/getsearchkey.aspx";
    static constexpr const char* kTopicListPath = "/dromlet1.1/gettopiclist.aspx";
    static constexpr const char* kFormPath = "/dromlet1.1/a17.aspx";
    static constexpr const char* kSearchKeys = "笔记;天气;词典;阅读器";

    // One request of the form.
    struct FormPost {
        std::string method;
        // Its "Content-Type" header, or nothing.
        std::optional<std::string> contentType;
        std::string body;
    };

    void addRoutes(Router& router);

    ServiceResponse categoryReply(const ServiceRequest& request, bool games) const;
    ServiceResponse searchKeyReply(const ServiceRequest& request) const;
    ServiceResponse topicListReply(const ServiceRequest& request) const;
    ServiceResponse formReply(const ServiceRequest& request);

    // The form requests so far, in arrival order.
    std::vector<FormPost> formPosts() const;

private:
    mutable std::mutex m_lock;
    std::vector<FormPost> m_formPosts; // guarded by m_lock
};

} // namespace localservices
