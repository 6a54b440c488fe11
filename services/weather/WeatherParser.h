#pragma once
// Reads a forecast document of the weather-data service into a WeatherInfo: the first "forecast_conditions"
// element gives the record, from the "data" attribute of its children "day_of_week", "low", "high",
// "condition" and "icon" (the icon path made an icon name by iconNameFromPath). Everything else (later
// "forecast_conditions" elements, element text) is ignored. Namespaces are not processed and external
// entities never loaded; a malformed document keeps what was read before the fault, with the error logged
// as "parseError:" and its text, and a validity fault the parser meets on its way (an undeclared entity in a
// document that names a DTD) is logged as "validationError:" and its text while the reading goes on.
//
// The parse runs at once, inside initWithData, on the calling thread; the object is then a plain result.

#include "foundation/Object.h"
#include "foundation/Value.h"
#include "foundation/XMLParser.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class WeatherInfo;

class WeatherParser : public ns::Object, public ns::XMLParserDelegate {
public:
    // The characters of folders in front of an icon's name.
    static constexpr std::size_t kIconFolderLength = 19;

    // Parses the bytes; no bytes parse nothing.
    ns::Ref<WeatherParser> initWithData(const ns::Data& data);

    // The record (the caller may keep it), or null when the document had no "forecast_conditions" element
    // with a child.
    ns::Ref<WeatherInfo> getWeatherInfo() const { return m_weatherInfo; }

    // The icon path without its first kIconFolderLength characters (empty when it is not longer) and with
    // every ".gif" removed: "/ig/images/weather/sunny.gif" gives "sunny".
    static std::string iconNameFromPath(std::string_view path);

    void didStartElement(ns::XMLParser& parser, const std::string& elementName, const std::string& namespaceURI,
        const std::string& qualifiedName, const ns::Value& attributes) override;
    void didEndElement(ns::XMLParser& parser, const std::string& elementName, const std::string& namespaceURI,
        const std::string& qualifiedName) override;
    void parseErrorOccurred(ns::XMLParser& parser, const std::string& error) override;
    void validationErrorOccurred(ns::XMLParser& parser, const std::string& error) override;

private:
    enum class Stage : std::int64_t { BeforeForecast = -1, InForecast = 0, AfterForecast = 1 };

    ns::Ref<WeatherInfo> m_weatherInfo;
    Stage m_weatherFound = Stage::BeforeForecast;
};
