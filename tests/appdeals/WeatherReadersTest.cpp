// The weather lookup's pure readers: the forecast document, the icon name, the position text, the city-id
// rule and the geocoding reply.

#include "services/WeatherInfo.h"
#include "services/weather/CityXmlPraser.h"
#include "services/weather/GPSLocation.h"
#include "services/weather/WeatherHelper.h"
#include "services/weather/WeatherParser.h"

#include "foundation/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

ns::Data bytes(const std::string& text)
{
    // Copies the text's bytes unchanged, so the UTF-8 of the Chinese literals reaches the parser
    // as it is.
    return ns::Data(text.begin(), text.end());
}

ns::Ref<WeatherInfo> read(const std::string& document)
{
    // Parses the whole document and returns its record, or null when there is no forecast to read.
    return ns::alloc<WeatherParser>()->initWithData(bytes(document))->getWeatherInfo();
}

std::string fields(const ns::Ref<WeatherInfo>& info)
{
    // A null record reads as "none". Empty fields leave adjacent bars, as in "周三|1|||".
    if (!info)
        return "none";
    return info->weekData + "|" + info->lowTemperature + "|" + info->highTemperature + "|" + info->weatherDescription
        + "|" + info->weatherImage;
}

std::string day(const std::string& week, const std::string& low, const std::string& high, const std::string& icon,
    const std::string& condition)
{
    // Builds one forecast_conditions element, with every value in a data attribute.
    return "<forecast_conditions><day_of_week data=\"" + week + "\"/><low data=\"" + low + "\"/><high data=\"" + high
        + "\"/><icon data=\"" + icon + "\"/><condition data=\"" + condition + "\"/></forecast_conditions>";
}

TEST(WeatherParserTest, TheFirstForecastConditionsGiveTheRecord)
{
    const std::string document = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><report>"
                                 "<current_conditions><condition data=\"雾\"/><icon data=\"/images/weather/ic/fog.gif\"/>"
                                 "<low data=\"-40\"/></current_conditions>"
        + day("周一", "-3", "6", "/images/weather/ic/sunny.gif", "晴") + day("周二", "-5", "4", "/images/weather/ic/snow.gif", "小雪")
        + "</report>";
    // The fog and -40 values in current_conditions are ignored, and so is the second day. Only the
    // first forecast_conditions counts, and its icon path shortens to "sunny".
    EXPECT_EQ(fields(read(document)), "周一|-3|6|晴|sunny");
}

TEST(WeatherParserTest, NoForecastConditionsGiveNoRecord)
{
    // An empty document, one without forecast_conditions, an empty forecast_conditions element and
    // text that is not XML all give no record.
    for (const std::string& document : { std::string(),
             std::string("<report><current_conditions><condition data=\"晴\"/></current_conditions></report>"),
             std::string("<report><forecast_conditions/></report>"), std::string("not xml at all") })
        EXPECT_EQ(fields(read(document)), "none") << document;
}

TEST(WeatherParserTest, AMalformedDocumentKeepsWhatCameBeforeTheFaultAndLogsIt)
{
    ns::LogCapture log;
    // The document breaks off after "<high". The week and the low were read before the fault and
    // are kept, while high, description and icon stay empty.
    const auto info = read("<report><forecast_conditions><day_of_week data=\"周三\"/><low data=\"1\"/><high");
    EXPECT_EQ(fields(info), "周三|1|||");
    EXPECT_TRUE(log.contains("parseError:"));
}

// A document that names a DTD (never read) and uses an entity it does not declare is invalid, not malformed:
// the fault is logged as a validation error and the reading goes on.
TEST(WeatherParserTest, AnInvalidDocumentLogsItsValidationErrorAndIsStillRead)
{
    ns::LogCapture log;
    const auto info = read("<!DOCTYPE xml_api_reply SYSTEM \"weather.dtd\"><xml_api_reply>&copy;"
        + day("周四", "2", "9", "/images/weather/ic/rain.gif", "小雨") + "</xml_api_reply>");
    EXPECT_EQ(fields(info), "周四|2|9|小雨|rain");
    // The single log line names the entity and its position. The forecast after it is still read
    // in full.
    EXPECT_EQ(log.lines(), std::vector<std::string> { "validationError:undeclared entity &copy; (line 1, column 60)" });
}

TEST(WeatherParserTest, TheIconNameDropsTheFolderPartAndEveryGif)
{
    struct Case {
        const char* path;
        const char* name;
    } cases[] = {
        { "/images/weather/ic/sunny.gif", "sunny" },
        { "/images/weather/ic/", "" }, // exactly 19 characters
        { "/ig/sunny.gif", "" }, // shorter than 19
        { "", "" },
        { "/images/weather/ic/rain.gif.gif", "rain" },
        { "/images/weather/ic/mist.png", "mist.png" },
        { "/天气图标/文件夹/天气/文件夹/图/cloudy.gif", "cloudy" }, // characters, not bytes
    };
    // The rule drops the first 19 characters and then every ".gif". "rain.gif.gif" becomes "rain",
    // ".png" is kept, and a path of 19 characters or fewer gives "". The Chinese folder part is 19
    // characters long, which is more than 19 bytes.
    for (const auto& c : cases)
        EXPECT_EQ(WeatherParser::iconNameFromPath(c.path), c.name) << c.path;
}

TEST(WeatherHelperRulesTest, ThePositionTextIsTheScaledDegreesRoundedDown)
{
    // The degrees are multiplied by 100000, rounded toward minus infinity and printed with six
    // decimals. 39.904690 gives 3990469, and -151.209296 gives -15120929.6, which rounds down to
    // -15120930.
    EXPECT_EQ(GPSLocation::positionText({ 39.904690, 116.407170 }), "3990469.000000,11640717.000000");
    EXPECT_EQ(GPSLocation::positionText({ -33.868820, -151.209296 }), "-3386882.000000,-15120930.000000");
}

TEST(WeatherHelperRulesTest, OnlyOneToNineDigitsAreACityID)
{
    struct Case {
        const char* reply;
        bool accepted;
    } cases[] = {
        { "101010100", true },
        { "7", true },
        { "1010101000", false }, // 10 digits
        { "", false },
        { "-101010", false },
        { "  12abc", false },
        { "10101010\n", false },
        { "１０１", false }, // full-width digits
    };
    // Only one to nine ASCII digits count as a city id. A sign, spaces, letters, a trailing
    // newline, full-width digits, an empty text and ten digits are all rejected.
    for (const auto& c : cases)
        EXPECT_EQ(WeatherHelper::isCityID(c.reply), c.accepted) << "'" << c.reply << "'";
}

std::string geocodingReply(const std::string& placemarks)
{
    // Wraps the given placemarks in a kml Response element, as a geocoding reply.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><kml><Response><name>q</name>" + placemarks + "</Response></kml>";
}

std::string placemark(const std::string& country, const std::string& area, const std::string& locality)
{
    // One placemark, with country, area and locality both in the address text and in the
    // AddressDetails tree.
    return "<Placemark id=\"p\"><address>" + country + area + locality + "</address><AddressDetails><Country>"
        "<CountryNameCode>CN</CountryNameCode><CountryName>" + country + "</CountryName><AdministrativeArea>"
        "<AdministrativeAreaName>" + area + "</AdministrativeAreaName><Locality><LocalityName>" + locality
        + "</LocalityName></Locality></AdministrativeArea></Country></AddressDetails><Point><coordinates>1,2,0"
          "</coordinates></Point></Placemark>";
}

TEST(CityXmlPraserTest, TheLastPlacemarkGivesTheCityAndItsFullName)
{
    auto praser = ns::alloc<CityXmlPraser>()->init();
    using City = CityXmlPraser::City;
    // The full name is the locality, the area and the country joined by commas.
    EXPECT_EQ(praser->getCityInfoFormData(bytes(geocodingReply(placemark("中国", "北京市", "海淀区")))),
        (std::vector<City> { { "海淀区", "海淀区,北京市,中国" } }));
    // With two placemarks, the second one is the answer.
    EXPECT_EQ(praser->getCityInfoFormData(bytes(geocodingReply(
                  placemark("中国", "北京市", "海淀区") + placemark("中国", "广东省", "广州市")))),
        (std::vector<City> { { "广州市", "广州市,广东省,中国" } }));
    // Nothing of an earlier reply stays.
    EXPECT_EQ(praser->getCityInfoFormData(bytes(geocodingReply("<Status><code>602</code></Status>"))), std::vector<City> {});
    // A CountryName outside any placemark structure gives no city.
    EXPECT_EQ(praser->getCityInfoFormData(bytes("<kml><CountryName>中国</CountryName></kml>")), std::vector<City> {});
}

} // namespace
