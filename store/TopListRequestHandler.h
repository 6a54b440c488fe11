#pragma once
// A ranked list of the store catalogue (GET, cached; see CatalogueRequestHandler.h), published in
// "resultToplistDic": {"PageIndex": the page's index, "PageCount": the number of pages, "resultArray": the
// records (ns::Ref<AppUpdateInfo>)}, or an empty dictionary when the request fails or the reply cannot be
// read. Each record carries tracCategory, tracSubCategory and tracRankType.
//
// The reply: byte 0 is a MessagePack object by itself (the page index), byte 1 likewise (the page count),
// and from byte 2 on the short-key list (AppTopListParser.h). A reply of 2 bytes or less, a count byte that
// does not decode, or a list object that is not a map with "_items" cannot be read.
//
// Main thread.

#include "store/CatalogueRequestHandler.h"
#include "store/StoreItemReading.h"

class TopListRequestHandler : public CatalogueRequestHandler {
public:
    static constexpr const char* kResultKey = "resultToplistDic";

    std::int64_t tracCategory = 0;
    std::int64_t tracSubCategory = 0;

    std::shared_ptr<TopListRequestHandler> initWithURL(const std::string& url);
    const char* resultKey() const override { return kResultKey; }
    ns::Value resultToplistDic() const { return result(); }

    // The reading of a top-list reply with the tracking codes.
    static Reading readTopList(const ns::Data& body, const StoreItemReading::TracCodes& codes);

protected:
    bool usesResponseCache() const override { return true; }
    ns::Value emptyResult() const override { return ns::Dictionary {}; }
    Reading readReply(const ns::Data& body) const override;
};
