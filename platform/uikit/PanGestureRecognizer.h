#pragma once
// Recognises a pan: a touch that moves more than kMinimumMovement points begins the gesture, each further
// move changes it, and its end ends it. The translation is the movement since the start (or since the
// last setTranslation), in the coordinates of the view asked about. Main thread only.

#include "uikit/GestureRecognizer.h"

namespace ui {

class PanGestureRecognizer : public GestureRecognizer {
public:
    static constexpr double kMinimumMovement = 10;

    std::int64_t minimumNumberOfTouches = 1;
    std::int64_t maximumNumberOfTouches = 1;

    Point translationInView(const ns::Ref<View>& view) const;
    void setTranslation(Point translation, const ns::Ref<View>& view);

    void touchesBegan(const Touches& touches) override;
    void touchesMoved(const Touches& touches) override;
    void touchesEnded(const Touches& touches) override;
    void touchesCancelled(const Touches& touches) override;

private:
};

} // namespace ui
