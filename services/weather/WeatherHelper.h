#pragma once
// The weather lookup of the device's city: asks the weather-report service for the city id of a position,
// keeps the city's name and id in the settings store, fetches the city's forecast document from the
// weather-data service and announces the record read from it (kGetWeatherCompleteNotification).
//
// - City step (RequestCityIDByAxis): GET "/WeatherReport/QueryWeatherID.ashx" with the position text, the
//   city name and the address, each escaped as a query component. The reply is accepted as a city id only
//   when it is 1 to 9 ASCII digits (isCityID); then, when a city name waits, name and id go to the settings
//   store, which is saved, and 0.1 s later the forecast is asked for that id. Another reply ends the chain
//   with a log line and no notice.
// - Forecast step (RequestWeatherByCityID): GET "/WeatherCn/<id>.xml". A record sets isRequestComplete and is
//   announced. A reply without one is asked again for the same id 0.1 s later, up to kMaxRetries times
//   since the last success; after that the notice goes without an object at once, until a success starts
//   the count again.
// - Either step: a status other than 200 or a connection failure announces the notice without an object.
// Both requests ignore local caches and give up after 60 s. One request is in flight at a time: a new one
// cancels the previous connection and a pending retry.
//
// Settings: "WeatherServiceAddress" (the weather-report service) and "WeatherDataServiceAddress" (the
// weather-data service), as device::Settings::serviceAddress reads them.
//
// Threads: singleton() from any thread; everything else on the main thread, where the connections and the
// 0.1 s timers are scheduled.

#include "foundation/NoticeName.h"
#include "foundation/Object.h"
#include "foundation/ScopedTimer.h"
#include "foundation/Value.h"
#include "http/URLConnectionDelegate.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class WeatherInfo;

class WeatherHelper : public ns::Object, public http::URLConnectionDelegate {
public:
    // On the default centre, on the main thread: the WeatherInfo on success, no object on failure.
    static constexpr ns::NoticeName<WeatherInfo> kGetWeatherCompleteNotification { "Notification_GetWeatherComplete" };

    static constexpr const char* kWeatherReportServiceSetting = "WeatherServiceAddress";
    static constexpr const char* kWeatherDataServiceSetting = "WeatherDataServiceAddress";
    static constexpr std::size_t kMaxCityIDLength = 9;
    // Forecast requests after an unreadable reply, counted since the last success.
    static constexpr std::int32_t kMaxRetries = 4;
    static constexpr double kNextStepDelaySeconds = 0.1;
    static constexpr double kTimeoutSeconds = 60;

    static WeatherHelper& singleton();
    ns::Ref<WeatherHelper> init();

    // position: the position text (see GPSLocation::positionText); cityName waits to be stored with the id.
    void RequestCityIDByAxis(const std::string& position, const std::string& cityName, const std::string& cityFullName);
    void RequestWeatherByCityID(const std::string& cityID);

    // A forecast was read since the last forecast request began.
    bool isRequestComplete = false;

    // A city id of the weather services: 1 to kMaxCityIDLength ASCII digits.
    static bool isCityID(std::string_view text);

    void didReceiveResponse(const std::shared_ptr<http::URLConnection>& connection,
        const http::URLResponse& response) override;
    void didReceiveData(const std::shared_ptr<http::URLConnection>& connection, const ns::Data& data) override;
    void didFailWithError(const std::shared_ptr<http::URLConnection>& connection, const http::Error& error) override;
    void connectionDidFinishLoading(const std::shared_ptr<http::URLConnection>& connection) override;

private:
    // Cancels the connection in flight and a pending next step.
    void tearDown();
    void dropConnection();
    void send(const std::string& address);
    void finishCityStep(const std::string& reply);
    void finishForecastStep(const ns::Data& reply);
    // The next step after kNextStepDelaySeconds on the main loop.
    void scheduleForecast(const std::string& cityID);
    void announceFailure();

    bool isRequestCity = false;
    std::shared_ptr<http::URLConnection> connection;
    std::optional<ns::Data> weatherdata; // made when a 200 reply begins
    std::int32_t errorcount = 0;
    std::optional<std::string> currentCityName;
    std::string m_cityID; // the id of the forecast step, asked again on a retry
    ns::ScopedTimer m_nextStep;
};
