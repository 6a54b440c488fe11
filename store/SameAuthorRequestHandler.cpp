/*
 * Builds the author lookup as a POST and turns its short-key list reply into records for the base
 * class to publish.
 */
#include "store/SameAuthorRequestHandler.h"

#include "models/TracCategory.h"
#include "store/AppTopListParser.h"
#include "store/StoreRequestBody.h"

std::shared_ptr<SameAuthorRequestHandler> SameAuthorRequestHandler::initWithURL(const std::string& url)
{
    if (!CatalogueRequestHandler::initWithURL(url))
        return nullptr;
    return self<SameAuthorRequestHandler>();
}

void SameAuthorRequestHandler::prepareRequest()
{
    setRequestMethod("POST");
    addRequestHeader("Content-Type", kContentType);
    // The body encodes authorID and deviceType as they are when this runs, so set them before it
    // does.
    setPostBody(sameAuthorRequestBody(authorID, deviceType));
}

CatalogueRequestHandler::Reading SameAuthorRequestHandler::readReply(const ns::Data& body) const
{
    StoreItemReading::List list = AppTopListParser::readList(body, { TracCategorySameAuthor, 0, tracRankType });
    // A reply without items is marked unreadable, which also clears the permanently stored
    // replies.
    if (!list.hasItems())
        return { ns::Array {}, true };
    return { ns::Value(std::move(list.records)), false };
}
