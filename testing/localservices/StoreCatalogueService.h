#pragma once
// The app-store service's catalogue: the seven request kinds of a store catalogue, answered from the apps of
// StoreRecords (each app's newest version, its IpaUrl variants as "Type" "1" and its FastUrl variants as "0",
// "MinOs" as "MOS"). Replies are MessagePack (application/x-msgpack), every list the array under "_items" of
// a map:
//
//   GET  "/dromlet1.1/gettoplist.aspx?category=C&page=P"  byte 0 the page index P (0 to 127, default 0),
//        byte 1 the page count (1), then the short-key list of the apps by download count (StoreRecords::
//        ranked(); kAlbumCategory lists the album app first): "ID", "Ti", "Cv", "BID", "Si", "Ud", "ShDate",
//        "RLink", "HttpAgent", "Cr", "DlCount", "Urls" (variants "Ver", "Sha", "MOS", "Sz", "TotalByte",
//        "Dl", "Type")
//   GET  "/dromlet1.1/getappdetail.aspx?id=N"  the detail map of app N (404 for an unknown app): "AppId",
//        "Title", "Category", "IconLink", texts, screenshots, "AlsoBoughts" (the other apps), "DownUrl" (the
//        first IpaUrl) and "DownUrlF" (the first FastUrl) when the app has them, "AdApp" (the next app)
//   GET  "/dromlet1.1/getrecommand.aspx?category=C"  byte 0 the count, then the recommendation list of the
//        apps the store recommends, in its editors' order (StoreRecords::recommended(): "AppId", "Title",
//        "Recommand" the editors' line, …, "PinAt" the position, "IsPin" for the first)
//   GET  "/dromlet1.1/getadrecommand.aspx?category=C"  the advert list: the page adverts (StoreRecords::
//        pageAdverts(): a topic advert "Type" "1", a web-page advert "2" and one of "Type" "3"), then one app
//        advert ("0") per app
//   GET  "/dromlet1.1/searchapps.aspx?key=K&page=P"  the search list of the apps whose name or bundle
//        identifier holds K (every app for an empty K); the notes app carries "IsAd" "1"
//   GET  "/dromlet1.1/gettopicapps.aspx?id=T"  the search list of every app, for any topic
//   POST "/dromlet1.1/getsameauthor.aspx"  body: the author id and the device type, 64-bit little-endian
//        each; the short-key list of the apps of kAuthorId (an empty list for another author); a body
//        that is not 16 bytes answers 400
//
// Broken replies, chosen by the record a request names (the category, the id, the search key, the topic or
// the author): kHtmlPageRecord 200 with an HTML page, kEmptyBodyRecord 200 without a body,
// kTruncatedRecord 200 with the reply cut in half, kWrongRootRecord 200 with an array where the map belongs
// (after the framing bytes of the top list and the recommendations).
//
// Every reply carries an ETag (its bytes' digest); a GET whose If-None-Match names it answers 304 without a
// body. Every request is recorded (asks()) for tests. Addresses in replies are "http://<host>/..." on these
// services; every picture they name is served (StorePictures). Any server thread.

#include "localservices/Router.h"

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace localservices {

class StoreCatalogueService {
public:
    static constexpr const char* kTopListPath = "/dromlet1.1/gettoplist.aspx";
    static constexpr const char* kAppDetailPath = "/dromlet1.1/getappdetail.aspx";
    static constexpr const char* kRecommandPath = "/dromlet1.1/getrecommand.aspx";
    static constexpr const char* kAdRecommandPath = "/dromlet1.1/getadrecommand.aspx";
    static constexpr const char* kSearchPath = "/dromlet1.1/searchapps.aspx";
    static constexpr const char* kTopicAppsPath = "/dromlet1.1/gettopicapps.aspx";
    static constexpr const char* kSameAuthorPath = "/dromlet1.1/getsameauthor.aspx";
    static constexpr const char* kContentType = "application/x-msgpack";

    static constexpr std::int64_t kHtmlPageRecord = 9001;
    static constexpr std::int64_t kEmptyBodyRecord = 9002;
    static constexpr std::int64_t kTruncatedRecord = 9003;
    static constexpr std::int64_t kWrongRootRecord = 9004;

    static constexpr std::int64_t kAuthorId = 58100;

    // One request, as it arrived.
    struct Ask {
        std::string method;
        std::string path;
        std::optional<std::string> ifNoneMatch;
        // The status answered (304 for a reply the client still had).
        int status = 0;
    };

    void addRoutes(Router& router);

    ServiceResponse topList(const ServiceRequest& request) const;
    ServiceResponse appDetail(const ServiceRequest& request) const;
    ServiceResponse recommendations(const ServiceRequest& request) const;
    ServiceResponse adverts(const ServiceRequest& request) const;
    ServiceResponse search(const ServiceRequest& request) const;
    ServiceResponse topicApps(const ServiceRequest& request) const;
    ServiceResponse sameAuthor(const ServiceRequest& request) const;

    // Every request so far, in arrival order.
    std::vector<Ask> asks() const;
    // The number of requests of a path so far.
    std::size_t askCount(const std::string& path) const;

private:
    // Answers 304 when the request already holds the reply, and records the request.
    ServiceResponse answer(const ServiceRequest& request, ServiceResponse reply);

    mutable std::mutex m_lock;
    std::vector<Ask> m_asks; // guarded by m_lock
};

} // namespace localservices
