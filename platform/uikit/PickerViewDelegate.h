#pragma once
// What a picker view asks and tells its delegate, on the main thread. Every operation is optional.

#include "foundation/Object.h"

#include <cstdint>
#include <optional>
#include <string>

namespace ui {

class PickerView;

class PickerViewDelegate {
public:
    virtual ~PickerViewDelegate() = default;

    // The row's title; nothing shows an empty row.
    virtual std::optional<std::string> titleForRow(const ns::Ref<PickerView>& pickerView, std::int64_t row, std::int64_t component)
    {
        return std::nullopt;
    }
    // The user picked the row (not sent for selectRow in code).
    virtual void didSelectRow(const ns::Ref<PickerView>& pickerView, std::int64_t row, std::int64_t component) {}
    // 0: an equal share of the width.
    virtual double widthForComponent(const ns::Ref<PickerView>& pickerView, std::int64_t component) { return 0; }
    // 0: the platform's 44 points.
    virtual double rowHeightForComponent(const ns::Ref<PickerView>& pickerView, std::int64_t component) { return 0; }
};

} // namespace ui
