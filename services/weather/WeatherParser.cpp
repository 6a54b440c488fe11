/*
 * Builds at most one WeatherInfo while an event-driven XML parser walks the bytes. The Stage field
 * moves from BeforeForecast to InForecast at the first forecast_conditions start tag, and to
 * AfterForecast at its end tag, after which start tags are ignored. Only start tags inside that
 * element fill fields, from their data attribute, and the record is made at the first such child.
 * initWithData runs the whole parse before returning.
 */
#include "services/weather/WeatherParser.h"

#include "foundation/Format.h"
#include "foundation/Log.h"
#include "foundation/Text.h"
#include "services/WeatherInfo.h"

namespace {

constexpr std::string_view kForecastElement = "forecast_conditions";

} // namespace

ns::Ref<WeatherParser> WeatherParser::initWithData(const ns::Data& data)
{
    auto me = self<WeatherParser>();
    // Empty data returns with no record, so getWeatherInfo gives null.
    if (data.empty())
        return me;
    auto parser = ns::alloc<ns::XMLParser>()->initWithData(data);
    // The parser holds this object only weakly, so it keeps no strong reference back to its
    // delegate.
    parser->setDelegate(ns::Weak<ns::XMLParserDelegate>(me));
    // A malformed document keeps what was read before the fault.
    (void)parser->parse();
    return me;
}

std::string WeatherParser::iconNameFromPath(std::string_view path)
{
    // The length is counted in code points, not bytes. "/ig/images/weather/" is exactly 19
    // characters and gives "".
    if (ns::codePointCount(path) <= kIconFolderLength)
        return {};
    // Every ".gif" is removed, not only a suffix, so "a.gif.gif" after the folders gives "a".
    return ns::replaceAll(ns::substringFromIndex(path, kIconFolderLength), ".gif", "");
}

void WeatherParser::didStartElement(ns::XMLParser&, const std::string& elementName, const std::string&,
    const std::string& qualifiedName, const ns::Value& attributes)
{
    if (m_weatherFound == Stage::AfterForecast)
        return;
    // The qualified name, when the parser gives one, wins over the local name.
    const std::string& name = qualifiedName.empty() ? elementName : qualifiedName;
    if (name == kForecastElement) {
        m_weatherFound = Stage::InForecast;
        return;
    }
    if (m_weatherFound == Stage::BeforeForecast)
        return;
    // The record is made lazily, so a forecast_conditions element with no child leaves the result
    // null.
    if (!m_weatherInfo)
        m_weatherInfo = ns::alloc<WeatherInfo>()->init();
    const std::string data = attributes["data"].stringValue();
    // Other children, for example "humidity", still create the record but set nothing.
    if (name == "day_of_week")
        m_weatherInfo->weekData = data;
    else if (name == "low")
        m_weatherInfo->lowTemperature = data;
    else if (name == "high")
        m_weatherInfo->highTemperature = data;
    else if (name == "condition")
        m_weatherInfo->weatherDescription = data;
    else if (name == "icon")
        m_weatherInfo->weatherImage = iconNameFromPath(data);
}

void WeatherParser::didEndElement(
    ns::XMLParser&, const std::string& elementName, const std::string&, const std::string& qualifiedName)
{
    const std::string& name = qualifiedName.empty() ? elementName : qualifiedName;
    if (name == kForecastElement && m_weatherFound != Stage::AfterForecast)
        m_weatherFound = Stage::AfterForecast;
}

void WeatherParser::parseErrorOccurred(ns::XMLParser&, const std::string& error)
{
    ns::log(ns::format("parseError:%@", error));
}

void WeatherParser::validationErrorOccurred(ns::XMLParser&, const std::string& error)
{
    ns::log(ns::format("validationError:%@", error));
}
