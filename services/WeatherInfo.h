#pragma once
// The weather of one day as the weather service sends it: low and high temperature, the description, the
// icon name and the day of the week, each text stored as it came (no unit is converted); empty until set.
// A plain record: used on the thread that holds it.

#include "foundation/Object.h"

#include <string>

class WeatherInfo : public ns::Object {
public:
    std::string lowTemperature;
    std::string highTemperature;
    std::string weatherDescription;
    std::string weatherImage;
    std::string weekData;

    ns::Ref<WeatherInfo> init() { return self<WeatherInfo>(); }
    std::string description() const override;
};
