#pragma once
// The app-store service's two calls and its reference links, answered from StoreRecords:
//
//   POST "/dromlet1.1/getitunesid.aspx"   body: N (64-bit little-endian), then N texts, each its byte length
//       (64-bit) and its bytes. Answers MessagePack {"_items": [{"AppID", "BundleName"}, ...]}, one map per
//       bundle identifier of the fixture, in the order asked (unknown ones are left out).
//   POST "/dromlet1.1/getappdownload.aspx"  body: N, then N store ids (64-bit signed), then the system
//       version as a text. Answers MessagePack {"_items": [app, ...]}, one app map per known id in the order
//       asked: "AppId", "Name", "BundleName", "RLink", "HttpAgent", "Device", "AllVersion" {"_items":
//       [version]}; a version "VersionNum", "Desp", "IconUrl", "Size", "UpdateDate", "IpaUrl" {"_items":
//       [{"Url", "Sha", "TotalByte", "MinOs"}]} and "FastUrl" {"_items": [{"FastUrl", "Title", "TotalByte"}]}
//       (a version without variants of a kind has no such key; "MinOs" only when the variant has one).
//       Besides the catalogue's apps it answers StoreRecords::kAlbumId, whose versions repeat.
//   A body that does not end exactly where its counts say, or whose count cannot fit, answers 400. An empty
//   body (a GET, or a POST without one) is read as N = 0: an empty "_items".
//   GET "/store/rlink/<id>" (the id in digits, 1 to 18): recorded with its User-Agent, answered 204.
//
// Addresses in replies (packages, pages, icons, reference links) are "http://<host>/..." on these services;
// the icons are pictures of StorePictures.
// Any server thread.

#include "localservices/Router.h"

#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace localservices {

class StoreService {
public:
    static constexpr const char* kItunesIDPath = "/dromlet1.1/getitunesid.aspx";
    static constexpr const char* kUpdateInfoPath = "/dromlet1.1/getappdownload.aspx";
    static constexpr const char* kContentType = "application/x-msgpack";

    // One request of a reference link.
    struct RLinkHit {
        std::string appId;
        // Its "User-Agent" header, or nothing.
        std::optional<std::string> userAgent;
    };

    void addRoutes(Router& router);

    ServiceResponse itunesIDReply(const ServiceRequest& request) const;
    ServiceResponse updateInfoReply(const ServiceRequest& request) const;
    ServiceResponse rlinkReply(const ServiceRequest& request);

    // The reference-link requests so far, in arrival order.
    std::vector<RLinkHit> rlinkHits() const;

private:
    mutable std::mutex m_lock;
    std::vector<RLinkHit> m_rlinkHits; // guarded by m_lock
};

} // namespace localservices
