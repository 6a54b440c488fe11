#pragma once
// The status-bar overlay: short messages shown over the status bar, one at a time, each for its duration
// on the clock. postMessage queues behind the message shown, and so do postFinishMessage and
// postErrorMessage, with a finish or error mark: every queued message shows for its whole duration, in the
// order posted. postImmediateMessage replaces the message shown and drops the queue. When the last
// message's time is over the overlay hides itself and tells its delegate. A duration of 0 or less
// keeps the message until another replaces it or hide() is called. Every shown message is kept in the
// history (cleared by clearHistory). The animation style and detail mode are kept for the look only.
// Main thread only.

#include "foundation/Object.h"

#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace ns {
class Timer;
}

namespace sdk {

class StatusBarOverlay;

class StatusBarOverlayDelegate {
public:
    virtual ~StatusBarOverlayDelegate() = default;
    virtual void statusBarOverlayDidHide(StatusBarOverlay& overlay) { (void)overlay; }
};

class StatusBarOverlay : public ns::Object {
    struct Made {};

public:
    enum class MessageKind { Activity, Finished, Error };
    struct Message {
        std::string text;
        MessageKind kind = MessageKind::Activity;
        double duration = 0;
        bool animated = false;
    };

    explicit StatusBarOverlay(Made);
    ~StatusBarOverlay() override;

    // The process's overlay (a shared instance: a reset for tests stops its timer and drops it).
    static StatusBarOverlay& sharedInstance();

    int animation = 0;
    int detailViewMode = 0;
    // 0 to 1; values outside are clamped by setProgress.
    double progress() const { return m_progress; }
    void setProgress(double progress);
    ns::Ref<StatusBarOverlayDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(const ns::Ref<StatusBarOverlayDelegate>& delegate) { m_delegate = delegate; }

    void postMessage(const std::string& text, double duration, bool animated = true);
    void postImmediateMessage(const std::string& text, double duration, bool animated = true);
    void postFinishMessage(const std::string& text, double duration, bool animated = true);
    void postErrorMessage(const std::string& text, double duration, bool animated = true);
    // Hides the overlay now and drops the queue.
    void hide(bool animated = true);

    bool isHidden() const { return !m_current.has_value(); }
    const std::optional<Message>& currentMessage() const { return m_current; }
    std::size_t queuedMessageCount() const { return m_queue.size(); }
    const std::vector<Message>& messageHistory() const { return m_history; }
    void clearHistory() { m_history.clear(); }

private:
    void enqueue(Message message);
    void show(Message message);
    void currentMessageEnded();
    void clear();

    double m_progress = 0;
    ns::Weak<StatusBarOverlayDelegate> m_delegate;
    std::optional<Message> m_current;
    std::deque<Message> m_queue;
    std::vector<Message> m_history;
    ns::Ref<ns::Timer> m_timer;
};

} // namespace sdk
