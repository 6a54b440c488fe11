/*
 * Reads the advert time-out from the settings and runs a one-shot wait that ends when the client
 * answers or the timer fires, whichever comes first.
 */
#include "player/PlayerAdvertStep.h"

#include "device/Settings.h"

#include <cmath>
#include <utility>

double PlayerAdvertStep::timeoutSeconds()
{
    const ns::Value value = device::Settings::shared().value(kTimeoutSetting);
    if (!value.isInteger() && !value.isReal())
        return kDefaultTimeoutSeconds;
    const double seconds = value.doubleValue();
    // A setting of 0, -3 or NaN gives the default of 8 seconds.
    return std::isfinite(seconds) && seconds > 0 ? seconds : kDefaultTimeoutSeconds;
}

void PlayerAdvertStep::begin(std::function<void()> timedOut)
{
    m_state = State::Waiting;
    // The timer dies with the step (ScopedTimer), so its callback never reaches a step that is gone.
    m_timer.reset(ns::Timer::scheduledTimer(timeoutSeconds(), ns::Timer::Repeats::No,
        [this, timedOut = std::move(timedOut)](ns::Timer&) {
            m_state = State::TimedOut;
            if (timedOut)
                timedOut();
        }));
}

bool PlayerAdvertStep::answer()
{
    if (m_state == State::TimedOut)
        return false;
    // Resetting cancels the pending timer, so timedOut never runs after an answer; an answer in
    // the Idle state also returns true.
    m_timer.reset();
    m_state = State::Answered;
    return true;
}
