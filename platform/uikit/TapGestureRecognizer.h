#pragma once
// Recognises a tap: a touch that ends, with the tap count asked for, without having moved more than
// kAllowableMovement points from where it began. Main thread only.

#include "uikit/GestureRecognizer.h"

namespace ui {

class TapGestureRecognizer : public GestureRecognizer {
public:
    static constexpr double kAllowableMovement = 10;

    std::int64_t numberOfTapsRequired = 1;
    std::int64_t numberOfTouchesRequired = 1;

    void touchesBegan(const Touches& touches) override;
    void touchesMoved(const Touches& touches) override;
    void touchesEnded(const Touches& touches) override;
    void touchesCancelled(const Touches& touches) override;

private:
};

} // namespace ui
