#pragma once
// The framework's table delegate, made by the table controller (createDelegate) and kept by it; the
// controller is not retained. A tapped row: a linked item's URL is opened through the navigator when the
// controller's shouldOpenURL() allows it, a text item without a URL performs its action, a "load more" row
// loads the model's next page; then the controller's didSelectObject() is called with the row's object.
// An accessory tap opens the item's accessory URL. Dragging is reported to the controller
// (didBeginDragging, didEndDragging). Subclasses that override a scroll call run this class's first.
// Main thread only.

#include "foundation/Object.h"
#include "uikit/TableViewDelegate.h"

namespace fw {

class TableViewController;

class TableViewDelegate : public ns::Object, public ui::TableViewDelegate {
public:
    virtual ns::Ref<TableViewDelegate> initWithController(const ns::Ref<TableViewController>& controller);
    ns::Ref<TableViewController> controller() const { return m_controller.lock(); }

    void didSelectRowAtIndexPath(const ns::Ref<ui::TableView>& tableView, const ui::IndexPath& indexPath) override;
    void accessoryButtonTappedForRowWithIndexPath(const ns::Ref<ui::TableView>& tableView, const ui::IndexPath& indexPath) override;

    void scrollViewWillBeginDragging(const ns::Ref<ui::ScrollView>& scrollView) override;
    void scrollViewDidEndDragging(const ns::Ref<ui::ScrollView>& scrollView, bool decelerate) override;

private:
    ns::Weak<TableViewController> m_controller;
};

} // namespace fw
