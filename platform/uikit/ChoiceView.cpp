/*
 * Keeps the button titles and the shown state shared by alerts and sheets, and runs the tap and
 * dismiss sequence. Showing adds a strong reference to the kind's list. Dismissing removes it and
 * sends the delegate messages. While a dismissal is pending, a reference held by the posted
 * callback keeps the view alive.
 */
#include "uikit/ChoiceView.h"

#include "foundation/RunLoop.h"
#include "uikit/Screen.h"
#include "uikit/ViewDescription.h"

#include <algorithm>

namespace ui {

std::int64_t ChoiceView::addButtonWithTitle(const std::string& buttonTitle)
{
    m_buttonTitles.push_back(buttonTitle);
    // The index is the title's place in the vector, so the first button is 0.
    return std::int64_t(m_buttonTitles.size()) - 1;
}

std::string ChoiceView::buttonTitleAtIndex(std::int64_t index) const
{
    return index >= 0 && index < numberOfButtons() ? m_buttonTitles[std::size_t(index)] : std::string();
}

ChoiceView::ShownList::~ShownList()
{
    // Only the flag is cleared; no delegate message is sent.
    for (const auto& view : views)
        view->m_visible = false;
}

void ChoiceView::enterShownList()
{
    m_visible = true;
    // Appending puts the view last, which is the front of the list.
    shownList().views.push_back(self<ChoiceView>());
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
    auto& views = shownList().views;
    // The list may hold the only other reference; me keeps the view alive until the end of this
    // call.
    views.erase(std::remove(views.begin(), views.end(), me), views.end());
    // The callback holds me, so an animated dismissal keeps the view alive until didDismiss has
    // run.
    auto finish = [me, index]() { me->tellDidDismiss(index); };
    if (animated)
        ns::RunLoop::main()->postAfter(kAnimationDuration, finish);
    else
        finish();
}

ViewDescription ChoiceView::describe() const
{
    ViewDescription description = View::describe();
    description.overlay = true;
    description.readOwnElementsOnly();
    description.drawings.clear();
    description.drawings.push_back(ShapeDrawing { Screen::mainScreen().bounds(), Color(0, 0, 0, 0.4) });
    for (std::int64_t index = 0; index < numberOfButtons(); ++index) {
        // All buttons share y 1000, and x grows by 0.01 per index, so they keep their order; index
        // 2 sits at x 0.02.
        description.elements.push_back(ViewElement { .frame = Rect(0.01 * static_cast<double>(index), 1000, 0, 0),
            .text = buttonTitleAtIndex(index),
            .tap = [weak = weakView(*this), index] {
                if (auto strong = weak.lock())
                    strong->tapButtonAtIndex(index);
            } });
    }
    // Without buttons the line of buttons reads empty.
    if (numberOfButtons() == 0)
        description.elements.push_back(ViewElement { .frame = Rect(0, 1000, 0, 0) });
    return description;
}

} // namespace ui
