/*
 * Reads the phone's location state from device::Settings and maps error codes to error values.
 * degrees() is the parser shared by both coordinates, and devicePosition() needs both of them to
 * succeed.
 */
#include "system/Location.h"

#include "device/Settings.h"

#include <cmath>

namespace sys {

namespace {

    std::optional<double> degrees(const char* key, double limit)
    {
        const ns::Value value = device::Settings::shared().value(key);
        // A number, or text converted by doubleValue, is accepted; any other kind of value gives
        // no coordinate.
        if (!value.isNumber() && !value.isText())
            return std::nullopt;
        const double number = value.doubleValue();
        // With a limit of 90, both 90 and -90 pass, while 90.5 fails, as do NaN and infinity.
        if (!std::isfinite(number) || std::fabs(number) > limit)
            return std::nullopt;
        return number;
    }

} // namespace

bool locationServicesEnabled()
{
    const ns::Value value = device::Settings::shared().value(location_settings::kServicesEnabled);
    // A null value counts as enabled; anything else goes by its boolValue.
    return value.isNull() || value.boolValue();
}

std::optional<LocationCoordinate2D> devicePosition()
{
    const auto latitude = degrees(location_settings::kLatitude, 90);
    const auto longitude = degrees(location_settings::kLongitude, 180);
    // A valid latitude with a bad longitude still gives no position.
    if (!latitude || !longitude)
        return std::nullopt;
    return LocationCoordinate2D { *latitude, *longitude };
}

LocationError locationError(LocationErrorCode code)
{
    switch (code) {
    case LocationErrorCode::LocationUnknown:
        return { code, "the location is unknown" };
    case LocationErrorCode::Denied:
        return { code, "location services are switched off" };
    case LocationErrorCode::Network:
        return { code, "no network to geocode over" };
    case LocationErrorCode::GeocodeFoundNoResult:
        return { code, "no place found for the position" };
    case LocationErrorCode::GeocodeInProgress:
        return { code, "a geocoding request is already running" };
    }
    // Reached only for a value outside the listed codes, such as one cast from an integer.
    return { code, "location error" };
}

} // namespace sys
