#pragma once
// The simulated phone's location service. startUpdatingLocation() asks for the phone's position: the
// delegate then hears, later through the main run loop (never inside the call), either one fix with the
// position of the settings (system/Location.h) or a failure: Denied when location services are switched
// off, LocationUnknown when the settings give no position. The phone does not move, so a run reports once;
// stopUpdatingLocation() ends it, and a report not yet delivered is dropped. Starting a running manager
// does nothing.
//
// The delegate is not retained; a manager released before its report is delivered tells no one.
// Main thread only.

#include "foundation/Object.h"
#include "system/Location.h"

#include <cstdint>

namespace sys {

class LocationManager;

class LocationManagerDelegate {
public:
    virtual ~LocationManagerDelegate() = default;
    virtual void didUpdateToLocation(const ns::Ref<LocationManager>& manager, const LocationCoordinate2D& location) {}
    virtual void didFailWithError(const ns::Ref<LocationManager>& manager, const LocationError& error) {}
};

class LocationManager : public ns::Object {
public:
    ns::Ref<LocationManager> init();

    // Whether the user allows location services (the same for every manager).
    static bool locationServicesEnabled() { return sys::locationServicesEnabled(); }

    ns::Ref<LocationManagerDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(const ns::Ref<LocationManagerDelegate>& delegate) { m_delegate = delegate; }

    void startUpdatingLocation();
    void stopUpdatingLocation();
    bool isUpdatingLocation() const { return m_updating; }

private:
    // On the main loop: the report of the run, while that run is still the current one.
    void report(std::uint64_t run);

    ns::Weak<LocationManagerDelegate> m_delegate;
    bool m_updating = false;
    std::uint64_t m_run = 0; // moves on at every start and stop, so a stale report is dropped
};

} // namespace sys
