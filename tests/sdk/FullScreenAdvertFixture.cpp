/*
 * Implements reading and tapping a view tree as a person would. visitElements walks each view's
 * described elements, then its subviews depth-first. readings collects every text. tapReading
 * stops at the first matching element and runs its tap action.
 */
#include "FullScreenAdvertFixture.h"

#include "uikit/ViewDescription.h"

#include <functional>

namespace advert_testing {

namespace {

// Visits every element a person reads on the view tree, until the visit answers true.
bool visitElements(const ns::Ref<ui::View>& view, const std::function<bool(const ui::ViewElement&)>& visit)
{
    const ui::ViewDescription description = view->describe();
    // A hidden view hides its whole subtree, not just its own elements.
    if (description.hidden)
        return false;
    for (const auto& element : description.elements) {
        if (visit(element))
            return true;
    }
    // A view may let its own elements be read but not its subviews.
    if (description.children == ui::ChildrenReading::Skip)
        return false;
    for (const auto& subview : view->subviews()) {
        if (visitElements(subview, visit))
            return true;
    }
    return false;
}

} // namespace

std::vector<std::string> FullScreenAdvertFixture::readings(const ns::Ref<ui::View>& view)
{
    std::vector<std::string> texts;
    visitElements(view, [&](const ui::ViewElement& element) {
        texts.push_back(element.text);
        return false;
    });
    return texts;
}

bool FullScreenAdvertFixture::tapReading(const ns::Ref<ui::View>& view, const std::string& text)
{
    std::function<void()> tap;
    visitElements(view, [&](const ui::ViewElement& element) {
        if (element.text != text)
            return false;
        tap = element.tap;
        return true;
    });
    // Only the first matching element is tried; if it has no tap action, later matches are not
    // looked for.
    if (!tap)
        return false;
    tap();
    return true;
}

} // namespace advert_testing
