/*
 * Builds the table from bundle identifier to store id in one pass over the items of the id
 * lookup's reply.
 */
#include "store/Identifier2ItunesIDParser.h"

#include "store/StoreReply.h"
#include "store/StoreReplyView.h"

#include <string>

ns::Dictionary Identifier2ItunesIDParser::getItunesIDs(const ns::Data& body)
{
    ns::Dictionary ids;
    const StoreReply reply(body);
    for (const StoreReplyView element : reply.object().items()) {
        const StoreReplyView bundleName = element["BundleName"];
        const StoreReplyView appID = element["AppID"];
        // Ids of zero or below, such as 0 or -3, are skipped, as are elements whose bundle name is
        // not a text.
        if (!bundleName.isText() || !appID.isInteger() || appID.integerValue() <= 0)
            continue;
        ids.insert_or_assign(std::string(bundleName.text()), ns::Value(appID.integerValue()));
    }
    return ids;
}
