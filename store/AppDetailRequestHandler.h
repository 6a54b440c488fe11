#pragma once
// The detail of one app of the store catalogue (GET, not cached; see CatalogueRequestHandler.h), published
// in "resultDetail": one AppDetailInfo (AppDetailParser.h) with rankType tracRankType, which is an empty
// record (state 0, id 0) when the request fails or the reply is not a MessagePack map.
//
// Main thread.

#include "store/CatalogueRequestHandler.h"

class AppDetailInfo;

class AppDetailRequestHandler : public CatalogueRequestHandler {
public:
    static constexpr const char* kResultKey = "resultDetail";

    std::shared_ptr<AppDetailRequestHandler> initWithURL(const std::string& url);
    const char* resultKey() const override { return kResultKey; }
    // The published record (null before publication).
    ns::Ref<AppDetailInfo> resultDetail() const;

protected:
    bool usesResponseCache() const override { return false; }
    ns::Value emptyResult() const override;
    Reading readReply(const ns::Data& body) const override;
};
