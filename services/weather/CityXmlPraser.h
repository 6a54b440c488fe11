#pragma once
// A query of the map geocoding service: POST "/maps/geo?q=<query>&key=<key>&sensor=false&output=xml&oe=utf8"
// with an empty body, the query and the key escaped as query components, sent synchronously with a 6 s
// time-out and no local cache. The reply's last "Placemark" gives a city name (the last of its country,
// area, locality, thoroughfare and address-line names) and a full name (those names from the innermost
// outwards, joined with ","): 中国, 北京市, 海淀区 give 海淀区 and 海淀区,北京市,中国. The answer is that one
// entry, or an empty array when the reply holds no placemark, the service answers other than 200, or the
// request fails (the error's description is logged; the address, which carries the key, never is).
//
// Settings: "GeocodingServiceAddress" (the service, as device::Settings::serviceAddress reads it) and
// "GeocodingServiceKey" (a secret).
//
// Threads: getCityInfoFormWeb and getUrlNSData block their caller until the reply came or the time-out
// passed: call them off the main thread (any other thread but the HTTP client's). One thread at a time uses
// an object.

#include "foundation/Object.h"
#include "foundation/Value.h"
#include "foundation/XMLParser.h"

#include <optional>
#include <string>
#include <vector>

class CityXmlPraser : public ns::Object, public ns::XMLParserDelegate {
public:
    struct City {
        std::string cityName;
        std::string cityFullName;
        bool operator==(const City&) const = default;
    };

    static constexpr const char* kGeocodingServiceSetting = "GeocodingServiceAddress";
    static constexpr const char* kGeocodingKeySetting = "GeocodingServiceKey";
    static constexpr double kTimeoutSeconds = 6;

    ns::Ref<CityXmlPraser> init();

    std::vector<City> getCityInfoFormWeb(const std::string& query);
    // The body of a 200 reply; nothing after a failure or another status (logged).
    std::optional<ns::Data> getUrlNSData(const std::string& address);
    std::vector<City> getCityInfoFormData(const ns::Data& data);

    void didStartElement(ns::XMLParser& parser, const std::string& elementName, const std::string& namespaceURI,
        const std::string& qualifiedName, const ns::Value& attributes) override;
    void didEndElement(ns::XMLParser& parser, const std::string& elementName, const std::string& namespaceURI,
        const std::string& qualifiedName) override;
    void foundCharacters(ns::XMLParser& parser, const std::string& characters) override;
    void parseErrorOccurred(ns::XMLParser& parser, const std::string& error) override;

private:
    std::vector<City> cityArray;
    std::optional<std::string> cityName; // set from the start of a "Placemark"
    std::string cityFullName;
    std::optional<std::string> curStr; // the text of the element being collected
};
