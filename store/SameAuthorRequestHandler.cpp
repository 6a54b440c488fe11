#include "store/SameAuthorRequestHandler.h"

#include "models/TracCategory.h"
#include "store/AppTopListParser.h"

std::shared_ptr<SameAuthorRequestHandler> SameAuthorRequestHandler::initWithURL(const std::string& url)
{
    if (!CatalogueRequestHandler::initWithURL(url))
        return nullptr;
    return self<SameAuthorRequestHandler>();
}

ns::Data SameAuthorRequestHandler::requestBody(std::int64_t authorID, std::int64_t deviceType)
{
    ns::Data body;
    body.reserve(16);
    for (std::int64_t value : { authorID, deviceType }) {
        const auto bits = static_cast<std::uint64_t>(value);
        for (int byte = 0; byte < 8; ++byte)
            body.push_back(static_cast<std::uint8_t>(bits >> (8 * byte)));
    }
    return body;
}

void SameAuthorRequestHandler::prepareRequest()
{
    setRequestMethod("POST");
    addRequestHeader("Content-Type", kContentType);
    setPostBody(requestBody(authorID, deviceType));
}

CatalogueRequestHandler::Reading SameAuthorRequestHandler::readReply(const ns::Data& body) const
{
    StoreItemReading::List list = AppTopListParser::readList(body, { TracCategorySameAuthor, 0, tracRankType });
    if (!list.hasItems())
        return { ns::Array {}, true };
    return { ns::Value(std::move(list.records)), false };
}
