#pragma once
// The pre-roll advert step of a player screen. Begun at an appearance, it waits for the advert client's
// first answer; when none has come within the time-out (the setting "AdvertStepTimeoutSeconds", default
// 8 seconds of the platform clock), the step ends by itself and the owner is told, so that the video plays
// even when the advert client never answers. An answer that comes after the time-out is refused: a late
// advert never covers a video that already plays.
//
// Destroying the step silences its timer. Main thread only.

#include "foundation/ScopedTimer.h"

#include <functional>

class PlayerAdvertStep {
public:
    static constexpr const char* kTimeoutSetting = "AdvertStepTimeoutSeconds";
    static constexpr double kDefaultTimeoutSeconds = 8;

    // The setting's seconds; the default when it is absent or not a positive number.
    static double timeoutSeconds();

    // Starts waiting (again, at a later appearance); timedOut runs once if the time-out passes first.
    void begin(std::function<void()> timedOut);
    // The advert client answered: ends the wait. False when the time-out has already ended the step, so the
    // answer is to be ignored.
    [[nodiscard]] bool answer();

private:
    enum class State { Idle, Waiting, Answered, TimedOut };

    State m_state = State::Idle;
    ns::ScopedTimer m_timer;
};
