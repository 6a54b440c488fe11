#pragma once
// The simulated phone's whereabouts as its location service and geocoder report them: a position, the
// errors both may report, and the settings (device::Settings) they are read from. Plain values; any thread.
//
// Settings:
//   "LocationServicesEnabled"            whether the user allows location services (YES when absent)
//   "DeviceLatitude", "DeviceLongitude"  the phone's position in degrees (no fix when either is absent or
//                                        out of range)
//   "DevicePlacemarkLocality", "DevicePlacemarkAdministrativeArea", "DevicePlacemarkCountry"
//                                        the place the phone is in, as reverse geocoding names it (no place
//                                        when the locality is empty; the area may be empty)

#include <cstdint>
#include <optional>
#include <string>

namespace sys {

struct LocationCoordinate2D {
    double latitude = 0;
    double longitude = 0;
};

enum class LocationErrorCode : std::int64_t {
    LocationUnknown = 0, // the phone has no position
    Denied = 1, // the user switched location services off
    Network = 2, // geocoding needs a network and there is none
    GeocodeFoundNoResult = 8,
    GeocodeInProgress = 9, // the geocoder is already working on a request
};

struct LocationError {
    LocationErrorCode code = LocationErrorCode::LocationUnknown;
    std::string description;
};

namespace location_settings {
    inline constexpr const char* kServicesEnabled = "LocationServicesEnabled";
    inline constexpr const char* kLatitude = "DeviceLatitude";
    inline constexpr const char* kLongitude = "DeviceLongitude";
    inline constexpr const char* kLocality = "DevicePlacemarkLocality";
    inline constexpr const char* kAdministrativeArea = "DevicePlacemarkAdministrativeArea";
    inline constexpr const char* kCountry = "DevicePlacemarkCountry";
}

// Whether the phone's location services are switched on.
bool locationServicesEnabled();
// The phone's position; nothing when the settings give none (or one out of range).
std::optional<LocationCoordinate2D> devicePosition();
// The error value of a code, with its description.
LocationError locationError(LocationErrorCode code);

} // namespace sys
