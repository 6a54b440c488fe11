#pragma once
// Reverse geocoding on the simulated phone: a position becomes the placemark of the place the phone is in
// (system/Location.h names the settings). The phone is in one place, so every valid position answers that
// placemark. The completion runs later through the main run loop, never inside the call, with either the
// placemarks or an error: Network when the phone has no network, GeocodeFoundNoResult when the settings name
// no place (or the position is out of range), GeocodeInProgress for a request while another one runs.
// cancelGeocode() drops the running request: its completion is not called. A geocoder released before
// the completion is delivered drops it as well, so its owner keeps it while it works.
//
// Main thread only.

#include "foundation/Object.h"
#include "system/Location.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace sys {

struct Placemark {
    std::string locality;
    std::string administrativeArea; // empty when the place has none
    std::string country;
};

class Geocoder : public ns::Object {
public:
    using CompletionHandler
        = std::function<void(const std::vector<Placemark>& placemarks, const std::optional<LocationError>& error)>;

    ns::Ref<Geocoder> init();

    void reverseGeocodeLocation(const LocationCoordinate2D& location, CompletionHandler completion);
    void cancelGeocode();
    bool isGeocoding() const { return m_geocoding; }

private:
    using Answer = std::function<void(CompletionHandler&)>;
    // Calls the completion with the answer through the main loop, unless cancelled or released first.
    void deliver(std::uint64_t request, CompletionHandler completion, Answer answer);

    bool m_geocoding = false;
    std::uint64_t m_request = 0; // moves on at every request and cancel
};

} // namespace sys
