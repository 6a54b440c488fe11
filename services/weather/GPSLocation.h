#pragma once
// Finds the device's city for the weather lookup: takes one position fix from the phone's location service,
// reverse-geocodes it into a city name and an address ("locality,area,country"), and hands both with the
// position text to WeatherHelper's city step, keeping the city name as the settings store's current city
// name (unsaved). Location updates stop 1 s after a fix or a failure. With location services switched off,
// startLocate shows an alert and does nothing else. A location or geocoding failure, or a position for
// which no place is found, clears what it would have set, logs and ends the chain without a notice.
//
// Threads: singleton() from any thread; everything else on the main thread, where the location manager and
// the geocoder report and the 1 s timer runs.

#include "foundation/Object.h"
#include "foundation/ScopedTimer.h"
#include "system/Geocoder.h"
#include "system/LocationManager.h"

#include <optional>
#include <string>
#include <vector>

class GPSLocation : public ns::Object, public sys::LocationManagerDelegate {
public:
    static constexpr const char* kLocationOffMessage = "您禁用了定位服务，请在设置中开启，不然您将无法获得天气信息";
    static constexpr const char* kCloseButtonTitle = "关闭";
    static constexpr double kStopDelaySeconds = 1;

    static GPSLocation& singleton();
    ns::Ref<GPSLocation> init();

    // Starts one location run, unless a forecast was already read in this run of the app.
    void startLocate();
    // Detaches from the location manager and stops its updates.
    void stopLocate();

    std::optional<sys::LocationCoordinate2D> iCoordinate; // the last fix
    std::string city;
    std::string address;

    // The position text of the weather-report service: "%f,%f" of latitude and longitude, each times 100000
    // rounded down ("3990469.000000,11640717.000000" for 39.904690, 116.407170).
    static std::string positionText(const sys::LocationCoordinate2D& coordinate);

    void didUpdateToLocation(const ns::Ref<sys::LocationManager>& manager, const sys::LocationCoordinate2D& location) override;
    void didFailWithError(const ns::Ref<sys::LocationManager>& manager, const sys::LocationError& error) override;

private:
    void didReverseGeocode(const std::vector<sys::Placemark>& placemarks, const std::optional<sys::LocationError>& error);
    void scheduleStop();
    void tearDown();

    ns::Ref<sys::LocationManager> iLocationManager;
    ns::Ref<sys::Geocoder> iclGeocoder; // the geocoder of the last fix
    ns::ScopedTimer m_stopTimer;
};
