#include "store/CatalogueRequestHandler.h"

#include "core/CacheManager.h"
#include "http/DownloadCache.h"

std::shared_ptr<CatalogueRequestHandler> CatalogueRequestHandler::initWithURL(const std::string& url)
{
    if (!ContentServiceRequest::initWithURL(url))
        return nullptr;
    setValue(ns::Value(), resultKey());
    return self<CatalogueRequestHandler>();
}

void CatalogueRequestHandler::startContentRequest()
{
    if (usesResponseCache()) {
        if (!contentCache())
            setContentCache(CacheManager::makeResponseCache());
        setDownloadCache(contentCache());
        setCacheStoragePolicy(http::CacheStoragePolicy::Permanent);
        setSecondsToCache(kSecondsToCache);
        setCachePolicy(CacheManager::kCachePolicy);
    }
    prepareRequest();
    ContentServiceRequest::startContentRequest();
}

void CatalogueRequestHandler::requestDone(const std::shared_ptr<http::Request>& request)
{
    Reading reading = readReply(responseData());
    // The cache is cleared whoever waits: a damaged stored reply must not answer the next request either.
    if (reading.unreadable)
        purgePermanentReplies();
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

void CatalogueRequestHandler::purgePermanentReplies()
{
    std::shared_ptr<http::DownloadCache> cache = contentCache() ? contentCache() : CacheManager::makeResponseCache();
    cache->clearCachedResponsesForStoragePolicy(http::CacheStoragePolicy::Permanent);
}
