/*
 * Reads a top-list reply into the page index, the page count and the records, tagged with the
 * handler's tracking codes. The reading starts as unreadable with an empty dictionary. It only
 * becomes readable once both count bytes decode and the list has items.
 */
#include "store/TopListRequestHandler.h"

#include "foundation/MessagePack.h"
#include "store/AppTopListParser.h"

#include <span>

std::shared_ptr<TopListRequestHandler> TopListRequestHandler::initWithURL(const std::string& url)
{
    // A failed base setup gives nullptr, and the handler is not used.
    if (!CatalogueRequestHandler::initWithURL(url))
        return nullptr;
    return self<TopListRequestHandler>();
}

CatalogueRequestHandler::Reading TopListRequestHandler::readReply(const ns::Data& body) const
{
    // The instance's tracking fields are passed on so that each record carries them.
    return readTopList(body, { tracCategory, tracSubCategory, tracRankType });
}

CatalogueRequestHandler::Reading TopListRequestHandler::readTopList(
    const ns::Data& body, const StoreItemReading::TracCodes& codes)
{
    // Every early return below hands back this unreadable, empty result.
    Reading reading { ns::Dictionary {}, true };
    // At least one byte must follow the two count bytes.
    if (body.size() <= 2)
        return reading;
    const std::span<const std::uint8_t> bytes(body);
    std::size_t indexBytes = 0;
    std::size_t countBytes = 0;
    // Each count is decoded from a single byte, so only an object that fits in one byte, such as a
    // positive fixint, succeeds. A consumed size of 0 means that decoding failed.
    ns::Value pageIndex = ns::MessagePack::decode(bytes.subspan(0, 1), &indexBytes);
    ns::Value pageCount = ns::MessagePack::decode(bytes.subspan(1, 1), &countBytes);
    if (indexBytes == 0 || countBytes == 0)
        return reading;
    // The list is read from byte 2 on, after both count bytes.
    StoreItemReading::List list = AppTopListParser::readList(bytes.subspan(2), codes);
    if (!list.hasItems())
        return reading;
    reading.result = ns::Dictionary { { "PageIndex", std::move(pageIndex) }, { "PageCount", std::move(pageCount) },
        { "resultArray", ns::Value(std::move(list.records)) } };
    reading.unreadable = false;
    return reading;
}
