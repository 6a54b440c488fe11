/*
 * Runs one location run for the weather lookup. startLocate attaches the singleton as the location
 * manager's delegate. Each fix is stored and reverse-geocoded, and the geocoder's answer sets city
 * and address and starts WeatherHelper's city step. Every fix or failure restarts a one-shot timer
 * that calls stopLocate kStopDelaySeconds later. The geocoder and timer callbacks hold only weak
 * references, so they do nothing once the object is gone, and tearDown cancels the timer, the
 * updates and a pending geocode.
 */
#include "services/weather/GPSLocation.h"

#include "core/ConfigCfgManager.h"
#include "foundation/Format.h"
#include "foundation/Log.h"
#include "foundation/SharedInstance.h"
#include "foundation/ThreadCheck.h"
#include "foundation/Timer.h"
#include "services/weather/WeatherHelper.h"
#include "uikit/AlertView.h"

#include <cmath>

namespace {

// Keeps five decimal places of a degree. Because floor rounds toward negative infinity, negative
// coordinates round away from zero: -0.000015 becomes -1.5 and then -2.000000.
constexpr double kPositionScale = 100000;

} // namespace

GPSLocation& GPSLocation::singleton()
{
    // tearDown is handed to the shared-instance holder as the clean-up of the one instance.
    return ns::SharedInstance<GPSLocation>::get(&GPSLocation::tearDown);
}

ns::Ref<GPSLocation> GPSLocation::init()
{
    return self<GPSLocation>();
}

std::string GPSLocation::positionText(const sys::LocationCoordinate2D& coordinate)
{
    return ns::format("%f,%f", std::floor(coordinate.latitude * kPositionScale),
        std::floor(coordinate.longitude * kPositionScale));
}

void GPSLocation::startLocate()
{
    ns::checkMainThread();
    // A forecast already read makes a new run pointless; the flag is cleared again only when a new
    // forecast request begins.
    if (WeatherHelper::singleton().isRequestComplete)
        return;
    // The manager is made once and reused by later runs, including a run after location services
    // were switched back on.
    if (!iLocationManager)
        iLocationManager = ns::alloc<sys::LocationManager>()->init();
    if (!sys::LocationManager::locationServicesEnabled()) {
        ns::alloc<ui::AlertView>()->initWithTitle("", kLocationOffMessage, nullptr, kCloseButtonTitle, {})->show();
        return;
    }
    // The delegate is set on every run because stopLocate clears it.
    iLocationManager->setDelegate(self<GPSLocation>());
    iLocationManager->startUpdatingLocation();
}

void GPSLocation::stopLocate()
{
    if (!iLocationManager)
        return;
    // The delegate is cleared here, which is why startLocate must set it again.
    iLocationManager->setDelegate(nullptr);
    iLocationManager->stopUpdatingLocation();
}

void GPSLocation::didUpdateToLocation(const ns::Ref<sys::LocationManager>&, const sys::LocationCoordinate2D& location)
{
    // The fix is stored before geocoding because didReverseGeocode needs it for the position text.
    // A later failure clears it, so a late geocode answer then ends the chain.
    iCoordinate = location;
    // A new fix supersedes the geocoding of an earlier one.
    iclGeocoder = ns::alloc<sys::Geocoder>()->init();
    iclGeocoder->reverseGeocodeLocation(location,
        [weak = ns::Weak<GPSLocation>(self<GPSLocation>())](
            const std::vector<sys::Placemark>& placemarks, const std::optional<sys::LocationError>& error) {
            // The callback keeps only a weak reference, so an answer that arrives after the object
            // is gone is dropped.
            if (auto me = weak.lock())
                me->didReverseGeocode(placemarks, error);
        });
    // Each fix restarts the countdown, so updates stop kStopDelaySeconds after the last fix, not
    // the first.
    scheduleStop();
}

void GPSLocation::didFailWithError(const ns::Ref<sys::LocationManager>&, const sys::LocationError& error)
{
    iCoordinate.reset();
    ns::log(ns::format("location error: %@", error.description));
    scheduleStop();
}

void GPSLocation::didReverseGeocode(
    const std::vector<sys::Placemark>& placemarks, const std::optional<sys::LocationError>& error)
{
    // A missing coordinate also lands here, for example after didFailWithError reset it while the
    // geocode was pending.
    if (error || placemarks.empty() || !iCoordinate) {
        // No place is no city: nothing from an earlier run is looked up in its stead.
        city.clear();
        address.clear();
        ns::log(ns::format("error %@ placemarks count %ld", error ? error->description : std::string("no place found"),
            static_cast<long>(placemarks.size())));
        return;
    }
    // When several placemarks come back, the last one is used.
    const sys::Placemark& placemark = placemarks.back();
    city = placemark.locality;
    // An empty administrative area is replaced by the locality: locality "Beijing", no area and
    // country "China" give "Beijing,Beijing,China".
    address = ns::format("%@,%@,%@", placemark.locality,
        placemark.administrativeArea.empty() ? placemark.locality : placemark.administrativeArea, placemark.country);
    // The city step is started before the settings store's name is set below. A successful city
    // step sets that name again together with the id.
    WeatherHelper::singleton().RequestCityIDByAxis(positionText(*iCoordinate), city, address);
    ConfigCfgManager::singleton().currentCityName = city;
}

void GPSLocation::scheduleStop()
{
    // Resetting with the new timer replaces any pending stop, so only one stop is ever waiting.
    m_stopTimer.reset(ns::Timer::scheduledTimer(kStopDelaySeconds, ns::Timer::Repeats::No,
        [weak = ns::Weak<GPSLocation>(self<GPSLocation>())](ns::Timer&) {
            if (auto me = weak.lock())
                me->stopLocate();
        }));
}

void GPSLocation::tearDown()
{
    // The timer goes first, so it cannot call stopLocate again after teardown.
    m_stopTimer.reset();
    stopLocate();
    if (iclGeocoder)
        iclGeocoder->cancelGeocode();
}
