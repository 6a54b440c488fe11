#pragma once
// What a picker view asks and tells its delegate, on the main thread. Every operation is optional.

#include "foundation/Object.h"

#include <cstdint>
#include <optional>
#include <string>

namespace ui {

class PickerView;
class View;

class PickerViewDelegate {
public:
    virtual ~PickerViewDelegate() = default;

    // The row's title; nothing shows an empty row.
    virtual std::optional<std::string> titleForRow(const ns::Ref<PickerView>& pickerView, std::int64_t row, std::int64_t component)
    {
        return std::nullopt;
    }
    // A view to show for the row in place of its title; null shows the title. The reusing view is one the
    // wheel no longer shows (null when there is none), which the delegate may fill and answer again.
    virtual ns::Ref<View> viewForRow(const ns::Ref<PickerView>& pickerView, std::int64_t row, std::int64_t component,
        const ns::Ref<View>& reusingView)
    {
        return nullptr;
    }
    // The user picked the row (not sent for selectRow in code).
    virtual void didSelectRow(const ns::Ref<PickerView>& pickerView, std::int64_t row, std::int64_t component) {}
    // 0: an equal share of the width.
    virtual double widthForComponent(const ns::Ref<PickerView>& pickerView, std::int64_t component) { return 0; }
    // 0: the platform's 44 points.
    virtual double rowHeightForComponent(const ns::Ref<PickerView>& pickerView, std::int64_t component) { return 0; }
};

} // namespace ui
