#pragma once
// The weather lookup's three services, from a small fixture of cities and places:
//
// - GET "/WeatherReport/QueryWeatherID.ashx?cityaxis=LAT,LON&cityname=…&cityfullname=…" (the position in
//   degrees times 100000): the city id of the fixture city nearest the position, as UTF-8 text
//   ("101010100" for Beijing's 3990469.000000,11640717.000000); 400 without a readable cityaxis.
// - GET "/WeatherCn/<id>.xml": the forecast document of a fixture city: a "current_conditions" element,
//   then one "forecast_conditions" element a day (children "day_of_week", "low", "high", "condition",
//   "icon", each with a "data" attribute; the icon a kIconFolder path); 404 for an id the fixture lacks.
// - POST "/maps/geo?q=…&key=…&sensor=false&output=xml&oe=utf8": the placemark document of the fixture place
//   the query names (a "Placemark" whose "AddressDetails" nest "CountryName", "AdministrativeAreaName",
//   "LocalityName" and, for a district, "DependentLocalityName"), or a status 602 document without a
//   placemark; 403 when the key is not kGeocodingKey, 400 without q.
//
// Broken answers, chosen by a test for every later request until the next choice: for the city id a 500, an
// id of 10 digits or an empty body; for the forecast a 500, an empty body or a document without any
// "forecast_conditions" element.
//
// Every request is kept, in arrival order, with its decoded query (the key left out), for the life of
// the object. Any server thread.

#include "localservices/Router.h"

#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace localservices {

class WeatherService {
public:
    static constexpr const char* kCityIDPath = "/WeatherReport/QueryWeatherID.ashx";
    static constexpr const char* kForecastPrefix = "/WeatherCn/";
    static constexpr const char* kGeocodingPath = "/maps/geo";
    // The folder part of every icon path: 19 characters in front of the icon's file name.
    static constexpr const char* kIconFolder = "/images/weather/ic/";
    // The key the geocoding service accepts: the app's default setting "GeocodingServiceKey".
    static constexpr const char* kGeocodingKey
        = "ZvGeoKeyBvthDMG7heksy4d7RA1PTd5wzqEZE-Eu0Z0L8jKxaiJNnA4hJTcKextGyRJ3zi2m-50PFLGcgWmG0x";

    enum class CityIDAnswer { CityID, ServerError, TenDigits, EmptyBody };
    enum class ForecastAnswer { Forecast, ServerError, EmptyBody, WithoutConditions };

    struct Ask {
        std::string path;
        std::vector<std::pair<std::string, std::string>> query; // decoded, without the key
        bool keyAccepted = false; // geocoding only
    };

    void addRoutes(Router& router);

    void setCityIDAnswer(CityIDAnswer answer);
    void setForecastAnswer(ForecastAnswer answer);
    std::vector<Ask> asks() const;

    ServiceResponse cityID(const ServiceRequest& request);
    ServiceResponse forecast(const ServiceRequest& request);
    ServiceResponse geocoding(const ServiceRequest& request);

private:
    void record(const ServiceRequest& request, bool keyAccepted = false);

    mutable std::mutex m_lock;
    CityIDAnswer m_cityIDAnswer = CityIDAnswer::CityID; // guarded by m_lock
    ForecastAnswer m_forecastAnswer = ForecastAnswer::Forecast; // guarded by m_lock
    std::vector<Ask> m_asks; // guarded by m_lock
};

} // namespace localservices
