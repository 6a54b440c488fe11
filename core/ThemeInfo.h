#pragma once
// The day/night theme record that the settings store holds and the themed views are handed: theme 1 is day,
// 2 is night, 0 until set. A plain record: used on the thread that holds it (the main thread in the app).

#include "foundation/Object.h"

#include <cstdint>

class ThemeInfo : public ns::Object {
public:
    static constexpr std::int32_t kDay = 1;
    static constexpr std::int32_t kNight = 2;

    std::int32_t theme = 0;

    ns::Ref<ThemeInfo> init() { return self<ThemeInfo>(); }
    std::string description() const override;
};
