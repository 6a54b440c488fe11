#include "store/Identifier2ItunesIDParser.h"

#include "store/StoreReply.h"

ns::Dictionary Identifier2ItunesIDParser::getItunesIDs(const ns::Data& body)
{
    ns::Dictionary ids;
    const ns::Value reply = StoreReply::decode(body);
    const ns::Array* items = StoreReply::items(reply);
    if (!items)
        return ids;
    for (const ns::Value& element : *items) {
        const ns::Value& bundleName = element["BundleName"];
        const ns::Value& appID = element["AppID"];
        if (!bundleName.isText() || !appID.isInteger() || appID.asInteger() <= 0)
            continue;
        ids.insert_or_assign(bundleName.asText(), appID);
    }
    return ids;
}
