#pragma once
// A search of the store catalogue (GET, not cached; see CatalogueRequestHandler.h), published in
// "resultSearchArray": the records of the search list (AppSearchListParser.h) with the tracking codes 5004
// (5005 for an item marked "IsAd"), 0 and tracRankType, or an empty array when the request fails or the
// reply cannot be read (no body, or a list object that is not a map with "_items").
//
// Main thread.

#include "store/CatalogueRequestHandler.h"

class SearchRequestHandler : public CatalogueRequestHandler {
public:
    static constexpr const char* kResultKey = "resultSearchArray";

    std::shared_ptr<SearchRequestHandler> initWithURL(const std::string& url);
    const char* resultKey() const override { return kResultKey; }
    ns::Value resultSearchArray() const { return result(); }

protected:
    bool usesResponseCache() const override { return false; }
    ns::Value emptyResult() const override { return ns::Array {}; }
    Reading readReply(const ns::Data& body) const override;
};
