#include "uikit/ActionSheet.h"

#include "uikit/TabBar.h"
#include "uikit/Toolbar.h"

namespace ui {

namespace {

// The sheets shown now, front last. Main thread only.
std::vector<ns::Ref<ChoiceView>>& sheetList()
{
    static std::vector<ns::Ref<ChoiceView>> sheets;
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
    std::vector<ns::Ref<ActionSheet>> sheets;
    for (const auto& sheet : sheetList())
        sheets.push_back(std::static_pointer_cast<ActionSheet>(sheet));
    return sheets;
}

void ActionSheet::resetForTesting()
{
    resetShownList(sheetList());
}

ChoiceView::ShownList& ActionSheet::shownList() const
{
    return sheetList();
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

void ActionSheet::showFrom(const ns::Ref<View>& view)
{
    if (isVisible())
        return;
    m_shownFrom = view;
    if (auto observer = delegate())
        observer->willPresentActionSheet(self<ActionSheet>());
    enterShownList();
}

void ActionSheet::tellClickedButton(std::int64_t index)
{
    if (auto observer = delegate())
        observer->clickedButtonAtIndex(self<ActionSheet>(), index);
}

void ActionSheet::tellWillDismiss(std::int64_t index)
{
    if (auto observer = delegate())
        observer->willDismissWithButtonIndex(self<ActionSheet>(), index);
}

void ActionSheet::tellDidDismiss(std::int64_t index)
{
    if (auto observer = delegate())
        observer->didDismissWithButtonIndex(self<ActionSheet>(), index);
}

} // namespace ui
