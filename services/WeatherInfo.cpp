/*
 * One line for a day: the weekday, the low, the high, the description and the icon.
 */
#include "services/WeatherInfo.h"

#include "foundation/Format.h"

std::string WeatherInfo::description() const
{
    return ns::format("<WeatherInfo %@ low=%@ high=%@ %@ icon=%@>", weekData, lowTemperature, highTemperature,
        weatherDescription, weatherImage);
}
