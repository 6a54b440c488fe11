/*
 * Runs the two HTTP steps as the delegate of at most one URLConnection. The request methods drop
 * any earlier connection, record in isRequestCity which step is running, and send. The callbacks
 * ignore any connection other than the current one, collect the body only after a 200 response,
 * and on finish hand the bytes to the city step or the forecast step. A successful city step
 * schedules the forecast request through a one-shot timer. A forecast reply with no record
 * schedules the same request again, up to kMaxRetries times. Failures reach listeners as the
 * completion notice with no object.
 */
#include "services/weather/WeatherHelper.h"

#include "core/ConfigCfgManager.h"
#include "device/Settings.h"
#include "foundation/Format.h"
#include "foundation/Log.h"
#include "foundation/NotificationCenter.h"
#include "foundation/SharedInstance.h"
#include "foundation/ThreadCheck.h"
#include "foundation/Timer.h"
#include "foundation/URLEscaping.h"
#include "http/Error.h"
#include "http/URLConnection.h"
#include "http/URLRequest.h"
#include "services/WeatherInfo.h"
#include "services/weather/WeatherParser.h"

#include <algorithm>
#include <utility>

namespace {

constexpr int kWeatherStatusOK = 200;

} // namespace

WeatherHelper& WeatherHelper::singleton()
{
    return ns::SharedInstance<WeatherHelper>::get(&WeatherHelper::tearDown);
}

ns::Ref<WeatherHelper> WeatherHelper::init()
{
    return self<WeatherHelper>();
}

bool WeatherHelper::isCityID(std::string_view text)
{
    // At most kMaxCityIDLength digits: "101010100" passes, while "", "1010101000" (10 digits) and
    // "10101 " (trailing space) fail.
    return !text.empty() && text.size() <= kMaxCityIDLength
        && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

void WeatherHelper::RequestCityIDByAxis(
    const std::string& position, const std::string& cityName, const std::string& cityFullName)
{
    ns::checkMainThread();
    // This is set before sending, so the finished reply is routed to finishCityStep.
    isRequestCity = true;
    // This also cancels a pending forecast timer, so a city request started while a retry waits
    // replaces that retry.
    dropConnection();
    // The name waits here until a reply proves an id; a later city request overwrites it unused.
    currentCityName = cityName;
    send(device::Settings::shared().serviceAddress(kWeatherReportServiceSetting)
        + "/WeatherReport/QueryWeatherID.ashx?cityaxis=" + ns::stringByAddingPercentEscapesForComponent(position)
        + "&cityname=" + ns::stringByAddingPercentEscapesForComponent(cityName)
        + "&cityfullname=" + ns::stringByAddingPercentEscapesForComponent(cityFullName));
}

void WeatherHelper::RequestWeatherByCityID(const std::string& cityID)
{
    ns::checkMainThread();
    isRequestCity = false;
    // Cleared here, so GPSLocation::startLocate runs again while this forecast is pending or after
    // it fails.
    isRequestComplete = false;
    dropConnection();
    // Kept for retries, which ask again for m_cityID rather than for the id in the timer that
    // started this request.
    m_cityID = cityID;
    send(device::Settings::shared().serviceAddress(kWeatherDataServiceSetting) + "/WeatherCn/"
        + ns::stringByAddingPercentEscapesForComponent(cityID) + ".xml");
}

void WeatherHelper::send(const std::string& address)
{
    const auto request = http::URLRequest::requestWithURL(
        address, http::URLRequestCachePolicy::ReloadIgnoringLocalCacheData, kTimeoutSeconds);
    connection = ns::alloc<http::URLConnection>()->initWithRequest(request, self<WeatherHelper>(), true);
    // A connection that could not be made is announced as a failure right away.
    if (!connection)
        announceFailure();
}

void WeatherHelper::dropConnection()
{
    // The next-step timer and any partial body are discarded together with the connection, so
    // nothing of the dropped request survives.
    m_nextStep.reset();
    weatherdata.reset();
    if (connection) {
        connection->cancel();
        connection.reset();
    }
}

void WeatherHelper::tearDown()
{
    dropConnection();
}

void WeatherHelper::didReceiveResponse(const std::shared_ptr<http::URLConnection>& from, const http::URLResponse& response)
{
    // Callbacks from a dropped connection are ignored by comparing them with the current one.
    if (from != connection)
        return;
    // Any other status, for example 404, cancels the connection and announces failure. weatherdata
    // stays unset, so later data is discarded.
    if (response.statusCode != kWeatherStatusOK) {
        dropConnection();
        announceFailure();
        return;
    }
    // emplace replaces any earlier buffer, so a second response on the same connection starts the
    // body again.
    weatherdata.emplace();
}

void WeatherHelper::didReceiveData(const std::shared_ptr<http::URLConnection>& from, const ns::Data& data)
{
    // Bytes that arrive before a 200 response, or that come from another connection, are dropped.
    if (from == connection && weatherdata)
        weatherdata->insert(weatherdata->end(), data.begin(), data.end());
}

void WeatherHelper::didFailWithError(const std::shared_ptr<http::URLConnection>& from, const http::Error& error)
{
    if (from != connection)
        return;
    connection.reset();
    weatherdata.reset();
    ns::log(ns::format("Weather:%@", http::describe(error)));
    announceFailure();
}

void WeatherHelper::connectionDidFinishLoading(const std::shared_ptr<http::URLConnection>& from)
{
    if (from != connection)
        return;
    connection.reset();
    // Without a buffer, no 200 response began, and the chain ends here without a notice.
    if (!weatherdata)
        return;
    // The buffer is moved out and reset before the step runs, so the next request starts with no
    // buffer.
    const ns::Data reply = std::move(*weatherdata);
    weatherdata.reset();
    if (isRequestCity)
        finishCityStep(std::string(reply.begin(), reply.end()));
    else
        finishForecastStep(reply);
}

void WeatherHelper::finishCityStep(const std::string& reply)
{
    // The whole reply must be digits, so "101010100\n" with a trailing newline is rejected.
    if (!isCityID(reply)) {
        ns::log(ns::format("Weather: the weather-report service answered no city id (%ld bytes)",
            static_cast<long>(reply.size())));
        return;
    }
    // Only the first good reply after a city request stores the name: exchange empties
    // currentCityName, so a repeat does not store it again.
    if (currentCityName) {
        auto& settings = ConfigCfgManager::singleton();
        settings.currentCityName = std::exchange(currentCityName, std::nullopt);
        settings.currentCity = reply;
        (void)settings.save();
    }
    scheduleForecast(reply);
}

void WeatherHelper::finishForecastStep(const ns::Data& reply)
{
    // A reply whose parse yields no record counts as unreadable; an empty reply does too, since
    // the parser reads nothing from no bytes.
    if (auto record = ns::alloc<WeatherParser>()->initWithData(reply)->getWeatherInfo()) {
        isRequestComplete = true;
        // The retry count restarts only here, on success.
        errorcount = 0;
        ns::postNotice(kGetWeatherCompleteNotification, record);
        return;
    }
    // With kMaxRetries 4, the counts 0 to 3 each schedule a retry. The fifth unreadable reply in a
    // row, with the count at 4, announces failure, and the count stays at 4.
    if (errorcount < kMaxRetries) {
        ++errorcount;
        scheduleForecast(m_cityID);
        return;
    }
    announceFailure();
}

void WeatherHelper::scheduleForecast(const std::string& cityID)
{
    // The timer holds a weak reference and its own copy of the id; resetting replaces any pending
    // step.
    m_nextStep.reset(ns::Timer::scheduledTimer(kNextStepDelaySeconds, ns::Timer::Repeats::No,
        [weak = ns::Weak<WeatherHelper>(self<WeatherHelper>()), cityID](ns::Timer&) {
            if (auto helper = weak.lock())
                helper->RequestWeatherByCityID(cityID);
        }));
}

void WeatherHelper::announceFailure()
{
    // Posted with no object, which is how listeners tell a failure from a record.
    ns::NotificationCenter::defaultCenter().postNotificationName(kGetWeatherCompleteNotification);
}
