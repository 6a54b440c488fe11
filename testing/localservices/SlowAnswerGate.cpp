/*
 * A flag guarded by a mutex, with a condition variable beside it. release sets the flag and wakes
 * every waiter, hold clears it, and each wait ends as soon as it sees the flag set.
 */
#include "localservices/SlowAnswerGate.h"

namespace localservices {

bool SlowAnswerGate::wait(std::chrono::duration<double> time)
{
    std::unique_lock lock(m_lock);
    // wait_for with a predicate returns the predicate's value, so a timeout with the gate still
    // held yields true.
    return !m_released.wait_for(lock, time, [this] { return m_releasing; });
}

void SlowAnswerGate::waitForRelease()
{
    std::unique_lock lock(m_lock);
    m_released.wait(lock, [this] { return m_releasing; });
}

void SlowAnswerGate::release()
{
    {
        std::lock_guard lock(m_lock);
        m_releasing = true;
    }
    m_released.notify_all();
}

void SlowAnswerGate::hold()
{
    std::lock_guard lock(m_lock);
    m_releasing = false;
}

} // namespace localservices
