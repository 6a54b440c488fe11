#include "uikit/Touch.h"

#include "uikit/View.h"

namespace ui {

// Records a touch's view, its location in the window, its tap count and its phase, and converts
// that location into a view's coordinates.
Touch::Touch(const ns::Ref<View>& view, Point locationInWindow, int tapCount, Phase phase)
    : m_view(view)
    , m_location(locationInWindow)
    , m_tapCount(tapCount)
    , m_phase(phase)
{
}

Point Touch::locationInView(const ns::Ref<View>& view) const
{
    return view ? view->convertPointFromView(m_location, nullptr) : m_location;
}

} // namespace ui
