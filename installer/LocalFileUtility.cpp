/*
 * Runs cache clearing on one long-lived background thread: init starts the thread,
 * clearLocalCacheFile queues the work on it, and shutdown stops it.
 */
#include "installer/LocalFileUtility.h"

#include "core/AppFilePathHelper.h"
#include "core/FilePathHelper.h"
#include "foundation/PathText.h"
#include "foundation/SharedInstance.h"
#include "foundation/Thread.h"
#include "http/DownloadCache.h"

#include <utility>

LocalFileUtility& LocalFileUtility::getInstance()
{
    return ns::SharedInstance<LocalFileUtility>::get(&LocalFileUtility::shutdown);
}

ns::Ref<LocalFileUtility> LocalFileUtility::init()
{
    m_moniterThread = ns::alloc<ns::Thread>()->init();
    m_moniterThread->setName("LocalFileUtility");
    m_moniterThread->start();
    return self<LocalFileUtility>();
}

void LocalFileUtility::shutdown()
{
    // Moving the reference out leaves the member empty, so a second shutdown returns at the null
    // check.
    ns::Ref<ns::Thread> thread = std::move(m_moniterThread);
    if (!thread)
        return;
    thread->cancel();
    // The last reference: destroying the thread object joins the thread.
    thread.reset();
}

void LocalFileUtility::clearLocalCacheFile()
{
    // The task holds the utility weakly, so if the utility is gone by the time the thread picks
    // the task up, nothing runs.
    ns::performOn(m_moniterThread, ns::weakTask(self<LocalFileUtility>(), [](LocalFileUtility& utility) { utility.clearLocalCacheFileWork(); }),
        ns::Wait::No);
}

void LocalFileUtility::clearLocalCacheFileWork()
{
    const FilePathHelper& files = FilePathHelper::getInstance();
    // A fresh cache object is pointed at the app cache path, and only replies stored with the
    // Permanent policy are cleared.
    auto cache = ns::alloc<http::DownloadCache>()->init();
    cache->setStoragePath(files.getAPPCachePath());
    cache->clearCachedResponsesForStoragePolicy(http::CacheStoragePolicy::Permanent);

    const std::string ipaFolder = AppFilePathHelper::getInstance().getCacheIpaRootDirectory();
    // Each entry is a name, so it is joined to the IPA folder path before deletion.
    for (const std::string& name : files.getSubDirectoryInDirectory(ipaFolder))
        files.deleteDirectory(ns::stringByAppendingPathComponent(ipaFolder, name));
}
