#pragma once
// The base of the framework's table cells: a kit cell that shows one row object. setObject() binds the
// object (the plain cell shows the object's description as its text); rowHeightForObject() is what a
// variable-height table asks the cell's class for each row: it is answered by a prototype instance of
// the class that is never initialised or shown, so an override must use only its arguments.
// Main thread only.

#include "uikit/TableViewCell.h"

namespace ui {
class TableView;
}

namespace fw {

class TableViewCell : public ui::TableViewCell {
public:
    // The object the cell shows (null when none).
    virtual ns::Ref<ns::Object> object() const { return m_object; }
    virtual void setObject(const ns::Ref<ns::Object>& object);

    // The row height for the object in the table: the table's own row height by default.
    virtual double rowHeightForObject(const ns::Ref<ui::TableView>& tableView, const ns::Ref<ns::Object>& object);

    // Unbinds the object after the kit's reuse preparation.
    void prepareForReuse() override;

protected:
    // A new view of class V, initialised and added to the content view.
    template <class V>
    ns::Ref<V> addContentSubview()
    {
        auto view = ns::alloc<V>();
        view->init();
        contentView()->addSubview(view);
        return view;
    }
    // Swaps the view the cell shows for another bound view: the shown one leaves the content view (another
    // row may show it next), the next one (when set) is added to it.
    void replaceContentSubview(const ns::Ref<ui::View>& shown, const ns::Ref<ui::View>& next);

private:
    ns::Ref<ns::Object> m_object;
};

} // namespace fw
