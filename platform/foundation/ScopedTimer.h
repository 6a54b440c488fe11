#pragma once
// Owns a scheduled timer for an object that must not outlive it: the timer is invalidated when the
// holder is destroyed or given another timer, so destroying the owner silences its timer. Use it as a
// member beside callbacks that capture their owner weakly. Used on the owner's thread (the timer's
// invalidate itself is safe from any thread).

#include "foundation/Object.h"
#include "foundation/Timer.h"

namespace ns {

class ScopedTimer {
public:
    ScopedTimer() = default;
    explicit ScopedTimer(Ref<Timer> timer);
    ~ScopedTimer();
    ScopedTimer(ScopedTimer&& other) noexcept;
    ScopedTimer& operator=(ScopedTimer&& other) noexcept;
    ScopedTimer(const ScopedTimer&) = delete;
    ScopedTimer& operator=(const ScopedTimer&) = delete;

    // Invalidates the timer held so far and holds `timer` instead (nothing when null).
    void reset(Ref<Timer> timer = nullptr);
    const Ref<Timer>& timer() const { return m_timer; }
    // True while a timer is held and still valid.
    explicit operator bool() const { return m_timer && m_timer->isValid(); }

private:
    Ref<Timer> m_timer;
};

} // namespace ns
