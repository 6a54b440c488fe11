#include "uikit/ActionSheet.h"

#include "uikit/TabBar.h"
#include "uikit/Toolbar.h"

#include "foundation/RunLoop.h"

#include <algorithm>

namespace ui {

namespace {

// The sheets shown now, front last; the list keeps them alive. Main thread only.
std::vector<ns::Ref<ActionSheet>>& shown()
{
    static std::vector<ns::Ref<ActionSheet>> sheets;
    return sheets;
}

} // namespace

ns::Ref<ActionSheet> ActionSheet::initWithTitle(const std::string& sheetTitle, const ns::Ref<ActionSheetDelegate>& sheetDelegate,
    const std::optional<std::string>& cancelButtonTitle, const std::optional<std::string>& destructiveButtonTitle,
    const std::vector<std::string>& otherButtonTitles)
{
    init();
    title = sheetTitle;
    m_delegate = sheetDelegate;
    if (destructiveButtonTitle)
        destructiveButtonIndex = addButtonWithTitle(*destructiveButtonTitle);
    for (const auto& other : otherButtonTitles)
        addButtonWithTitle(other);
    if (cancelButtonTitle)
        cancelButtonIndex = addButtonWithTitle(*cancelButtonTitle);
    return self<ActionSheet>();
}

std::vector<ns::Ref<ActionSheet>> ActionSheet::shownSheets()
{
    return shown();
}

void ActionSheet::resetForTesting()
{
    auto sheets = std::move(shown());
    shown().clear();
    for (const auto& sheet : sheets)
        sheet->m_visible = false;
}

std::int64_t ActionSheet::addButtonWithTitle(const std::string& buttonTitle)
{
    m_buttonTitles.push_back(buttonTitle);
    return std::int64_t(m_buttonTitles.size()) - 1;
}

std::string ActionSheet::buttonTitleAtIndex(std::int64_t index) const
{
    return index >= 0 && index < numberOfButtons() ? m_buttonTitles[std::size_t(index)] : std::string();
}

std::int64_t ActionSheet::firstOtherButtonIndex() const
{
    for (std::int64_t i = 0; i < numberOfButtons(); ++i)
        if (i != cancelButtonIndex && i != destructiveButtonIndex)
            return i;
    return -1;
}

void ActionSheet::showInView(const ns::Ref<View>& view)
{
    showFrom(view);
}

void ActionSheet::showFromTabBar(const ns::Ref<TabBar>& tabBar)
{
    showFrom(tabBar);
}

void ActionSheet::showFromToolbar(const ns::Ref<Toolbar>& toolbar)
{
    showFrom(toolbar);
}

void ActionSheet::showFrom(const ns::Ref<View>& view)
{
    if (m_visible)
        return;
    auto me = self<ActionSheet>();
    m_shownFrom = view;
    if (auto observer = delegate())
        observer->willPresentActionSheet(me);
    m_visible = true;
    shown().push_back(me);
}

bool ActionSheet::tapButtonAtIndex(std::int64_t index)
{
    if (!m_visible || index < 0 || index >= numberOfButtons())
        return false;
    auto me = self<ActionSheet>();
    if (auto observer = delegate())
        observer->clickedButtonAtIndex(me, index);
    dismissWithClickedButtonIndex(index, true);
    return true;
}

void ActionSheet::dismissWithClickedButtonIndex(std::int64_t index, bool animated)
{
    if (!m_visible)
        return;
    auto me = self<ActionSheet>();
    if (auto observer = delegate())
        observer->willDismissWithButtonIndex(me, index);
    m_visible = false;
    auto& sheets = shown();
    sheets.erase(std::remove(sheets.begin(), sheets.end(), me), sheets.end());
    auto finish = [me, index]() {
        if (auto observer = me->delegate())
            observer->didDismissWithButtonIndex(me, index);
    };
    if (animated)
        ns::RunLoop::main()->postAfter(kAnimationDuration, finish);
    else
        finish();
}

} // namespace ui
