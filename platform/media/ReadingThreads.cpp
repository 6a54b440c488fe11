#include "media/ReadingThreads.h"

#include "foundation/SharedInstance.h"
#include "foundation/Thread.h"

#include <algorithm>

namespace media {

namespace {

// Whether the thread still serves its run loop, as a waiting thread must.
bool serves(const ns::Thread& thread)
{
    return thread.isExecuting() && !thread.isCancelled();
}

// Ends the threads: each is cancelled, and joined when its last reference goes here.
void end(std::vector<ns::Ref<ns::Thread>> threads)
{
    for (const auto& thread : threads)
        thread->cancel();
    threads.clear();
}

} // namespace

ReadingThreads::~ReadingThreads()
{
    shutdown();
}

ReadingThreads& ReadingThreads::shared()
{
    return ns::SharedInstance<ReadingThreads>::get(&ReadingThreads::shutdown);
}

ns::Ref<ns::Thread> ReadingThreads::take(StopReading stop)
{
    ns::Ref<ns::Thread> thread;
    {
        std::lock_guard guard(m_mutex);
        if (m_shutDown)
            return nullptr;
        if (!m_idle.empty()) {
            thread = std::move(m_idle.back());
            m_idle.pop_back();
            m_lent.push_back(Lent { thread, std::move(stop) });
            return thread;
        }
    }
    thread = ns::alloc<ns::Thread>()->init();
    thread->setName("media.MovieReader");
    if (!thread->start())
        return nullptr;
    {
        std::lock_guard guard(m_mutex);
        if (!m_shutDown) {
            m_lent.push_back(Lent { thread, std::move(stop) });
            return thread;
        }
    }
    // Shut down meanwhile: the new thread ends at once.
    end({ std::move(thread) });
    return nullptr;
}

void ReadingThreads::giveBack(ns::Ref<ns::Thread> thread)
{
    if (!thread)
        return;
    std::vector<ns::Ref<ns::Thread>> ending;
    {
        std::lock_guard guard(m_mutex);
        std::erase_if(m_lent, [&](const Lent& lent) { return lent.thread == thread; });
        if (!m_shutDown && m_idle.size() < kIdleLimit && serves(*thread)) {
            m_idle.push_back(std::move(thread));
            return;
        }
        ending.push_back(std::move(thread));
    }
    end(std::move(ending));
}

std::size_t ReadingThreads::idleCount() const
{
    std::lock_guard guard(m_mutex);
    return m_idle.size();
}

void ReadingThreads::shutdown()
{
    std::vector<Lent> lent;
    std::vector<ns::Ref<ns::Thread>> ending;
    {
        std::lock_guard guard(m_mutex);
        m_shutDown = true;
        lent.swap(m_lent);
        ending.swap(m_idle);
    }
    // The readers first, so that a blocking open or read returns and each thread can leave its task.
    for (auto& reader : lent) {
        if (reader.stop)
            reader.stop();
        ending.push_back(std::move(reader.thread));
    }
    end(std::move(ending));
}

} // namespace media
