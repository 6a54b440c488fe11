#pragma once
// A row with a caption and a control (a switch, a slider, a text field) at its right. The item keeps the
// control; the control's targets do the work. Main thread only.

#include "framework/TableItem.h"

#include <string>

namespace ui {
class Control;
}

namespace fw {

class TableControlItem : public TableItem {
public:
    std::string caption;
    ns::Ref<ui::Control> control;

    static ns::Ref<TableControlItem> itemWithCaption(const std::string& caption, const ns::Ref<ui::Control>& control);
};

} // namespace fw
