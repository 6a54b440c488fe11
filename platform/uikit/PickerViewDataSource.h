#pragma once
// What a picker view asks its data source, on the main thread: both operations are required.

#include "foundation/Object.h"

#include <cstdint>

namespace ui {

class PickerView;

class PickerViewDataSource {
public:
    virtual ~PickerViewDataSource() = default;

    virtual std::int64_t numberOfComponentsInPickerView(const ns::Ref<PickerView>& pickerView) = 0;
    virtual std::int64_t numberOfRowsInComponent(const ns::Ref<PickerView>& pickerView, std::int64_t component) = 0;
};

} // namespace ui
