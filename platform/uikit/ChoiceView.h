#pragma once
// The shared part of alerts and action sheets: a list of button titles, the shown state, and the tap and
// dismiss sequence. Showing puts the view in its kind's process-wide list of shown views (which the
// console renders) and keeps it alive while shown; a tap on a button (tapButtonAtIndex, the console's
// entry) tells the delegate about the click, then dismisses with that index: willDismiss, the view leaves
// the list, then didDismiss (through the main loop after the animation when animated). Subclasses name
// their list and forward the three messages to their own delegate protocol. Main thread only.

#include "uikit/View.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ui {

class ChoiceView : public View {
public:
    // Seconds the dismissal animation takes.
    static constexpr double kAnimationDuration = 0.3;

    // Adds a button; answers its index.
    std::int64_t addButtonWithTitle(const std::string& title);
    std::int64_t numberOfButtons() const { return std::int64_t(m_buttonTitles.size()); }
    // The title of the button; empty for an index out of range.
    std::string buttonTitleAtIndex(std::int64_t index) const;
    const std::vector<std::string>& buttonTitles() const { return m_buttonTitles; }
    // -1 when there is none.
    std::int64_t cancelButtonIndex = -1;

    bool isVisible() const { return m_visible; }
    // The console's tap on a button: tells the delegate, then dismisses. An index out of range (or a view
    // not shown) does nothing; answers whether the tap was taken.
    bool tapButtonAtIndex(std::int64_t index);
    // Dismisses the shown view as if the button had been tapped, without the clicked message.
    void dismissWithClickedButtonIndex(std::int64_t index, bool animated);

    // An overlay in front of the screen, which it dims; its buttons read on one line after the rest, each
    // tap going through tapButtonAtIndex. Alerts and sheets add their heading, texts and box.
    ViewDescription describe() const override;

    // The shown views of one kind, front last; the list keeps them alive. Each kind keeps its list as a
    // shared record (a struct of its own made from this one); a list dropped by a reset for tests forgets
    // its views without calling their delegates.
    struct ShownList {
        ShownList() = default;
        ShownList(const ShownList&) = delete;
        ShownList& operator=(const ShownList&) = delete;
        ~ShownList();

        std::vector<ns::Ref<ChoiceView>> views;
    };

protected:
    // The list this kind of view is shown in.
    virtual ShownList& shownList() const = 0;
    // Marks the view shown and puts it at the front of its list (the caller has checked isVisible()).
    void enterShownList();

    // The delegate messages of the tap and dismiss sequence.
    virtual void tellClickedButton(std::int64_t index) {}
    virtual void tellWillDismiss(std::int64_t index) {}
    virtual void tellDidDismiss(std::int64_t index) {}

private:
    std::vector<std::string> m_buttonTitles;
    bool m_visible = false;
};

} // namespace ui
