#pragma once
// Recognises a long press: a touch held for minimumPressDuration seconds of the clock (a timer on the main
// run loop) without moving more than allowableMovement points begins the gesture; moving changes it; the
// end of the touch ends it. A touch that ends early or moves too far first fails. Main thread only.

#include "uikit/GestureRecognizer.h"

namespace ns {
class Timer;
}

namespace ui {

class LongPressGestureRecognizer : public GestureRecognizer {
public:
    ~LongPressGestureRecognizer() override;

    double minimumPressDuration = 0.5;
    double allowableMovement = 10;
    std::int64_t numberOfTouchesRequired = 1;

    void touchesBegan(const Touches& touches) override;
    void touchesMoved(const Touches& touches) override;
    void touchesEnded(const Touches& touches) override;
    void touchesCancelled(const Touches& touches) override;
    void reset() override;

private:
    void cancelTimer();

    ns::Ref<ns::Timer> m_timer;
};

} // namespace ui
