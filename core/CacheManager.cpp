/*
 * Implements the cache manager. The constructor starts the shared request queue, and the response
 * cache is made lazily on the first path lookup. Each purge of the permanent store runs on a
 * thread whose handle is kept until it is seen finished. The store's age rests on a marker file
 * that permanentStoreCreationDate reads or writes, so both making a response cache and purging
 * pass through it. The tear-down for tests cancels the queue before it joins the purge threads.
 */
#include "core/CacheManager.h"

#include "core/FilePathHelper.h"

#include "foundation/Clock.h"
#include "foundation/FileIO.h"
#include "foundation/FileManager.h"
#include "foundation/Format.h"
#include "foundation/Log.h"
#include "foundation/PathText.h"
#include "foundation/SharedInstance.h"
#include "foundation/Text.h"
#include "foundation/Thread.h"
#include "http/DownloadCache.h"
#include "http/Queue.h"
#include "http/Request.h"

#include <cmath>

namespace {

constexpr int kQueueWidth = 4;

} // namespace

CacheManager::CacheManager()
{
    makeQueue();
}

CacheManager& CacheManager::shareInstance()
{
    // Registers shutdown as the tear-down, so a reset cancels queued requests and joins purge
    // threads before a fresh instance is built.
    return ns::SharedInstance<CacheManager>::get([] { return ns::Ref<CacheManager>(new CacheManager()); }, &CacheManager::shutdown);
}

void CacheManager::shutdown()
{
    m_requestQueue->cancelAllOperations();
    // Destroying a thread object joins its thread.
    m_purgeThreads.clear();
}

void CacheManager::makeQueue()
{
    m_requestQueue = ns::alloc<http::Queue>()->init();
    m_requestQueue->setMaxConcurrentOperationCount(kQueueWidth);
    m_requestQueue->setShouldCancelAllRequestsOnFailure(false);
    // Started once here, so any request added later runs as soon as one of the four slots is free.
    m_requestQueue->go();
}

std::string CacheManager::permanentStorePath()
{
    return ns::stringByAppendingPathComponent(FilePathHelper::getInstance().getAPPCachePath(), kPermanentStoreName);
}

std::string CacheManager::creationMarkerPath()
{
    return ns::stringByAppendingPathComponent(permanentStorePath(), kCreationMarkerName);
}

std::shared_ptr<http::DownloadCache> CacheManager::makeResponseCache()
{
    auto cache = ns::alloc<http::DownloadCache>()->init();
    cache->setStoragePath(FilePathHelper::getInstance().getAPPCachePath());
    // The cache has just made the store if it was missing: this is when its age starts.
    permanentStoreCreationDate();
    return cache;
}

std::optional<double> CacheManager::permanentStoreCreationDate()
{
    bool isFolder = false;
    if (!ns::FileManager::defaultManager().fileExistsAtPath(permanentStorePath(), isFolder) || !isFolder)
        return std::nullopt;
    if (const auto text = ns::readTextFile(creationMarkerPath())) {
        const double recorded = ns::doubleValue(*text);
        // A marker that is unreadable, non-finite, zero or negative counts as missing, and is
        // overwritten with the current time below.
        if (std::isfinite(recorded) && recorded > 0)
            return recorded;
    }
    const double now = ns::Clock::now();
    recordCreationDate(now);
    return now;
}

void CacheManager::recordCreationDate(double date)
{
    // Six decimals keep sub-second precision. A failed write is only logged, so the next call
    // dates the store anew.
    if (!ns::writeFileAtomically(creationMarkerPath(), ns::format("%.6f", date)))
        ns::log("CacheManager: cannot record the creation date of the permanent response store");
}

std::string CacheManager::getCachePathByUrl(const std::string& url)
{
    // Made on the first lookup rather than in the constructor, so the store's date is first
    // recorded when the cache is first needed.
    if (!m_responseCache)
        m_responseCache = makeResponseCache();
    auto request = ns::alloc<http::Request>()->initWithURL(url);
    request->setDownloadCache(m_responseCache);
    request->setCacheStoragePolicy(http::CacheStoragePolicy::Permanent);
    request->setCachePolicy(kCachePolicy);
    // The permanent storage policy makes the answer a path inside the permanent store, the folder
    // the purge empties.
    return m_responseCache->pathToStoreCachedResponseDataForRequest(*request);
}

void CacheManager::addServiceRequest(const std::shared_ptr<http::Request>& request)
{
    if (request)
        m_requestQueue->addOperation(request);
}

void CacheManager::clearCacheData()
{
    // Drops the handles of purges that have ended, so the list does not grow with every call.
    std::erase_if(m_purgeThreads, [](const std::shared_ptr<ns::Thread>& thread) { return thread->isFinished(); });
    // The purge touches only files and the clock, never this object's members.
    auto thread = ns::alloc<ns::Thread>()->initWithBlock([] { shareInstance().purgePermanentStore(); });
    thread->setName("CachePurge");
    if (thread->start())
        m_purgeThreads.push_back(std::move(thread));
    else
        ns::log("CacheManager: cannot start the purge of the permanent response store");
}

bool CacheManager::purgePermanentStore()
{
    const std::optional<double> created = permanentStoreCreationDate();
    if (!created)
        return false;
    // The age is truncated to whole seconds. For example, created at 1000.0 and now 260199.9 gives
    // an age of 259199, one short of 259200, so nothing is removed. A clock set back gives a
    // negative age, which also removes nothing.
    const long long age = static_cast<long long>(ns::Clock::now() - *created);
    if (age < kPermanentStoreMaxAge)
        return false;
    auto cache = ns::alloc<http::DownloadCache>()->init();
    cache->setStoragePath(FilePathHelper::getInstance().getAPPCachePath());
    cache->clearCachedResponsesForStoragePolicy(http::CacheStoragePolicy::Permanent);
    // The folder stays, and so does its date.
    recordCreationDate(*created);
    return true;
}

