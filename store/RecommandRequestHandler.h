#pragma once
// The recommendations of the store catalogue (GET, cached; see CatalogueRequestHandler.h), published in
// "resultRecomDic": {"RecommandCount": the count, "recommandArray": the records (ns::Ref<AppUpdateInfo>)},
// or an empty dictionary when the request fails or the reply cannot be read. Each record carries the
// tracking codes 5002, 0 and tracRankType.
//
// The reply: byte 0 is a MessagePack object by itself (the count), and from byte 1 on the recommendation
// list (AppRecommandParser.h). A reply without a body, a count byte that does not decode, or a list object
// that is not a map with "_items" cannot be read.
//
// Main thread.

#include "store/CatalogueRequestHandler.h"

class RecommandRequestHandler : public CatalogueRequestHandler {
public:
    static constexpr const char* kResultKey = "resultRecomDic";

    std::shared_ptr<RecommandRequestHandler> initWithURL(const std::string& url);
    const char* resultKey() const override { return kResultKey; }
    ns::Value resultRecomDic() const { return result(); }

protected:
    bool usesResponseCache() const override { return true; }
    ns::Value emptyResult() const override { return ns::Dictionary {}; }
    Reading readReply(const ns::Data& body) const override;
};
