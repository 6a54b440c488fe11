#pragma once
// A themed button that can stay selected: with isAlwaysHight and a group (groupID not 0), a tap selects it
// and deselects the other buttons of its group among its siblings. Main thread only.

#include "core/UIButtonTheme.h"

#include <cstdint>

class MenuItemButton : public UIButtonTheme {
public:
    // The image is not dimmed while disabled.
    ns::Ref<ui::View> initWithFrame(const ui::Rect& frame) override;
    void endTrackingWithTouch(const ns::Ref<ui::Touch>& touch) override;
    // Selects this button and deselects the others of its group among its siblings; nothing without a group.
    void setOnlyHigh();
    // Deselects, or selects and sends the touch-up-inside actions; the rest of the group is left as it is.
    void SetSelectState(bool selected);

    bool isAlwaysHight = false;
    // 0: no group.
    std::int32_t groupID = 0;
};
