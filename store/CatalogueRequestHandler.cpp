/*
 * Provides the frame shared by the catalogue request kinds. The start step sets up the cache and
 * the kind's request before the base queues it. Both endings publish under the kind's result key
 * only when the waiting object is unchanged, then pass on to the base.
 */
#include "store/CatalogueRequestHandler.h"

#include "store/StoreReplyCache.h"

std::shared_ptr<CatalogueRequestHandler> CatalogueRequestHandler::initWithURL(const std::string& url)
{
    if (!ContentServiceRequest::initWithURL(url))
        return nullptr;
    setValue(ns::Value(), resultKey());
    return self<CatalogueRequestHandler>();
}

void CatalogueRequestHandler::startContentRequest()
{
    // Attached before prepareRequest and the base start, so the cache is in place when the request
    // is queued.
    if (usesResponseCache())
        useStoreReplyCache(*this);
    prepareRequest();
    ContentServiceRequest::startContentRequest();
}

void CatalogueRequestHandler::requestDone(const std::shared_ptr<http::Request>& request)
{
    Reading reading = readReply(responseData());
    // The cache is cleared whoever waits: a damaged stored reply must not answer the next request either.
    if (reading.unreadable)
        clearStoreReplyCache(*this);
    // Published before the base call, so observers see the result before the base's own completion
    // handling.
    if (isOriginalDelegateUnchanged())
        setValue(reading.unreadable ? emptyResult() : std::move(reading.result), resultKey());
    ContentServiceRequest::requestDone(request);
}

void CatalogueRequestHandler::requestWentWrong(const std::shared_ptr<http::Request>& request)
{
    if (isOriginalDelegateUnchanged())
        setValue(emptyResult(), resultKey());
    ContentServiceRequest::requestWentWrong(request);
}
