#pragma once
// The other apps of an author in the store catalogue (POST, not cached; see CatalogueRequestHandler.h),
// published in "resultSameAuthorArray": the records of the short-key list (AppTopListParser.h) with the
// tracking codes 5009, 0 and tracRankType, or an empty array when the request fails or the reply cannot be
// read (no body, or a list object that is not a map with "_items"; such a reply also clears the permanently
// stored replies).
//
// The request body is 16 bytes, little-endian: authorID (8 bytes), then deviceType (8 bytes), sent with
// "Content-Type: application/x-www-form-urlencoded".
//
// Main thread.

#include "store/CatalogueRequestHandler.h"

class SameAuthorRequestHandler : public CatalogueRequestHandler {
public:
    static constexpr const char* kResultKey = "resultSameAuthorArray";
    static constexpr const char* kContentType = "application/x-www-form-urlencoded";

    std::int64_t authorID = 0;
    std::int64_t deviceType = 0;

    std::shared_ptr<SameAuthorRequestHandler> initWithURL(const std::string& url);
    const char* resultKey() const override { return kResultKey; }
    ns::Value resultSameAuthorArray() const { return result(); }

protected:
    bool usesResponseCache() const override { return false; }
    ns::Value emptyResult() const override { return ns::Array {}; }
    Reading readReply(const ns::Data& body) const override;
    void prepareRequest() override;
};
