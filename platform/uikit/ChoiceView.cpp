#include "uikit/ChoiceView.h"

#include "foundation/RunLoop.h"

#include <algorithm>

namespace ui {

std::int64_t ChoiceView::addButtonWithTitle(const std::string& buttonTitle)
{
    m_buttonTitles.push_back(buttonTitle);
    return std::int64_t(m_buttonTitles.size()) - 1;
}

std::string ChoiceView::buttonTitleAtIndex(std::int64_t index) const
{
    return index >= 0 && index < numberOfButtons() ? m_buttonTitles[std::size_t(index)] : std::string();
}

void ChoiceView::enterShownList()
{
    m_visible = true;
    shownList().push_back(self<ChoiceView>());
}

void ChoiceView::resetShownList(ShownList& list)
{
    auto views = std::move(list);
    list.clear();
    for (const auto& view : views)
        view->m_visible = false;
}

bool ChoiceView::tapButtonAtIndex(std::int64_t index)
{
    if (!m_visible || index < 0 || index >= numberOfButtons())
        return false;
    auto me = self<ChoiceView>(); // the delegate may let go of the view
    me->tellClickedButton(index);
    dismissWithClickedButtonIndex(index, true);
    return true;
}

void ChoiceView::dismissWithClickedButtonIndex(std::int64_t index, bool animated)
{
    if (!m_visible)
        return;
    auto me = self<ChoiceView>();
    tellWillDismiss(index);
    m_visible = false;
    auto& views = shownList();
    views.erase(std::remove(views.begin(), views.end(), me), views.end());
    auto finish = [me, index]() { me->tellDidDismiss(index); };
    if (animated)
        ns::RunLoop::main()->postAfter(kAnimationDuration, finish);
    else
        finish();
}

} // namespace ui
