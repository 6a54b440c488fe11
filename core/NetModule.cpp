/*
 * Gives scheduler modules a default that never asks to run, plus a lock-guarded thread reference.
 */
#include "core/NetModule.h"

#include "foundation/Thread.h"

#include <utility>

bool NetModule::checkNetModule(double)
{
    return false;
}

void NetModule::updateNetModule()
{
}

ns::Ref<ns::Thread> NetModule::moniterThread() const
{
    // The lock lets other threads read the reference while the scheduler replaces it.
    std::lock_guard guard(m_lock);
    return m_moniterThread;
}

void NetModule::setMoniterThread(ns::Ref<ns::Thread> thread)
{
    std::lock_guard guard(m_lock);
    m_moniterThread = std::move(thread);
}
