#pragma once
// A one-shot or repeating timer on a run loop. The loop keeps a scheduled timer alive until it is
// invalidated (a one-shot timer invalidates itself after it fired). Timers fire in due order; timers
// due at the same moment fire in the order they were scheduled. A repeating timer is rescheduled one
// interval after its previous due date.
//
// The callback is released when the timer is invalidated. A timer made with a target keeps that target
// alive until it is invalidated, as the platform's timers retain their target: an owner that holds its
// own repeating timer must invalidate it to be released. Callbacks that should not keep their owner
// alive capture it weakly.
//
// Threads: scheduledTimer() schedules on the calling thread's loop, and the timer fires there.
// invalidate(), isValid(), fireDate() and the other readers may be called on any thread. An invalidate
// from another thread while the callback is already running lets that one call finish.

#include "foundation/Object.h"
#include "foundation/Value.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

namespace ns {

class RunLoop;

class Timer : public Object {
public:
    enum class Repeats { No, Yes };
    using Callback = std::function<void(Timer&)>;

    // Schedules a timer on the current thread's loop, first due `interval` seconds from now. A repeating
    // timer's interval is at least 0.1 ms; a one-shot interval below zero counts as zero.
    static Ref<Timer> scheduledTimer(double interval, Repeats repeats, Callback callback);
    // The same with a target and one of its members as the action; the timer keeps the target alive
    // until it is invalidated. A null target schedules nothing and answers null.
    template <class T>
    static Ref<Timer> scheduledTimer(double interval, Ref<T> target, void (T::*action)(Timer&), Repeats repeats)
    {
        T* receiver = target.get();
        return scheduleWithTarget(interval, std::move(target), [receiver, action](Timer& timer) { (receiver->*action)(timer); },
            repeats);
    }

    // Stops the timer for good and releases its callback and target. Safe from any thread, from the
    // timer's own callback, and more than once.
    void invalidate();
    bool isValid() const { return m_valid.load(); }
    // Calls the callback now, on the calling thread. A repeating timer keeps its schedule; a one-shot
    // timer is invalidated afterwards. Nothing happens once invalidated.
    void fire();

    // The next date the timer is due (for a one-shot timer that fired: the date it was due).
    Date fireDate() const { return Date { m_fireDate.load() }; }
    double timeInterval() const { return m_interval; }
    bool repeats() const { return m_repeats == Repeats::Yes; }
    // The target given at creation, while the timer is valid.
    Ref<Object> target() const;

private:
    struct Made {}; // only scheduledTimer() and the run loops make timers

public:
    Timer(Made, double interval, Repeats repeats, Ref<Object> target, Callback callback);

private:
    friend class RunLoop;

    static Ref<Timer> scheduleWithTarget(double interval, Ref<Object> target, Callback callback, Repeats repeats);
    static Ref<Timer> schedule(RunLoop& loop, double interval, Repeats repeats, Ref<Object> target, Callback callback);

    const double m_interval;
    const Repeats m_repeats;
    std::atomic<bool> m_valid { true };
    std::atomic<double> m_fireDate { 0 };
    Weak<RunLoop> m_loop; // set once when scheduled

    mutable std::mutex m_mutex; // guards the callback and the target
    std::shared_ptr<const Callback> m_callback;
    Ref<Object> m_target;

    // Scheduling state, guarded by the loop's lock.
    double m_due = 0;
    std::uint64_t m_sequence = 0;
    bool m_scheduled = false;
};

} // namespace ns
