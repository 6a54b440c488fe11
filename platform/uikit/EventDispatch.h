#pragma once
// Delivers the console's and the tests' touches to a view tree, one finger at a time. A touch that begins
// goes to the view the root hit-tests at the point; the gesture recognisers of that view and of its
// ancestors (nearest first, each in the order added) see every phase of the touch before the view does.
// Once a recogniser has recognised (or begun) a gesture and cancels touches in its view, the view gets
// touchesCancelled and nothing more of that touch. A touch on a control is the control's: only the
// control's own recognisers see it, not its ancestors'. Recognisers left in a final state go back to Possible
// when the next touch begins. Points are in the root's coordinates (the window's, for a window). The touch
// in progress is a shared record: a reset for tests forgets it without telling anyone.
// Main thread only.

#include "uikit/Geometry.h"
#include "uikit/Touch.h"

#include "foundation/Object.h"

namespace ui {

class View;

class EventDispatch {
public:
    // Sends one phase of the finger's touch; answers the view the touch belongs to (null when a touch that
    // begins hits nothing, or a later phase comes without a touch in progress). A touch that begins while
    // another is in progress cancels the earlier one first.
    static ns::Ref<View> sendTouches(const ns::Ref<View>& root, Point point, Touch::Phase phase, int tapCount = 1);
    // A touch that begins and ends at the point; answers the view it went to.
    static ns::Ref<View> tap(const ns::Ref<View>& root, Point point, int tapCount = 1);
    // A touch that begins at `from`, moves in `steps` equal steps to `to` and ends there.
    static ns::Ref<View> swipe(const ns::Ref<View>& root, Point from, Point to, int steps = 4);
};

} // namespace ui
