/*
 * Sets up the button and, when a tap lifts inside it, makes it the only selected member of its
 * group among its siblings.
 */
#include "widgets/MenuItemButton.h"

#include "foundation/ThreadCheck.h"
#include "uikit/Touch.h"

ns::Ref<ui::View> MenuItemButton::initWithFrame(const ui::Rect& frame)
{
    if (!UIButtonTheme::initWithFrame(frame))
        return nullptr;
    adjustsImageWhenDisabled = false;
    return self<ui::View>();
}

void MenuItemButton::endTrackingWithTouch(const ns::Ref<ui::Touch>& touch)
{
    ns::checkMainThread();
    // Only a touch that lifts within the tracking area counts.
    if (touch && isAlwaysHight && isInsideForTracking(touch->locationInView(self<ui::View>())))
        setOnlyHigh();
}

void MenuItemButton::setOnlyHigh()
{
    if (groupID == 0)
        return;
    if (auto parent = superview())
        for (const auto& sibling : std::vector<ns::Ref<ui::View>>(parent->subviews())) {
            auto* member = dynamic_cast<MenuItemButton*>(sibling.get());
            if (member && member != this && member->groupID == groupID)
                member->setSelected(false);
        }
    // Without a superview, only this button is selected.
    setSelected(true);
}

void MenuItemButton::SetSelectState(bool selected)
{
    setSelected(selected);
    if (selected)
        sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
}
