/*
 * Runs the shared overlay's message queue: each post method builds a Message and either shows it
 * at once or queues it behind the one on screen. show() records the message in the history, makes
 * it current and arms a main-loop timer for its duration. When that timer fires,
 * currentMessageEnded shows the next queued message or hides the overlay. m_current, m_queue and
 * m_timer are shared by all of these, and every show and hide invalidates the previous timer
 * before going on, so at most one timer is pending.
 */
#include "sdk/StatusBarOverlay.h"

#include "foundation/RunLoop.h"
#include "foundation/SharedInstance.h"
#include "foundation/Timer.h"
#include "sdk/StatusBarOverlayView.h"

#include <algorithm>

namespace sdk {

StatusBarOverlay::StatusBarOverlay(Made) {}

StatusBarOverlay::~StatusBarOverlay()
{
    // Stops the pending timer so it cannot fire once the overlay is gone.
    if (m_timer)
        m_timer->invalidate();
}

StatusBarOverlay& StatusBarOverlay::sharedInstance()
{
    // Shared so that its timers can hold it weakly.
    return ns::SharedInstance<StatusBarOverlay>::get([] { return ns::alloc<StatusBarOverlay>(Made {}); }, &StatusBarOverlay::clear);
}

// Returns every field to its constructed state without telling the delegate, unlike hide().
// sharedInstance() passes it as the shared instance's reset step.
void StatusBarOverlay::clear()
{
    if (m_timer)
        m_timer->invalidate();
    m_timer = nullptr;
    animation = 0;
    detailViewMode = 0;
    m_progress = 0;
    m_delegate.reset();
    m_current.reset();
    m_queue.clear();
    m_history.clear();
}

void StatusBarOverlay::setProgress(double progress)
{
    // For example, 1.4 is stored as 1.0 and -0.2 as 0.
    m_progress = std::clamp(progress, 0.0, 1.0);
}

void StatusBarOverlay::postMessage(const std::string& text, double duration, bool animated)
{
    enqueue(Message {text, MessageKind::Activity, duration, animated});
}

void StatusBarOverlay::postImmediateMessage(const std::string& text, double duration, bool animated)
{
    // With the queue dropped first, the replacing message's end finds nothing waiting and hides
    // the overlay.
    m_queue.clear();
    // show() invalidates the replaced message's timer, so that message never reaches
    // currentMessageEnded.
    show(Message {text, MessageKind::Activity, duration, animated});
}

void StatusBarOverlay::postFinishMessage(const std::string& text, double duration, bool animated)
{
    enqueue(Message {text, MessageKind::Finished, duration, animated});
}

void StatusBarOverlay::postErrorMessage(const std::string& text, double duration, bool animated)
{
    enqueue(Message {text, MessageKind::Error, duration, animated});
}

void StatusBarOverlay::hide(bool)
{
    // Read before the reset, so the delegate hears only when a message was really on screen;
    // hiding a hidden overlay is silent.
    const bool wasShown = m_current.has_value();
    if (m_timer)
        m_timer->invalidate();
    m_timer = nullptr;
    m_current.reset();
    m_queue.clear();
    if (!wasShown)
        return;
    if (auto delegate = m_delegate.lock())
        delegate->statusBarOverlayDidHide(*this);
}

void StatusBarOverlay::enqueue(Message message)
{
    // For example, posting A for 2 s and then B for 3 s shows A now, shows B when A's timer fires
    // at 2 s, and hides at 5 s.
    if (m_current)
        m_queue.push_back(std::move(message));
    else
        show(std::move(message));
}

void StatusBarOverlay::show(Message message)
{
    // Registered on every show; a repeated registration changes nothing.
    StatusBarOverlayView::addOverlaySource();
    if (m_timer)
        m_timer->invalidate();
    m_timer = nullptr;
    // The history takes a copy before the message is moved into m_current.
    m_history.push_back(message);
    // Read before the move, because the message is left moved-from afterwards.
    const double duration = message.duration;
    m_current = std::move(message);
    // With 0 or less no timer is armed, so later posts wait in the queue until hide() or
    // postImmediateMessage.
    if (duration > 0) {
        m_timer = ns::RunLoop::main()->postAfter(duration,
            ns::weakTask(self<StatusBarOverlay>(), [](StatusBarOverlay& overlay) { overlay.currentMessageEnded(); }));
    }
}

void StatusBarOverlay::currentMessageEnded()
{
    // The timer has already fired; clearing it first keeps hide() and show() from invalidating it
    // again.
    m_timer = nullptr;
    if (m_queue.empty()) {
        hide(true);
        return;
    }
    // Messages leave in the order they were posted.
    Message next = std::move(m_queue.front());
    m_queue.pop_front();
    show(std::move(next));
}

} // namespace sdk
