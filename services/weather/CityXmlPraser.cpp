/*
 * Asks the geocoding service for a place with a POST whose address is built from settings, then
 * reads the XML reply with an event parser. The parser's callbacks share the members: curStr
 * collects the current element's text, cityName and cityFullName build the placemark, and
 * cityArray holds the answer. getCityInfoFormData resets all of these before each parse, so an
 * object can be reused, but by only one thread at a time.
 */
#include "services/weather/CityXmlPraser.h"

#include "device/Settings.h"
#include "foundation/Format.h"
#include "foundation/Log.h"
#include "foundation/URLEscaping.h"
#include "http/Error.h"
#include "http/URLConnection.h"
#include "http/URLRequest.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

namespace {

constexpr int kGeocodingStatusOK = 200;
constexpr std::string_view kPlacemark = "Placemark";

// Elements whose text is collected.
constexpr std::array<std::string_view, 10> kCollected { "CountryName", "address", "AdministrativeAreaName",
    "SubAdministrativeAreaName", "LocalityName", "DependentLocalityName", "ThoroughfareName", "AddressLine",
    "coordinates", kPlacemark };
// Elements whose text names a part of the place, the outermost first in a placemark.
constexpr std::array<std::string_view, 7> kPlaceNames { "CountryName", "AdministrativeAreaName",
    "SubAdministrativeAreaName", "LocalityName", "DependentLocalityName", "ThoroughfareName", "AddressLine" };

template <std::size_t N>
bool isOneOf(const std::array<std::string_view, N>& names, const std::string& name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

} // namespace

ns::Ref<CityXmlPraser> CityXmlPraser::init()
{
    return self<CityXmlPraser>();
}

std::vector<CityXmlPraser::City> CityXmlPraser::getCityInfoFormWeb(const std::string& query)
{
    auto& settings = device::Settings::shared();
    // The query and the key are percent-escaped as components, so a space or an '&' in them cannot
    // split the query string.
    const std::string address = settings.serviceAddress(kGeocodingServiceSetting) + "/maps/geo?q="
        + ns::stringByAddingPercentEscapesForComponent(query) + "&key="
        + ns::stringByAddingPercentEscapesForComponent(settings.text(kGeocodingKeySetting))
        + "&sensor=false&output=xml&oe=utf8";
    const std::optional<ns::Data> data = getUrlNSData(address);
    // A failed request or an empty body gives no cities, and nothing is parsed.
    if (!data || data->empty())
        return {};
    return getCityInfoFormData(*data);
}

std::optional<ns::Data> CityXmlPraser::getUrlNSData(const std::string& address)
{
    auto request = http::URLRequest::requestWithURL(
        address, http::URLRequestCachePolicy::ReloadIgnoringLocalCacheData, kTimeoutSeconds);
    // The POST has no body; all the parameters travel in the address.
    request.httpMethod = "POST";
    http::URLConnection::SynchronousResult result = http::URLConnection::sendSynchronousRequest(request);
    if (result.error) {
        ns::log(ns::format("%@", http::describe(*result.error)));
        return std::nullopt;
    }
    if (!result.response || result.response->statusCode != kGeocodingStatusOK) {
        ns::log(ns::format("the geocoding service answered status %d", result.response ? result.response->statusCode : 0));
        return std::nullopt;
    }
    return std::move(result.data);
}

std::vector<CityXmlPraser::City> CityXmlPraser::getCityInfoFormData(const ns::Data& data)
{
    // Cleared so that a second call on the same object keeps nothing from an earlier reply.
    cityArray.clear();
    cityName.reset();
    cityFullName.clear();
    curStr.reset();
    auto parser = ns::alloc<ns::XMLParser>()->initWithData(data);
    parser->setDelegate(ns::Weak<ns::XMLParserDelegate>(self<CityXmlPraser>()));
    // A malformed reply keeps the placemark read before the fault.
    (void)parser->parse();
    // Only the last placemark survives, because each new one resets cityName and the result is
    // appended once after the parse: two placemarks give one City, from the second. A placemark
    // with no name gives nothing.
    if (cityName && !cityName->empty())
        cityArray.push_back({ *cityName, cityFullName });
    return cityArray;
}

void CityXmlPraser::didStartElement(ns::XMLParser&, const std::string& elementName, const std::string&,
    const std::string& qualifiedName, const ns::Value&)
{
    const std::string& name = qualifiedName.empty() ? elementName : qualifiedName;
    // A new placemark starts with an empty name and an empty full name.
    if (name == kPlacemark) {
        cityName.emplace();
        cityFullName.clear();
    }
    // Each collected element starts a fresh buffer, which replaces the previous element's text.
    if (isOneOf(kCollected, name))
        curStr.emplace();
}

void CityXmlPraser::didEndElement(ns::XMLParser&, const std::string& elementName, const std::string&, const std::string&)
{
    // Only place-name elements inside a placemark update the names; address and coordinates are
    // collected but not used here.
    if (!curStr || !cityName || !isOneOf(kPlaceNames, elementName))
        return;
    cityName = *curStr;
    // Each name goes in front, so the innermost comes first: country 中国 followed by area 北京市 gives
    // 北京市,中国.
    cityFullName = cityFullName.empty() ? *curStr : *curStr + "," + cityFullName;
}

void CityXmlPraser::foundCharacters(ns::XMLParser&, const std::string& characters)
{
    if (curStr)
        curStr->append(characters);
}

void CityXmlPraser::parseErrorOccurred(ns::XMLParser&, const std::string& error)
{
    ns::log(ns::format("geocoding reply: %@", error));
}
