/*
 * Gives a store request its caching settings, and empties the permanently stored replies when one
 * cannot be read. useStoreReplyCache is called before the request starts, as
 * TopicListRequestHandler does, so that the load uses these settings.
 */
#include "store/StoreReplyCache.h"

#include "core/CacheManager.h"
#include "core/ContentServiceRequest.h"
#include "http/DownloadCache.h"

void useStoreReplyCache(ContentServiceRequest& request)
{
    if (!request.contentCache())
        request.setContentCache(CacheManager::makeResponseCache());
    // The download cache is the same object as the content cache, so clearStoreReplyCache later
    // reaches the replies this load stored.
    request.setDownloadCache(request.contentCache());
    request.setCacheStoragePolicy(http::CacheStoragePolicy::Permanent);
    request.setSecondsToCache(kStoreReplySecondsToCache);
    request.setCachePolicy(CacheManager::kCachePolicy);
}

void clearStoreReplyCache(const ContentServiceRequest& request)
{
    // Without a cache of its own, a new application response cache is made just to clear its
    // permanent entries.
    const auto cache = request.contentCache() ? request.contentCache() : CacheManager::makeResponseCache();
    cache->clearCachedResponsesForStoragePolicy(http::CacheStoragePolicy::Permanent);
}
