/*
 * Sets up a bar item through one of four init forms, each returning the same object so a call can
 * follow alloc directly. A tap goes either to a custom control or to the stored action, with the
 * item as sender.
 */
#include "uikit/BarButtonItem.h"

#include "uikit/Control.h"
#include "uikit/View.h"

namespace ui {

// Only this init sets the system item, so isSystemItem answers true only for items made through
// it, fixedSpace included.
ns::Ref<BarButtonItem> BarButtonItem::initWithBarButtonSystemItem(BarButtonSystemItem item, const Action& itemAction)
{
    m_systemItem = item;
    action = itemAction;
    return self<BarButtonItem>();
}

ns::Ref<BarButtonItem> BarButtonItem::initWithTitle(const std::string& itemTitle, BarButtonItemStyle itemStyle, const Action& itemAction)
{
    title = itemTitle;
    style = itemStyle;
    action = itemAction;
    return self<BarButtonItem>();
}

ns::Ref<BarButtonItem> BarButtonItem::initWithImage(const ns::Ref<Image>& itemImage, BarButtonItemStyle itemStyle, const Action& itemAction)
{
    image = itemImage;
    style = itemStyle;
    action = itemAction;
    return self<BarButtonItem>();
}

ns::Ref<BarButtonItem> BarButtonItem::initWithCustomView(const ns::Ref<View>& view)
{
    customView = view;
    return self<BarButtonItem>();
}

ns::Ref<BarButtonItem> BarButtonItem::fixedSpace(double spaceWidth)
{
    // The space carries an empty Action, and its width is what bars read as its extent:
    // fixedSpace(12) gives a FixedSpace system item 12 points wide.
    auto item = ns::alloc<BarButtonItem>()->initWithBarButtonSystemItem(BarButtonSystemItem::FixedSpace, Action());
    item->width = spaceWidth;
    return item;
}

void BarButtonItem::tap()
{
    // A disabled item drops the tap completely, so neither a custom control nor the action sees
    // it.
    if (!enabled)
        return;
    // A custom view that is not a Control falls through to the item's own action.
    if (auto control = std::dynamic_pointer_cast<Control>(customView)) {
        control->sendActionsForControlEvents(ControlEvent::TouchUpInside);
        return;
    }
    action.perform(self<BarButtonItem>());
}

} // namespace ui
