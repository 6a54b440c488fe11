#pragma once
// A sheet of choices shown over a view, a tab bar or a toolbar: a title and buttons in the platform's
// order (the destructive button first, the others, then the cancel button last). Showing records the
// sheet in the process-wide list of shown sheets, which the console renders; taps and dismissal go as
// ChoiceView says, with the delegate told clickedButtonAtIndex, willDismiss and didDismiss. The delegate
// is not retained. Main thread only.

#include "uikit/ChoiceView.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ui {

class ActionSheet;
class TabBar;
class Toolbar;

class ActionSheetDelegate {
public:
    virtual ~ActionSheetDelegate() = default;
    virtual void clickedButtonAtIndex(const ns::Ref<ActionSheet>& actionSheet, std::int64_t buttonIndex) {}
    virtual void willPresentActionSheet(const ns::Ref<ActionSheet>& actionSheet) {}
    virtual void willDismissWithButtonIndex(const ns::Ref<ActionSheet>& actionSheet, std::int64_t buttonIndex) {}
    virtual void didDismissWithButtonIndex(const ns::Ref<ActionSheet>& actionSheet, std::int64_t buttonIndex) {}
    virtual void actionSheetCancel(const ns::Ref<ActionSheet>& actionSheet) {}
};

// The platform's sheet styles.
enum class ActionSheetStyle : std::int64_t { Automatic = -1, Default = 0, BlackTranslucent = 2, BlackOpaque = 1 };

class ActionSheet : public ChoiceView {
public:
    ns::Ref<ActionSheet> initWithTitle(const std::string& title, const ns::Ref<ActionSheetDelegate>& delegate,
        const std::optional<std::string>& cancelButtonTitle, const std::optional<std::string>& destructiveButtonTitle,
        const std::vector<std::string>& otherButtonTitles);

    // The sheets shown now, in the order shown. A reset for tests forgets them without calling their
    // delegates.
    static std::vector<ns::Ref<ActionSheet>> shownSheets();

    std::string title;
    ActionSheetStyle actionSheetStyle = ActionSheetStyle::Automatic;

    void setDelegate(const ns::Ref<ActionSheetDelegate>& delegate) { m_delegate = delegate; }
    ns::Ref<ActionSheetDelegate> delegate() const { return m_delegate.lock(); }

    // -1 when there is none.
    std::int64_t destructiveButtonIndex = -1;
    std::int64_t firstOtherButtonIndex() const;

    void showInView(const ns::Ref<View>& view);
    void showFromTabBar(const ns::Ref<TabBar>& tabBar);
    void showFromToolbar(const ns::Ref<Toolbar>& toolbar);
    // The view the sheet was shown from (not retained).
    ns::Ref<View> shownFromView() const { return m_shownFrom.lock(); }

    // Reads as "sheet: " and the title, then its buttons; paints the sheet at the bottom of the screen,
    // its buttons one under another.
    ViewDescription describe() const override;

protected:
    ShownList& shownList() const override;
    void tellClickedButton(std::int64_t index) override;
    void tellWillDismiss(std::int64_t index) override;
    void tellDidDismiss(std::int64_t index) override;

private:
    void showFrom(const ns::Ref<View>& view);

    ns::Weak<ActionSheetDelegate> m_delegate;
    ns::Weak<View> m_shownFrom;
};

} // namespace ui
