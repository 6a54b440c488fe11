// The weather lookup's services: the city id of the nearest fixture city, the forecast documents, the
// geocoding placemarks behind the key, and the broken answers tests choose.

#include "ServicesFixture.h"

#include "localservices/WeatherService.h"

#include "foundation/Text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using localservices::WeatherService;

using WeatherRouteTest = ServicesFixture;

// Counts the appearances of the part as one less than the number of pieces the text splits into at
// it: three forecast days give four pieces, so 3.
std::size_t occurrences(const std::string& text, const std::string& part)
{
    return ns::split(text, part).size() - 1;
}

TEST_F(WeatherRouteTest, ThePositionGivesTheNearestCitysID)
{
    struct Case {
        const char* axis;
        int status;
        const char* body;
    } cases[] = {
        { "3990469.000000,11640717.000000", 200, "101010100" },
        { "3123039.000000,12147370.000000", 200, "101020100" },
        { "2300000,11300000", 200, "101280101" },
        { "3990469.000000", 400, nullptr },
        { "north,east", 400, nullptr },
    };
    for (const auto& c : cases) {
        // The name parameters are the same placeholders in every case, so the different ids in the
        // table come from the axis alone.
        const Reply reply = get(std::string(WeatherService::kCityIDPath) + "?cityaxis=" + c.axis + "&cityname=x&cityfullname=y");
        EXPECT_EQ(reply.status, c.status) << c.axis;
        if (c.body) {
            EXPECT_EQ(reply.body, c.body) << c.axis;
        }
    }
    // The same path without any query is refused as well.
    EXPECT_EQ(get(WeatherService::kCityIDPath).status, 400);
}

TEST_F(WeatherRouteTest, ACitysForecastHasDaysWithIconPathsBehindTheirFolder)
{
    const Reply reply = get("/WeatherCn/101010100.xml");
    ASSERT_EQ(reply.status, 200);
    EXPECT_EQ(occurrences(reply.body, "<forecast_conditions>"), 3u);
    // The folder is 19 characters, the length of "/images/weather/ic/", so the next check finds an
    // icon path written as the folder followed by the icon's file name.
    EXPECT_EQ(std::string(WeatherService::kIconFolder).size(), 19u);
    EXPECT_TRUE(ns::contains(reply.body, "<icon data=\"/images/weather/ic/sunny.gif\"/>"));
    // An id with no forecast document is not found.
    EXPECT_EQ(get("/WeatherCn/101010101.xml").status, 404);
    // A path that climbs out of the folder gets 404 rather than the document it would reach.
    EXPECT_EQ(get("/WeatherCn/../101010100.xml").status, 404);
}

TEST_F(WeatherRouteTest, ChosenBrokenAnswersHoldUntilTheNextChoice)
{
    auto& weather = services().weather();
    const std::string lookup = std::string(WeatherService::kCityIDPath) + "?cityaxis=3990469,11640717";
    weather.setCityIDAnswer(WeatherService::CityIDAnswer::TenDigits);
    // TenDigits appends a zero to the nine-digit id of the nearest city.
    EXPECT_EQ(get(lookup).body, "1010101000");
    weather.setCityIDAnswer(WeatherService::CityIDAnswer::EmptyBody);
    // An empty body still comes with status 200, and each of these two gets is recorded as its own
    // ask.
    EXPECT_EQ(get(lookup).status, 200);
    EXPECT_EQ(get(lookup).body, "");
    weather.setCityIDAnswer(WeatherService::CityIDAnswer::ServerError);
    EXPECT_EQ(get(lookup).status, 500);

    weather.setForecastAnswer(WeatherService::ForecastAnswer::WithoutConditions);
    const Reply bare = get("/WeatherCn/101010100.xml");
    EXPECT_EQ(bare.status, 200);
    EXPECT_TRUE(ns::contains(bare.body, "<current_conditions>"));
    EXPECT_FALSE(ns::contains(bare.body, "forecast_conditions"));
    weather.setForecastAnswer(WeatherService::ForecastAnswer::EmptyBody);
    EXPECT_EQ(get("/WeatherCn/101010100.xml").body, "");
    weather.setForecastAnswer(WeatherService::ForecastAnswer::ServerError);
    EXPECT_EQ(get("/WeatherCn/101010100.xml").status, 500);

    // Seven asks: four city id gets and three forecast gets, recorded in order, so the first is a
    // city id lookup.
    EXPECT_EQ(weather.asks().size(), 7u);
    EXPECT_EQ(weather.asks().front().path, WeatherService::kCityIDPath);
}

TEST_F(WeatherRouteTest, GeocodingAnswersOnlyTheKeyAndKeepsItOutOfTheRecord)
{
    auto& weather = services().weather();
    // Calls the geocoding handler directly with a POST carrying the key and the sensor flag,
    // adding q only when given, so the case without a query can be built.
    auto ask = [&](const char* key, const char* q) {
        localservices::ServiceRequest request;
        request.method = "POST";
        request.path = WeatherService::kGeocodingPath;
        request.query = { { "key", key }, { "sensor", "false" } };
        if (q)
            request.query.emplace_back("q", q);
        return weather.geocoding(request);
    };
    const auto placemark = ask(WeatherService::kGeocodingKey, "北京海淀");
    EXPECT_EQ(placemark.status, 200);
    EXPECT_FALSE(ns::contains(placemark.body, "<DependentLocalityName>"));
    EXPECT_TRUE(ns::contains(placemark.body, "<CountryName>中国</CountryName>"));
    EXPECT_TRUE(ns::contains(placemark.body, "<LocalityName>海淀区</LocalityName>"));
    // A place the service does not know still gets a body holding code 602; its status is not
    // checked here.
    EXPECT_TRUE(ns::contains(ask(WeatherService::kGeocodingKey, "somewhere").body, "<code>602</code>"));
    EXPECT_EQ(ask(WeatherService::kGeocodingKey, nullptr).status, 400);
    EXPECT_EQ(ask("ZvGeoKey-guess", "海淀").status, 403);

    const auto asks = weather.asks();
    // The record holds exactly the four calls above, the refused one included.
    ASSERT_EQ(asks.size(), 4u);
    EXPECT_TRUE(asks[0].keyAccepted);
    EXPECT_FALSE(asks[3].keyAccepted);
    // No recorded query keeps a key entry, whether the key was accepted or not.
    for (const auto& recorded : asks) {
        for (const auto& [name, value] : recorded.query)
            EXPECT_NE(name, "key");
    }
}

} // namespace
