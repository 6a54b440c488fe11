/*
 * Sets up an image request: callbacks, cache, time-out and retries, then hands it to the cache
 * manager's shared queue. Only bodies that decode as a picture are accepted for caching.
 */
#include "core/ImageServiceRequest.h"

#include "core/CacheManager.h"
#include "http/DownloadCache.h"
#include "uikit/Image.h"

std::shared_ptr<ImageServiceRequest> ImageServiceRequest::initWithURL(const std::string& url)
{
    if (!http::Request::initWithURL(url))
        return nullptr;
    return self<ImageServiceRequest>();
}

void ImageServiceRequest::setImgRequest()
{
    // If the request is not held by a shared pointer, nothing is set up or queued.
    auto me = self<ImageServiceRequest>();
    if (!me)
        return;
    setDidFinishSelector(&ImageServiceRequestDelegate::requestDone);
    setDidFailSelector(&ImageServiceRequestDelegate::requestWentWrong);
    setSecondsToCache(kSecondsToCache);
    setTimeOutSeconds(kTimeOutSeconds);
    setNumberOfTimesToRetryOnTimeout(kRetriesOnTimeout);
    // The cache is made only once, so calling this again reuses the first cache.
    if (!m_imgCache)
        m_imgCache = CacheManager::makeResponseCache();
    setDownloadCache(m_imgCache);
    setCacheStoragePolicy(http::CacheStoragePolicy::Permanent);
    setCachePolicy(CacheManager::kCachePolicy);
    setQueuePriority(http::kQueuePriorityNormal);
    CacheManager::shareInstance().addServiceRequest(me);
}

bool ImageServiceRequest::acceptsBodyForCache(const ns::Data& body) const
{
    // The body is accepted only if it can be decoded as a picture, so undecodable bytes are never
    // cached.
    return ui::Image::imageWithData(body) != nullptr;
}
