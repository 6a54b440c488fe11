/*
 * Serves fixture answers for the weather lookup: city ids by nearest position, forecast documents
 * by city id, and placemark documents by the words found in a geocoding query. Each handler first
 * records the request, then copies the broken-answer choice under m_lock and builds its reply
 * outside the lock, so a test may change the choice or read asks() from another thread at any
 * time. The fixture arrays are constexpr and never change; forecastDocument and placemarkDocument
 * only assemble XML text from them.
 */
#include "localservices/WeatherService.h"

#include "localservices/IndexReplyWriter.h"
#include "localservices/XMLReply.h"

#include "foundation/Text.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string_view>

namespace localservices {

namespace {

// One forecast day; its texts go into the document as they stand, and its icon is a file name
// joined to kIconFolder.
struct Day {
    std::string_view dayOfWeek;
    std::string_view low;
    std::string_view high;
    std::string_view condition;
    std::string_view icon;
};

// The city's position is in plain degrees; days[0] also supplies the current conditions.
struct City {
    std::string_view id;
    std::string_view name;
    double latitude;
    double longitude;
    std::array<Day, 3> days;
};

constexpr std::array<City, 3> kCities { {
    { "101010100", "北京", 39.904690, 116.407170,
        { { { "周一", "-3", "6", "晴", "sunny.gif" }, { "周二", "-5", "4", "多云", "mostly_cloudy.gif" },
            { "周三", "-6", "2", "小雪", "snow.gif" } } } },
    { "101020100", "上海", 31.230390, 121.473700,
        { { { "周一", "8", "14", "小雨", "rain.gif" }, { "周二", "7", "12", "阴", "cloudy.gif" },
            { "周三", "9", "15", "晴", "sunny.gif" } } } },
    { "101280101", "广州", 23.129110, 113.264385,
        { { { "周一", "18", "26", "多云", "partly_cloudy.gif" }, { "周二", "19", "27", "雷阵雨", "thunderstorm.gif" },
            { "周三", "17", "24", "晴", "sunny.gif" } } } },
} };

// A place of the geocoding fixture: the names from the country inwards, and the words a query may use.
struct Place {
    std::string_view country;
    std::string_view area;
    std::string_view locality;
    std::string_view district; // empty for a city
    std::string_view coordinates; // longitude,latitude,altitude
    std::array<std::string_view, 2> words;
};

// Each place is matched by either of its words; a district of empty text marks a city place that
// gets no DependentLocality.
constexpr std::array<Place, 3> kPlaces { {
    { "中国", "北京市", "海淀区", "", "116.298056,39.959912,0", { "海淀", "Haidian" } },
    { "中国", "上海市", "上海市", "浦东新区", "121.544346,31.221461,0", { "浦东", "Pudong" } },
    { "中国", "广东省", "广州市", "天河区", "113.361200,23.124680,0", { "天河", "Tianhe" } },
} };

// The status code of a placemark document when no fixture place matches the query.
constexpr const char* kNoPlaceStatus = "602";
// Divides a cityaxis value down to degrees: 3990469 becomes 39.90469.
constexpr double kAxisScale = 100000;

// Reads the whole trimmed text as a number; leftovers ("12x"), an empty text or a value that is
// not finite ("inf", "nan") give nothing.
std::optional<double> number(std::string_view text)
{
    const std::string trimmed = ns::trim(text);
    if (trimmed.empty())
        return std::nullopt;
    char* end = nullptr;
    const double value = std::strtod(trimmed.c_str(), &end);
    if (end != trimmed.c_str() + trimmed.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// The city nearest the position text "LAT,LON" (degrees times 100000); nothing when it cannot be read.
const City* nearestCity(const std::string& axis)
{
    // Only the first comma splits; "1,2,3" leaves "2,3" as the longitude, which number() refuses.
    const auto comma = axis.find(',');
    if (comma == std::string::npos)
        return nullptr;
    const auto latitude = number(std::string_view(axis).substr(0, comma));
    const auto longitude = number(std::string_view(axis).substr(comma + 1));
    if (!latitude || !longitude)
        return nullptr;
    // The comparison is strictly smaller, so of two equally near cities the earlier one in kCities
    // wins; a readable position always yields a city.
    const City* nearest = nullptr;
    double best = std::numeric_limits<double>::infinity();
    for (const City& city : kCities) {
        // Straight-line distance in degrees, not along the globe: "3123039,12147370" gives
        // 31.23039, 121.4737, which is zero from Shanghai.
        const double distance = std::hypot(city.latitude - *latitude / kAxisScale, city.longitude - *longitude / kAxisScale);
        if (distance < best) {
            best = distance;
            nearest = &city;
        }
    }
    return nearest;
}

// Only the data is escaped; every element name passed here is a fixed text.
std::string dataElement(std::string_view name, std::string_view data)
{
    return "<" + std::string(name) + " data=\"" + IndexReplyWriter::escape(data) + "\"/>";
}

// The current conditions take the first day's condition and icon; without conditions the report
// ends after them.
std::string forecastDocument(const City& city, bool withConditions)
{
    const Day& today = city.days.front();
    std::string document = std::string(XMLReply::kDeclaration) + "<weather_report>\n<forecast_information>"
        + dataElement("city", city.name) + dataElement("postal_code", city.id) + "</forecast_information>\n"
        + "<current_conditions>" + dataElement("condition", today.condition)
        + dataElement("icon", std::string(WeatherService::kIconFolder) + std::string(today.icon))
        + "</current_conditions>\n";
    if (withConditions) {
        for (const Day& day : city.days) {
            document += "<forecast_conditions>" + dataElement("day_of_week", day.dayOfWeek)
                + dataElement("low", day.low) + dataElement("high", day.high)
                + dataElement("icon", std::string(WeatherService::kIconFolder) + std::string(day.icon))
                + dataElement("condition", day.condition) + "</forecast_conditions>\n";
        }
    }
    return document + "</weather_report>\n";
}

std::string placemarkDocument(const std::string& query, const Place* place)
{
    // The query is echoed back as the response's name, whether a place is found or not.
    std::string document = std::string(XMLReply::kDeclaration) + "<kml><Response>" + XMLReply::element("name", query);
    if (!place)
        return document + "<Status><code>" + kNoPlaceStatus + "</code></Status></Response></kml>\n";
    std::string locality = "<Locality>" + XMLReply::element("LocalityName", place->locality);
    if (!place->district.empty())
        locality += "<DependentLocality>" + XMLReply::element("DependentLocalityName", place->district) + "</DependentLocality>";
    locality += "</Locality>";
    // The address joins the names from the country inwards, leaving out a locality equal to its
    // area: Shanghai gives 中国上海市浦东新区, Beijing 中国北京市海淀区.
    const std::string full = std::string(place->country) + std::string(place->area)
        + (place->area == place->locality ? std::string() : std::string(place->locality)) + std::string(place->district);
    return document + "<Status><code>200</code></Status><Placemark id=\"p1\">" + XMLReply::element("address", full)
        + "<AddressDetails><Country><CountryNameCode>CN</CountryNameCode>"
        + XMLReply::element("CountryName", place->country) + "<AdministrativeArea>"
        + XMLReply::element("AdministrativeAreaName", place->area) + locality
        + "</AdministrativeArea></Country></AddressDetails><Point>"
        + XMLReply::element("coordinates", place->coordinates) + "</Point></Placemark></Response></kml>\n";
}

const Place* placeNamedIn(const std::string& query)
{
    // Places are tried in kPlaces order, so a query naming words of two places gets the earlier
    // one.
    for (const Place& place : kPlaces) {
        if (std::any_of(place.words.begin(), place.words.end(), [&](std::string_view word) { return ns::contains(query, word); }))
            return &place;
    }
    return nullptr;
}

} // namespace

void WeatherService::addRoutes(Router& router)
{
    router.addExact("GET", kCityIDPath, [this](const ServiceRequest& request) { return cityID(request); });
    router.addPrefix("GET", kForecastPrefix, [this](const ServiceRequest& request) { return forecast(request); });
    router.addExact("POST", kGeocodingPath, [this](const ServiceRequest& request) { return geocoding(request); });
}

void WeatherService::setCityIDAnswer(CityIDAnswer answer)
{
    std::lock_guard guard(m_lock);
    m_cityIDAnswer = answer;
}

void WeatherService::setForecastAnswer(ForecastAnswer answer)
{
    std::lock_guard guard(m_lock);
    m_forecastAnswer = answer;
}

std::vector<WeatherService::Ask> WeatherService::asks() const
{
    std::lock_guard guard(m_lock);
    return m_asks;
}

void WeatherService::record(const ServiceRequest& request, bool keyAccepted)
{
    // Every parameter named "key" is left out; the lock is taken only to append.
    Ask ask { request.path, {}, keyAccepted };
    for (const auto& parameter : request.query) {
        if (parameter.first != "key")
            ask.query.push_back(parameter);
    }
    std::lock_guard guard(m_lock);
    m_asks.push_back(std::move(ask));
}

ServiceResponse WeatherService::cityID(const ServiceRequest& request)
{
    // The request is recorded before the answer is chosen, so requests given broken answers are
    // kept in asks() too.
    record(request);
    CityIDAnswer answer;
    {
        std::lock_guard guard(m_lock);
        answer = m_cityIDAnswer;
    }
    switch (answer) {
    case CityIDAnswer::ServerError:
        return ServiceResponse::text(500, "weather-report service error");
    case CityIDAnswer::TenDigits:
        return ServiceResponse::text(200, "1010101000");
    case CityIDAnswer::EmptyBody:
        return ServiceResponse::text(200, "");
    case CityIDAnswer::CityID:
        break;
    }
    // A missing cityaxis becomes an empty text, which has no comma and so answers 400.
    const City* city = nearestCity(request.queryValue("cityaxis").value_or(""));
    if (!city)
        return ServiceResponse::text(400, "cityaxis: LAT,LON expected");
    return ServiceResponse::text(200, std::string(city->id));
}

ServiceResponse WeatherService::forecast(const ServiceRequest& request)
{
    record(request);
    ForecastAnswer answer;
    {
        std::lock_guard guard(m_lock);
        answer = m_forecastAnswer;
    }
    if (answer == ForecastAnswer::ServerError)
        return ServiceResponse::text(500, "weather-data service error");
    if (answer == ForecastAnswer::EmptyBody)
        return XMLReply::reply(ReplyForm::Empty, "");
    // The subpath must be exactly a fixture id followed by ".xml"; any other path under the prefix
    // answers 404.
    const auto city = std::find_if(kCities.begin(), kCities.end(),
        [&](const City& candidate) { return request.subpath == std::string(candidate.id) + ".xml"; });
    if (city == kCities.end())
        return ServiceResponse::text(404, "no such city");
    // Only WithoutConditions drops the daily elements; Forecast gives the whole report.
    return XMLReply::reply(ReplyForm::Whole, forecastDocument(*city, answer != ForecastAnswer::WithoutConditions));
}

ServiceResponse WeatherService::geocoding(const ServiceRequest& request)
{
    // A missing key is an empty optional, never equal to the key, so it is refused like a wrong
    // one.
    const bool keyAccepted = request.queryValue("key") == std::optional<std::string>(kGeocodingKey);
    // Refused requests are recorded too, with keyAccepted false; q is checked only after the key
    // passes.
    record(request, keyAccepted);
    if (!keyAccepted)
        return ServiceResponse::text(403, "key refused");
    const auto query = request.queryValue("q");
    if (!query)
        return ServiceResponse::text(400, "q expected");
    return XMLReply::reply(ReplyForm::Whole, placemarkDocument(*query, placeNamedIn(*query)));
}

} // namespace localservices
