#pragma once
// One finger on the screen, as the console's taps and the tests make them: the view it began in, where it
// is in the window, its phase and how many taps it counts.

#include "foundation/Object.h"
#include "uikit/Geometry.h"

namespace ui {

class View;

class Touch : public ns::Object {
public:
    enum class Phase { Began, Moved, Stationary, Ended, Cancelled };

    Touch(const ns::Ref<View>& view, Point locationInWindow, int tapCount, Phase phase = Phase::Began);

    ns::Ref<View> view() const { return m_view.lock(); }
    Point locationInWindow() const { return m_location; }
    // The location in the coordinates of the view (of the window for null).
    Point locationInView(const ns::Ref<View>& view) const;
    int tapCount() const { return m_tapCount; }
    Phase phase() const { return m_phase; }
    void setPhase(Phase phase) { m_phase = phase; }

private:
    ns::Weak<View> m_view;
    Point m_location;
    int m_tapCount;
    Phase m_phase;
};

} // namespace ui
