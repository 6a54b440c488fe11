/*
 * Describes the bar as a toolbar: it starts from the themed image view's description, drops its
 * own elements and walks its children instead.
 */
#include "catalogue/CategoryBarView_iphone.h"

#include "uikit/ViewDescription.h"

ui::ViewDescription CategoryBarView_iphone::describe() const
{
    ui::ViewDescription description = UIImageViewTheme::describe();
    description.role = ui::ViewRole::Toolbar;
    description.elements.clear();
    description.children = ui::ChildrenReading::Walk;
    return description;
}
