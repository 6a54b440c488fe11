#include "downloads/installer/LocalFileUtility.h"

#include "core/AppFilePathHelper.h"
#include "core/FilePathHelper.h"
#include "foundation/Clock.h"
#include "foundation/PathText.h"
#include "foundation/RunLoop.h"
#include "foundation/SharedInstance.h"
#include "foundation/Thread.h"
#include "foundation/Timer.h"
#include "http/DownloadCache.h"

LocalFileUtility& LocalFileUtility::getInstance()
{
    return ns::SharedInstance<LocalFileUtility>::get(&LocalFileUtility::shutdown);
}

ns::Ref<LocalFileUtility> LocalFileUtility::init()
{
    auto me = self<LocalFileUtility>();
    // The thread's body holds the utility, as a thread holds its target.
    m_moniterThread = ns::alloc<ns::Thread>()->initWithBlock([me] { me->synMoniterThread(); });
    m_moniterThread->setName("LocalFileUtility");
    m_moniterThread->start();
    return me;
}

void LocalFileUtility::synMoniterThread()
{
    // The timer keeps the utility alive until it is invalidated, as the platform's timers retain their target.
    m_timer = ns::Timer::scheduledTimer(kKeepAliveSeconds, self<LocalFileUtility>(), &LocalFileUtility::onMoniterThreadUpdate,
        ns::Timer::Repeats::Yes);
    const auto loop = ns::RunLoop::current();
    while (loop->runOnce(ns::Clock::distantFuture())) {
    }
    if (m_timer)
        m_timer->invalidate();
    m_timer.reset();
}

void LocalFileUtility::onMoniterThreadUpdate(ns::Timer&)
{
}

void LocalFileUtility::clearLocalCacheFile()
{
    ns::performOn(m_moniterThread,
        ns::weakTask(self<LocalFileUtility>(), [](LocalFileUtility& utility) { utility.clearLocalCacheFileWork(); }), ns::Wait::No);
}

void LocalFileUtility::clearLocalCacheFileWork()
{
    const FilePathHelper& paths = FilePathHelper::getInstance();
    auto cache = ns::alloc<http::DownloadCache>()->init();
    cache->setStoragePath(paths.getAPPCachePath());
    cache->clearCachedResponsesForStoragePolicy(http::CacheStoragePolicy::Permanent);

    const std::string packages = AppFilePathHelper::getInstance().getCacheIpaRootDirectory();
    for (const std::string& folder : paths.getSubDirectoryInDirectory(packages))
        paths.deleteDirectory(ns::stringByAppendingPathComponent(packages, folder));
}

void LocalFileUtility::shutdown()
{
    // Work already handed over finishes first; then the timer goes and the loop ends.
    ns::performOn(
        m_moniterThread,
        [this] {
            if (m_timer)
                m_timer->invalidate();
            m_timer.reset();
        },
        ns::Wait::Yes);
    ns::Ref<ns::Thread> thread = std::move(m_moniterThread);
    thread->cancel();
    // The last reference: destroying the thread object joins the thread.
    thread.reset();
}
