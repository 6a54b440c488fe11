#include "store/StoreReplyCache.h"

#include "core/CacheManager.h"
#include "core/ContentServiceRequest.h"
#include "core/FilePathHelper.h"
#include "http/DownloadCache.h"

void useStoreReplyCache(ContentServiceRequest& request)
{
    if (!request.contentCache()) {
        auto cache = ns::alloc<http::DownloadCache>()->init();
        cache->setStoragePath(FilePathHelper::getInstance().getAPPCachePath());
        request.setContentCache(cache);
    }
    request.setDownloadCache(request.contentCache());
    request.setCacheStoragePolicy(http::CacheStoragePolicy::Permanent);
    request.setSecondsToCache(kStoreReplySecondsToCache);
    request.setCachePolicy(CacheManager::kCachePolicy);
}

void clearStoreReplyCache(const ContentServiceRequest& request)
{
    if (const auto cache = request.contentCache())
        cache->clearCachedResponsesForStoragePolicy(http::CacheStoragePolicy::Permanent);
}
