/*
 * Static helpers that fill one side of a screen's navigation bar and build the label it shows as
 * its title. A view is first wrapped in a bar item of its own by wrap. Each side setter then hands
 * the item to spacedItems, so that side gets exactly two items: a fixed space of the given width,
 * then the item. The label helper returns a fully set label for the caller to place.
 */
#include "core/BaseViewController.h"

#include "uikit/BarButtonItem.h"
#include "uikit/Label.h"
#include "uikit/NavigationItem.h"
#include "uikit/ViewController.h"

namespace {

// Order matters: the first item stands nearest the bar's edge, so the space always lies between
// the edge and the item, on either side.
std::vector<ns::Ref<ui::BarButtonItem>> spacedItems(const ns::Ref<ui::BarButtonItem>& item, double width)
{
    return { ui::BarButtonItem::fixedSpace(width), item };
}

ns::Ref<ui::BarButtonItem> wrap(const ns::Ref<ui::View>& view)
{
    return ns::alloc<ui::BarButtonItem>()->initWithCustomView(view);
}

} // namespace

void BaseViewController::setLeftNavigationView(ui::ViewController& controller, const ns::Ref<ui::View>& view, double width)
{
    setLeftNavigationBarItem(controller, wrap(view), width);
}

void BaseViewController::setLeftNavigationBarItem(ui::ViewController& controller, const ns::Ref<ui::BarButtonItem>& item, double width)
{
    controller.navigationItem()->setLeftBarButtonItems(spacedItems(item, width));
}

void BaseViewController::setRightNavigationView(ui::ViewController& controller, const ns::Ref<ui::View>& view, double width)
{
    setRightNavigationBarItem(controller, wrap(view), width);
}

void BaseViewController::setRightNavigationBarItem(ui::ViewController& controller, const ns::Ref<ui::BarButtonItem>& item, double width)
{
    controller.navigationItem()->setRightBarButtonItems(spacedItems(item, width));
}

ns::Ref<ui::Label> BaseViewController::navigationTitleLabel(const std::string& text, const ns::Ref<ui::Font>& font, ui::Color color)
{
    auto label = std::static_pointer_cast<ui::Label>(ns::alloc<ui::Label>()->initWithFrame(ui::Rect(0, 0, 155, 35)));
    label->setTextColor(color);
    label->setBackgroundColor(ui::Color::clearColor());
    label->setFont(font);
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setText(text);
    return label;
}
