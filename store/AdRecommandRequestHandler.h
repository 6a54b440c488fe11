#pragma once
// The adverts of the store catalogue (GET, cached; see CatalogueRequestHandler.h), published in
// "resultAdRecArray": the AdRecommand records of the advert list (AdRecommandParser.h; app adverts carry the
// tracking codes 5001, 0 and tracRankType), or an empty array when the request fails or the reply cannot be
// read (no body, or a list object that is not a map with "_items").
//
// Main thread.

#include "store/CatalogueRequestHandler.h"

class AdRecommandRequestHandler : public CatalogueRequestHandler {
public:
    static constexpr const char* kResultKey = "resultAdRecArray";

    std::shared_ptr<AdRecommandRequestHandler> initWithURL(const std::string& url);
    const char* resultKey() const override { return kResultKey; }
    ns::Value resultAdRecArray() const { return result(); }

protected:
    bool usesResponseCache() const override { return true; }
    ns::Value emptyResult() const override { return ns::Array {}; }
    Reading readReply(const ns::Data& body) const override;
};
