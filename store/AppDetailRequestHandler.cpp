/*
 * Supplies the detail handler's hooks: the published result read as an AppDetailInfo, a new empty
 * record as the failure result, and reply bodies parsed with this handler's tracRankType.
 */
#include "store/AppDetailRequestHandler.h"

#include "models/AppDetailInfo.h"
#include "store/AppDetailParser.h"

std::shared_ptr<AppDetailRequestHandler> AppDetailRequestHandler::initWithURL(const std::string& url)
{
    if (!CatalogueRequestHandler::initWithURL(url))
        return nullptr;
    return self<AppDetailRequestHandler>();
}

ns::Ref<AppDetailInfo> AppDetailRequestHandler::resultDetail() const { return result().asObject<AppDetailInfo>(); }

ns::Value AppDetailRequestHandler::emptyResult() const { return ns::Value(ns::alloc<AppDetailInfo>()->init()); }

CatalogueRequestHandler::Reading AppDetailRequestHandler::readReply(const ns::Data& body) const
{
    // The parser always returns a record, so every body, even one that is not a map, is published
    // as a record flagged false.
    return { ns::Value(AppDetailParser::getAppDetailInfo(body, tracRankType)), false };
}
