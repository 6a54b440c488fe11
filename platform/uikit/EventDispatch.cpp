/*
 * Simulates a single finger. When a touch begins, sendTouches hit-tests it and remembers the view
 * along with the enabled recognizers of that view and its superviews. Each later phase goes to
 * those recognizers first and then to the view. Once a recognizer that cancels touches in its view
 * reaches Began, Changed or Ended, the view gets one touchesCancelled and nothing more of that
 * touch. tap and swipe are built from sendTouches.
 */
#include "uikit/EventDispatch.h"

#include "foundation/SharedInstance.h"
#include "uikit/Control.h"
#include "uikit/GestureRecognizer.h"
#include "uikit/View.h"

#include <vector>

namespace ui {

namespace {

// The finger's touch in progress, a shared record. Main thread only.
struct TouchInProgress {
    // Held weakly, so a view that goes away mid-touch gets nothing more, while its recognizers
    // still get the phases.
    ns::Weak<View> view;
    std::vector<ns::Weak<GestureRecognizer>> recognizers;
    int tapCount = 1;
    // Set once the view has had its cancel, which stops every later phase of the touch from
    // reaching it.
    bool viewCancelled = false;
    bool active = false;
};

TouchInProgress& current()
{
    return ns::SharedInstance<TouchInProgress>::get();
}

std::vector<ns::Ref<GestureRecognizer>> recognizersFor(const ns::Ref<View>& view)
{
    std::vector<ns::Ref<GestureRecognizer>> found;
    const bool isControl = dynamic_cast<Control*>(view.get()) != nullptr;
    for (auto current = view; current; current = current->superview()) {
        for (const auto& recognizer : current->gestureRecognizers())
            if (recognizer->enabled)
                found.push_back(recognizer);
        // For a control, only the control's own recognizers count, not those of the views above
        // it.
        if (isControl)
            break;
    }
    return found;
}

bool claims(const GestureRecognizer& recognizer)
{
    const auto state = recognizer.state();
    return recognizer.cancelsTouchesInView
        && (state == GestureRecognizer::State::Began || state == GestureRecognizer::State::Changed
            || state == GestureRecognizer::State::Ended);
}

void deliver(TouchInProgress& progress, const ns::Ref<View>& view, const ns::Ref<Touch>& touch)
{
    const Touches touches { touch };
    std::vector<ns::Ref<GestureRecognizer>> recognizers;
    // Recognizers that have gone, or have no view any more, are skipped.
    for (const auto& weak : progress.recognizers)
        if (auto recognizer = weak.lock(); recognizer && recognizer->view())
            recognizers.push_back(recognizer);
    bool claimed = false;
    for (const auto& recognizer : recognizers) {
        switch (touch->phase()) {
        case Touch::Phase::Began:
            recognizer->touchesBegan(touches);
            break;
        case Touch::Phase::Moved:
        case Touch::Phase::Stationary:
            recognizer->touchesMoved(touches);
            break;
        case Touch::Phase::Ended:
            recognizer->touchesEnded(touches);
            break;
        case Touch::Phase::Cancelled:
            recognizer->touchesCancelled(touches);
            break;
        }
        // The claim is checked after each recognizer, so every recognizer still sees the phase
        // even after an earlier one claims the touch.
        claimed = claimed || claims(*recognizer);
    }
    if (!view || progress.viewCancelled)
        return;
    // The touch's phase is rewritten to Cancelled before the view sees it, so the view never gets
    // the phase that was claimed.
    if (claimed && touch->phase() != Touch::Phase::Cancelled) {
        progress.viewCancelled = true;
        touch->setPhase(Touch::Phase::Cancelled);
        view->touchesCancelled(touches);
        return;
    }
    switch (touch->phase()) {
    case Touch::Phase::Began:
        view->touchesBegan(touches);
        break;
    case Touch::Phase::Moved:
    case Touch::Phase::Stationary:
        view->touchesMoved(touches);
        break;
    case Touch::Phase::Ended:
        view->touchesEnded(touches);
        break;
    case Touch::Phase::Cancelled:
        view->touchesCancelled(touches);
        break;
    }
}

} // namespace

ns::Ref<View> EventDispatch::sendTouches(const ns::Ref<View>& root, Point point, Touch::Phase phase, int tapCount)
{
    TouchInProgress& progress = current();
    if (phase == Touch::Phase::Began) {
        // A new touch while one is active first cancels the old one, at the new point and with the
        // old tap count.
        if (progress.active)
            sendTouches(root, point, Touch::Phase::Cancelled, progress.tapCount);
        // When the hit test fails, the old touch has already been cancelled, and no new touch
        // starts.
        if (!root)
            return nullptr;
        ns::Ref<View> hit = root->hitTest(point);
        if (!hit)
            return nullptr;
        // The whole record is replaced, which drops the old view, its recognizers and its
        // cancelled flag.
        progress = TouchInProgress {};
        progress.view = hit;
        progress.tapCount = tapCount;
        progress.active = true;
        for (const auto& recognizer : recognizersFor(hit)) {
            // A gesture that finished with the previous touch starts over.
            if (recognizer->state() != GestureRecognizer::State::Possible)
                recognizer->reset();
            progress.recognizers.push_back(recognizer);
        }
        deliver(progress, hit, ns::alloc<Touch>(hit, root->convertPointToView(point, nullptr), tapCount, phase));
        return hit;
    }
    if (!progress.active)
        return nullptr;
    ns::Ref<View> view = progress.view.lock();
    const Point inWindow = root ? root->convertPointToView(point, nullptr) : point;
    // Inactive before delivery, so a handler that begins a new touch does not cancel this ending
    // one.
    if (phase == Touch::Phase::Ended || phase == Touch::Phase::Cancelled)
        progress.active = false;
    // The state is kept for this delivery: a handler may start another touch.
    TouchInProgress delivering = progress;
    deliver(delivering, view, ns::alloc<Touch>(view, inWindow, progress.tapCount, phase));
    // When the touch goes on, the cancel made while delivering is carried back from the copy, so
    // later phases skip the view.
    if (progress.active)
        progress.viewCancelled = delivering.viewCancelled;
    return view;
}

ns::Ref<View> EventDispatch::tap(const ns::Ref<View>& root, Point point, int tapCount)
{
    ns::Ref<View> hit = sendTouches(root, point, Touch::Phase::Began, tapCount);
    // The end is sent only when the begin hit a view.
    if (hit)
        sendTouches(root, point, Touch::Phase::Ended, tapCount);
    return hit;
}

ns::Ref<View> EventDispatch::swipe(const ns::Ref<View>& root, Point from, Point to, int steps)
{
    ns::Ref<View> hit = sendTouches(root, from, Touch::Phase::Began, 1);
    if (!hit)
        return nullptr;
    // Steps below 1 become 1. For example, 4 steps from (0,0) to (40,0) move to x = 10, 20, 30 and
    // 40, and then end at 40.
    steps = steps < 1 ? 1 : steps;
    for (int step = 1; step <= steps; ++step) {
        const double t = static_cast<double>(step) / steps;
        sendTouches(root, Point { from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t }, Touch::Phase::Moved, 1);
    }
    sendTouches(root, to, Touch::Phase::Ended, 1);
    return hit;
}

} // namespace ui
