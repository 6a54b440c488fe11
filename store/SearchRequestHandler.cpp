#include "store/SearchRequestHandler.h"

#include "models/TracCategory.h"
#include "store/AppSearchListParser.h"

std::shared_ptr<SearchRequestHandler> SearchRequestHandler::initWithURL(const std::string& url)
{
    if (!CatalogueRequestHandler::initWithURL(url))
        return nullptr;
    return self<SearchRequestHandler>();
}

CatalogueRequestHandler::Reading SearchRequestHandler::readReply(const ns::Data& body) const
{
    StoreItemReading::List list = AppSearchListParser::readList(body, { TracCategorySearch, 0, tracRankType });
    // Nothing is stored for a search, so an unreadable reply leaves the response cache alone.
    return { list.hasItems() ? ns::Value(std::move(list.records)) : ns::Value(ns::Array {}), false };
}
