#include "media/ReadingThreads.h"

#include "foundation/SharedInstance.h"
#include "foundation/Thread.h"

namespace media {

namespace {

// Whether the thread still serves its run loop, as a waiting thread must.
bool serves(const ns::Thread& thread)
{
    return thread.isExecuting() && !thread.isCancelled();
}

} // namespace

ReadingThreads& ReadingThreads::shared()
{
    return ns::SharedInstance<ReadingThreads>::get();
}

ns::Ref<ns::Thread> ReadingThreads::take()
{
    {
        std::lock_guard guard(m_mutex);
        if (!m_idle.empty()) {
            auto thread = std::move(m_idle.back());
            m_idle.pop_back();
            return thread;
        }
    }
    auto thread = ns::alloc<ns::Thread>()->init();
    thread->setName("media.MovieReader");
    if (!thread->start())
        return nullptr;
    return thread;
}

void ReadingThreads::giveBack(ns::Ref<ns::Thread> thread)
{
    if (!thread)
        return;
    {
        std::lock_guard guard(m_mutex);
        if (m_idle.size() < kIdleLimit && serves(*thread)) {
            m_idle.push_back(std::move(thread));
            return;
        }
    }
    // The last reference: the thread ends, and is joined, here.
    thread->cancel();
    thread = nullptr;
}

std::size_t ReadingThreads::idleCount() const
{
    std::lock_guard guard(m_mutex);
    return m_idle.size();
}

} // namespace media
