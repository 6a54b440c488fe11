#pragma once
// The gate slow answers wait at: a wait lasts its full time while the services run, and ends at once when
// they stop, so that a stop never waits for a slow answer. Any thread.

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace localservices {

class SlowAnswerGate {
public:
    // Waits the time, or less once the gate is released. Answers true when the whole time passed.
    bool wait(std::chrono::duration<double> time);
    // Waits until the gate is released, however long that takes.
    void waitForRelease();

    // Every wait, now and later, ends at once...
    void release();
    // ...until the gate holds again.
    void hold();

private:
    std::mutex m_lock;
    std::condition_variable m_released;
    bool m_releasing = false; // guarded by m_lock
};

} // namespace localservices
