/*
 * Answers reverse-geocode requests from the phone's settings. reverseGeocodeLocation refuses
 * overlapping requests, then chooses the answer at call time: a network error, the settings'
 * placemark, or no result. deliver() posts that answer to the main run loop. m_geocoding marks a
 * running request and m_request numbers it; each new request and each cancel advance the number,
 * so a delivery whose number no longer matches is dropped.
 */
#include "system/Geocoder.h"

#include "device/Network.h"
#include "device/Settings.h"
#include "foundation/RunLoop.h"
#include "foundation/ThreadCheck.h"

#include <cmath>
#include <utility>

namespace sys {

namespace {

    bool isValid(const LocationCoordinate2D& location)
    {
        // NaN and infinities fail before the range test. For example, latitude 91 or longitude
        // -180.5 is out of range and yields no placemark.
        return std::isfinite(location.latitude) && std::isfinite(location.longitude)
            && std::fabs(location.latitude) <= 90 && std::fabs(location.longitude) <= 180;
    }

    std::optional<Placemark> devicePlacemark()
    {
        auto& settings = device::Settings::shared();
        Placemark placemark { settings.text(location_settings::kLocality),
            settings.text(location_settings::kAdministrativeArea), settings.text(location_settings::kCountry) };
        // Only the locality decides whether there is a place; the area and the country may be
        // empty.
        if (placemark.locality.empty())
            return std::nullopt;
        return placemark;
    }

    void fail(Geocoder::CompletionHandler& completion, LocationErrorCode code)
    {
        // An error always comes with an empty placemark list.
        completion({}, locationError(code));
    }

} // namespace

ns::Ref<Geocoder> Geocoder::init()
{
    return self<Geocoder>();
}

void Geocoder::reverseGeocodeLocation(const LocationCoordinate2D& location, CompletionHandler completion)
{
    ns::checkMainThread();
    // Without a completion the call does nothing, and m_geocoding is left as it was.
    if (!completion)
        return;
    if (m_geocoding) {
        // The running request goes on; this one alone is refused.
        ns::RunLoop::main()->post([completion = std::move(completion)]() mutable {
            fail(completion, LocationErrorCode::GeocodeInProgress);
        });
        return;
    }
    m_geocoding = true;
    // deliver() compares this number with m_request when the answer runs.
    const std::uint64_t request = ++m_request;
    if (device::Network::kind() == device::NetworkKind::None) {
        deliver(request, std::move(completion), [](CompletionHandler& done) { fail(done, LocationErrorCode::Network); });
        return;
    }
    // The settings are read now, so a change made before delivery does not alter this answer.
    const std::optional<Placemark> placemark = isValid(location) ? devicePlacemark() : std::nullopt;
    deliver(request, std::move(completion), [placemark](CompletionHandler& done) {
        if (placemark)
            done({ *placemark }, std::nullopt);
        else
            fail(done, LocationErrorCode::GeocodeFoundNoResult);
    });
}

void Geocoder::cancelGeocode()
{
    ns::checkMainThread();
    m_geocoding = false;
    ++m_request;
}

void Geocoder::deliver(std::uint64_t request, CompletionHandler completion, Answer answer)
{
    ns::RunLoop::main()->post([weak = ns::Weak<Geocoder>(self<Geocoder>()), request, completion = std::move(completion),
                                  answer = std::move(answer)]() mutable {
        auto geocoder = weak.lock();
        // Dropped if the geocoder was released, or if a cancel or a newer request moved m_request
        // on.
        if (!geocoder || geocoder->m_request != request)
            return;
        // Cleared before the completion runs, so the completion may start a new request.
        geocoder->m_geocoding = false;
        answer(completion);
    });
}

} // namespace sys
