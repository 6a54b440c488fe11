// The weather lookup over the local services on loopback: from the phone's position to the announced
// forecast, the settings it stores, the escaped queries, each failure's notice (or its silence), the retries
// of an unreadable forecast on the manual clock, the alert when location services are off, and the
// synchronous geocoding query from another thread.

#include "services/WeatherInfo.h"
#include "services/weather/CityXmlPraser.h"
#include "services/weather/GPSLocation.h"
#include "services/weather/WeatherHelper.h"

#include "core/ConfigCfgManager.h"
#include "device/Settings.h"
#include "foundation/Log.h"
#include "foundation/NoticeName.h"
#include "foundation/NotificationCenter.h"
#include "foundation/PropertyList.h"
#include "foundation/RunLoop.h"
#include "foundation/SharedInstance.h"
#include "localservices/LocalServices.h"
#include "localservices/WeatherService.h"
#include "support/MainLoopFixture.h"
#include "uikit/AlertView.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace {

using localservices::WeatherService;

class WeatherChainTest : public testing_support::MainLoopFixture {
protected:
    WeatherChainTest()
    {
        // Starts the local services and points the ServicesBase setting at their address before
        // the config manager starts, so the chain's requests go to the loopback services.
        EXPECT_TRUE(m_services.start(0));
        device::Settings::shared().setValue("ServicesBase", m_services.baseAddress());
        ConfigCfgManager::singleton().start();
        // Every weather-complete notice is stored as text, either "no object" or the record's
        // fields joined by '|'. Tests can then compare the whole sequence of notices, including
        // their count.
        m_observation = ns::NotificationCenter::defaultCenter().addObserverForName(
            WeatherHelper::kGetWeatherCompleteNotification, {}, [this](const ns::Notification& notification) {
                notices.push_back(notification.object().isNull()
                        ? "no object"
                        : describe(ns::noticeObject(WeatherHelper::kGetWeatherCompleteNotification, notification)));
            });
    }
    ~WeatherChainTest() override
    {
        // The observation's lambda captures this, so it is dropped first; no notice can then reach
        // the fixture while it is being torn down.
        m_observation = {};
        // The connections end before their server does.
        ns::resetSharedInstancesForTesting();
        m_services.stop();
    }

    static std::string describe(const ns::Ref<WeatherInfo>& info)
    {
        // Uses the same field order as the readers' test, so a forecast reads as
        // week|low|high|description|icon.
        return info ? info->weekData + "|" + info->lowTemperature + "|" + info->highTemperature + "|"
                + info->weatherDescription + "|" + info->weatherImage
                    : "not a record";
    }

    WeatherService& weather() { return m_services.weather(); }
    // The decoded parameters of a request, by name.
    static std::map<std::string, std::string> parameters(const WeatherService::Ask& ask)
    {
        // The query pairs go into a map, which loses their order. If a name repeats, the map keeps
        // only its first value, because the range constructor skips duplicate keys.
        return { ask.query.begin(), ask.query.end() };
    }
    std::size_t asked(const std::string& path)
    {
        std::size_t count = 0;
        for (const auto& ask : weather().asks())
            count += ask.path == path;
        return count;
    }
    // In the tests that call it, every ask that is not a city-id lookup is a forecast request.
    std::size_t forecastsAsked() { return weather().asks().size() - asked(WeatherService::kCityIDPath); }

    // Runs the main loop, letting the clock move on in steps of the chain's shortest delay, until the
    // condition holds (the requests themselves run on real time).
    bool runChainUntil(const std::function<bool()>& condition, const std::string& what)
    {
        // Each step checks the condition, then moves the manual clock by one chain delay and
        // checks again. Delayed steps therefore fire without waiting in real time.
        return spinUntil(
            [&] {
                if (condition())
                    return true;
                advance(WeatherHelper::kNextStepDelaySeconds);
                return condition();
            },
            what);
    }

    localservices::LocalServices m_services { localservices::LocalServices::Options {} };
    ns::NotificationCenter::Observation m_observation;
    std::vector<std::string> notices;
};

TEST_F(WeatherChainTest, ThePhonesPositionEndsInTheAnnouncedForecastOfItsCity)
{
    // startLocate begins the whole chain: the position, then geocoding, then the city-id lookup,
    // then the forecast for the returned id.
    GPSLocation::singleton().startLocate();
    ASSERT_TRUE(runChainUntil([&] { return !notices.empty(); }, "the weather notice"));
    EXPECT_EQ(notices, std::vector<std::string> { "周一|-3|6|晴|sunny" });
    EXPECT_TRUE(WeatherHelper::singleton().isRequestComplete);

    // The lookup carried the position and both names, each arriving whole.
    const auto asks = weather().asks();
    ASSERT_EQ(asks.size(), 2u);
    EXPECT_EQ(asks[0].path, WeatherService::kCityIDPath);
    EXPECT_EQ(parameters(asks[0]),
        (std::map<std::string, std::string> { { "cityaxis", "3990469.000000,11640717.000000" },
            { "cityname", "北京市" }, { "cityfullname", "北京市,北京市,中国" } }));
    EXPECT_EQ(asks[1].path, "/WeatherCn/101010100.xml");

    EXPECT_EQ(GPSLocation::singleton().city, "北京市");
    EXPECT_EQ(GPSLocation::singleton().address, "北京市,北京市,中国");
    auto& settings = ConfigCfgManager::singleton();
    EXPECT_EQ(settings.currentCity, "101010100");
    EXPECT_EQ(settings.currentCityName, "北京市");
    // The city id and the city name are checked both in memory and in the settings file as
    // written, which is read back as a property list.
    const ns::Value saved = ns::PropertyList::dictionaryWithContentsOfFile(settings.filePath);
    EXPECT_EQ(saved[ConfigCfgManager::kKeyCity].stringValue(), "101010100");
    EXPECT_EQ(saved[ConfigCfgManager::kKeyCityName].stringValue(), "北京市");

    // A forecast was read: a new start does nothing.
    GPSLocation::singleton().startLocate();
    // The clock is moved on and pending work is run, so any delayed step would have fired before
    // the asks are counted again.
    advance(2);
    ns::RunLoop::main()->runPending();
    EXPECT_EQ(weather().asks().size(), 2u);
}

TEST_F(WeatherChainTest, NamesThatLookLikeQuerySyntaxStayInTheirOwnParameters)
{
    // The names carry &, =, /, ?, # and %. Each must be escaped so that the service decodes them
    // as given, and "A&cityname=B" stays one cityname value instead of starting a second one.
    WeatherHelper::singleton().RequestCityIDByAxis("3120000.000000,12140000.000000", "A&cityname=B", "x=1,y/2?#%");
    ASSERT_TRUE(runChainUntil([&] { return !notices.empty(); }, "the weather notice"));
    const auto asks = weather().asks();
    ASSERT_FALSE(asks.empty());
    EXPECT_EQ(parameters(asks[0]),
        (std::map<std::string, std::string> { { "cityaxis", "3120000.000000,12140000.000000" },
            { "cityname", "A&cityname=B" }, { "cityfullname", "x=1,y/2?#%" } }));
    // The forecast path follows whatever id the lookup answered, here 101020100 for this position.
    EXPECT_EQ(asks.back().path, "/WeatherCn/101020100.xml");
    EXPECT_EQ(ConfigCfgManager::singleton().currentCityName, "A&cityname=B");
}

TEST_F(WeatherChainTest, AnAnswerOtherThan200AnnouncesNoObject)
{
    // When the city step fails, the notice carries no object and no forecast is asked.
    weather().setCityIDAnswer(WeatherService::CityIDAnswer::ServerError);
    GPSLocation::singleton().startLocate();
    ASSERT_TRUE(runChainUntil([&] { return !notices.empty(); }, "the failure notice of the city step"));
    EXPECT_EQ(notices, std::vector<std::string> { "no object" });
    EXPECT_EQ(forecastsAsked(), 0u);

    notices.clear();
    weather().setForecastAnswer(WeatherService::ForecastAnswer::ServerError);
    // Asks for the forecast directly, without locating. After its failure isRequestComplete stays
    // false.
    WeatherHelper::singleton().RequestWeatherByCityID("101010100");
    ASSERT_TRUE(spinUntil([&] { return !notices.empty(); }, "the failure notice of the forecast step"));
    EXPECT_EQ(notices, std::vector<std::string> { "no object" });
    EXPECT_FALSE(WeatherHelper::singleton().isRequestComplete);
}

TEST_F(WeatherChainTest, AnUnreachableServiceAnnouncesNoObjectAndLogsTheErrorAfterItsPrefix)
{
    ns::LogCapture log;
    // The forecast service setting is pointed at an unreachable address.
    device::Settings::shared().setValue(WeatherHelper::kWeatherDataServiceSetting, ns::Value("http://127.0.0.1:1"));
    WeatherHelper::singleton().RequestWeatherByCityID("101010100");
    ASSERT_TRUE(spinUntil([&] { return !notices.empty(); }, "the failure notice"));
    EXPECT_EQ(notices, std::vector<std::string> { "no object" });
    // "Weather:" and the error's description, one text: its kind, then what the connection said.
    std::vector<std::string> lines;
    for (const auto& line : log.lines()) {
        if (line.starts_with("Weather:"))
            lines.push_back(line);
    }
    // Exactly one log line starts with "Weather:". Its text is the prefix directly followed by the
    // error's description.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0].starts_with("Weather:connection failure: ")) << lines[0];
}

TEST_F(WeatherChainTest, AReplyThatIsNoCityIDEndsTheChainSilently)
{
    // A ten-digit reply and an empty body both fail the city-id rule.
    for (const auto answer : { WeatherService::CityIDAnswer::TenDigits, WeatherService::CityIDAnswer::EmptyBody }) {
        ns::LogCapture log;
        weather().setCityIDAnswer(answer);
        // Asks pile up across the loop's passes, so the lookup count is taken before each pass.
        const std::size_t lookups = asked(WeatherService::kCityIDPath);
        WeatherHelper::singleton().RequestCityIDByAxis("3990469.000000,11640717.000000", "北京市", "北京市,北京市,中国");
        // The wait is for the log text, because this ending sends no notice at all.
        ASSERT_TRUE(spinUntil([&] { return log.contains("answered no city id"); }, "the end of the city step"));
        // One more second plus the pending work gives any delayed forecast step its chance before
        // the checks that none was asked.
        advance(1);
        ns::RunLoop::main()->runPending();
        EXPECT_EQ(asked(WeatherService::kCityIDPath), lookups + 1);
        EXPECT_EQ(forecastsAsked(), 0u);
        EXPECT_EQ(notices, std::vector<std::string> {});
        EXPECT_EQ(ConfigCfgManager::singleton().currentCity, ConfigCfgManager::kDefaultCity);
    }
}

TEST_F(WeatherChainTest, AnUnreadableForecastIsAskedFourMoreTimesThenAnnouncedWithoutObject)
{
    weather().setForecastAnswer(WeatherService::ForecastAnswer::WithoutConditions);
    // The stored city is another one: the retries still ask for the id that was asked for.
    ConfigCfgManager::singleton().currentCity = "101280101";
    auto& helper = WeatherHelper::singleton();
    auto& loop = *ns::RunLoop::main();
    // No timers exist before the request, so a count of 1 later means the retry timer.
    ASSERT_EQ(loop.timerCount(), 0u);
    helper.RequestWeatherByCityID("101010100");
    // Each pass checks that a retry waits its full delay: at 90 percent no new ask has gone out,
    // and just past the delay the next one does. With the first ask and four retries that makes 5
    // asks.
    for (std::size_t retry = 1; retry <= 4; ++retry) {
        // The reply was read and the retry waits for its 0.1 s.
        ASSERT_TRUE(spinUntil([&] { return loop.timerCount() == 1; }, "retry " + std::to_string(retry)));
        advance(WeatherHelper::kNextStepDelaySeconds * 0.9);
        loop.runPending();
        EXPECT_EQ(forecastsAsked(), retry);
        advance(WeatherHelper::kNextStepDelaySeconds * 0.1 + 1e-6);
        ASSERT_TRUE(spinUntil([&] { return forecastsAsked() == retry + 1; }, "request " + std::to_string(retry + 1)));
    }
    ASSERT_TRUE(spinUntil([&] { return !notices.empty(); }, "the notice after the last retry"));
    EXPECT_EQ(notices, std::vector<std::string> { "no object" });
    // After the last retry no timer is left.
    EXPECT_EQ(loop.timerCount(), 0u);
    // Every ask names 101010100, although the stored city is a different one.
    for (const auto& ask : weather().asks())
        EXPECT_EQ(ask.path, "/WeatherCn/101010100.xml");

    // Until a success, an unreadable forecast is announced at once.
    notices.clear();
    // The retries are spent, so this request is announced at once: 5 + 1 = 6 asks.
    helper.RequestWeatherByCityID("101010100");
    ASSERT_TRUE(spinUntil([&] { return !notices.empty(); }, "the notice of the next request"));
    EXPECT_EQ(notices, std::vector<std::string> { "no object" });
    EXPECT_EQ(forecastsAsked(), 6u);

    // A success starts the count again.
    notices.clear();
    weather().setForecastAnswer(WeatherService::ForecastAnswer::Forecast);
    helper.RequestWeatherByCityID("101010100");
    ASSERT_TRUE(spinUntil([&] { return !notices.empty(); }, "the forecast"));
    // After a success, an empty body schedules a retry timer again, and only the success's notice
    // has been recorded.
    weather().setForecastAnswer(WeatherService::ForecastAnswer::EmptyBody);
    helper.RequestWeatherByCityID("101010100");
    ASSERT_TRUE(spinUntil([&] { return loop.timerCount() == 1; }, "a retry after the success"));
    EXPECT_EQ(notices.size(), 1u);
}

TEST_F(WeatherChainTest, WithLocationServicesOffAnAlertSaysSoAndNothingIsAsked)
{
    device::Settings::shared().setValue("LocationServicesEnabled", ns::Value(false));
    GPSLocation::singleton().startLocate();
    // The alert is checked straight after startLocate, without spinning the loop.
    const auto alerts = ui::AlertView::shownAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0]->title, "");
    EXPECT_EQ(alerts[0]->message, "您禁用了定位服务，请在设置中开启，不然您将无法获得天气信息");
    EXPECT_EQ(alerts[0]->buttonTitles(), std::vector<std::string> { "关闭" });
    // Two seconds and the pending work pass, and still nothing has been asked and no notice has
    // been sent.
    advance(2);
    ns::RunLoop::main()->runPending();
    EXPECT_TRUE(weather().asks().empty());
    EXPECT_TRUE(notices.empty());
}

TEST_F(WeatherChainTest, APositionWithNoPlaceLooksUpNoCity)
{
    ns::LogCapture log;
    auto& location = GPSLocation::singleton();
    // The city and address are filled in beforehand, so the test can show that a geocoding answer
    // with no place clears them.
    location.city = "上海市";
    location.address = "上海市,上海市,中国";
    // An empty placemark locality makes the geocoding end with a count of 0, as the awaited log
    // line shows.
    device::Settings::shared().setValue("DevicePlacemarkLocality", ns::Value(""));
    location.startLocate();
    ASSERT_TRUE(spinUntil([&] { return log.contains("placemarks count 0"); }, "the geocoding's end"));
    advance(2);
    ns::RunLoop::main()->runPending();
    EXPECT_EQ(location.city, "");
    EXPECT_EQ(location.address, "");
    EXPECT_TRUE(weather().asks().empty());
    // No lookup ran, so the stored city name is still the default.
    EXPECT_EQ(ConfigCfgManager::singleton().currentCityName, ConfigCfgManager::kDefaultCityName);
}

// The synchronous query, from a thread of its own as its callers must.
std::vector<CityXmlPraser::City> geocodeOffTheMainThread(const std::string& query)
{
    std::vector<CityXmlPraser::City> cities;
    std::thread caller([&] { cities = ns::alloc<CityXmlPraser>()->init()->getCityInfoFormWeb(query); });
    // The thread is joined before cities is returned, so its write is finished before the read.
    caller.join();
    return cities;
}

TEST_F(WeatherChainTest, TheGeocodingQueryAnswersThePlaceItNames)
{
    ns::LogCapture log;
    // The q value keeps its spaces, the & and the "key=" text, and it is not taken as the service
    // key. The answer is the place's name and its comma-joined full name.
    EXPECT_EQ(geocodeOffTheMainThread("北京市 海淀 & key=other"),
        (std::vector<CityXmlPraser::City> { { "海淀区", "海淀区,北京市,中国" } }));
    EXPECT_EQ(geocodeOffTheMainThread("天河"),
        (std::vector<CityXmlPraser::City> { { "天河区", "天河区,广州市,广东省,中国" } }));
    // A place that is not found gives an empty list.
    EXPECT_EQ(geocodeOffTheMainThread("nowhere"), std::vector<CityXmlPraser::City> {});
    const auto asks = weather().asks();
    ASSERT_EQ(asks.size(), 3u);
    EXPECT_EQ(asks[0].path, WeatherService::kGeocodingPath);
    // The configured key is accepted.
    EXPECT_TRUE(asks[0].keyAccepted);
    EXPECT_EQ(parameters(asks[0]),
        (std::map<std::string, std::string> {
            { "q", "北京市 海淀 & key=other" }, { "sensor", "false" }, { "output", "xml" }, { "oe", "utf8" } }));
}

TEST_F(WeatherChainTest, ARefusedKeyOrAnUnreachableServiceAnswersNothingAndNeverLogsTheKey)
{
    ns::LogCapture log;
    auto& settings = device::Settings::shared();
    // A wrong key is refused: the answer is empty, and the 403 status shows up in the log.
    settings.setValue(CityXmlPraser::kGeocodingKeySetting, ns::Value("ZvGeoKeyWrong-0123456789"));
    EXPECT_EQ(geocodeOffTheMainThread("海淀"), std::vector<CityXmlPraser::City> {});
    ASSERT_EQ(weather().asks().size(), 1u);
    EXPECT_FALSE(weather().asks()[0].keyAccepted);
    EXPECT_TRUE(log.contains("403"));

    // An unreachable geocoding service also answers an empty list.
    settings.setValue(CityXmlPraser::kGeocodingServiceSetting, ns::Value("http://127.0.0.1:1"));
    EXPECT_EQ(geocodeOffTheMainThread("海淀"), std::vector<CityXmlPraser::City> {});
    // Neither the wrong key nor the service's own key appears in any line logged during either
    // failure.
    for (const auto& line : log.lines()) {
        EXPECT_EQ(line.find("ZvGeoKey"), std::string::npos) << line;
        EXPECT_EQ(line.find(WeatherService::kGeocodingKey), std::string::npos) << line;
    }
}

} // namespace
