#pragma once
// Recognises a swipe: a touch that ends at least kMinimumDistance points from where it began, mostly along
// one axis (the other axis moved less than half as far), in a direction the recogniser allows. `direction`
// is the set of allowed directions (right by default), as the platform has it; the direction of the last
// recognised swipe is in swipedDirection. Main thread only.

#include "uikit/GestureRecognizer.h"

#include <cstdint>

namespace ui {

// The platform's swipe direction bits.
using SwipeDirection = std::uint32_t;
namespace SwipeDirections {
constexpr SwipeDirection Right = 1 << 0;
constexpr SwipeDirection Left = 1 << 1;
constexpr SwipeDirection Up = 1 << 2;
constexpr SwipeDirection Down = 1 << 3;
}

class SwipeGestureRecognizer : public GestureRecognizer {
public:
    static constexpr double kMinimumDistance = 30;

    SwipeDirection direction = SwipeDirections::Right;
    std::int64_t numberOfTouchesRequired = 1;
    SwipeDirection swipedDirection() const { return m_swiped; }

    // The one direction of a movement, or 0 when it is too short or not along one axis.
    static SwipeDirection directionOfMovement(double dx, double dy);

    void touchesBegan(const Touches& touches) override;
    void touchesEnded(const Touches& touches) override;
    void touchesCancelled(const Touches& touches) override;

private:
    SwipeDirection m_swiped = 0;
};

} // namespace ui
