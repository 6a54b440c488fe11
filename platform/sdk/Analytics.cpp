/*
 * Implements the analytics client over one shared AnalyticsState: the start values, the online
 * parameters, the pending config and version fetches, and the update alert's delegate. Requests go
 * out only after a start while a network is present. A new check or refresh cancels the pending
 * one of its kind, and each reply handler clears its fetch first. The parameters load lazily from
 * a plist in the sandbox, are replaced wholesale by a valid reply, and are written back. Events
 * append one line each to a log in the same folder.
 */
#include "sdk/Analytics.h"

#include "device/Network.h"
#include "device/Settings.h"
#include "foundation/Bundle.h"
#include "foundation/Clock.h"
#include "foundation/DateFormatter.h"
#include "foundation/Log.h"
#include "foundation/NotificationCenter.h"
#include "foundation/PropertyList.h"
#include "foundation/Sandbox.h"
#include "foundation/SharedInstance.h"
#include "foundation/Text.h"
#include "sdk/JSONFetch.h"
#include "uikit/AlertView.h"
#include "uikit/Application.h"

#include <filesystem>
#include <fstream>

namespace sdk {

namespace {

// The alert's delegate: the other button opens the update address.
class UpdateOffer : public ns::Object, public ui::AlertViewDelegate {
public:
    explicit UpdateOffer(std::string address) : m_address(std::move(address)) {}
    void clickedButtonAtIndex(const ns::Ref<ui::AlertView>& alert, std::int64_t index) override
    {
        // Only the first other button opens the address. Cancel and any further buttons do
        // nothing.
        if (index != alert->cancelButtonIndex && index == alert->firstOtherButtonIndex())
            ui::Application::sharedApplication().openURL(m_address);
    }

private:
    std::string m_address;
};

// The client's state, a shared record: a reset for tests drops it, and the requests still pending with it.
struct AnalyticsState {
    AnalyticsState() = default;
    AnalyticsState(const AnalyticsState&) = delete;
    AnalyticsState& operator=(const AnalyticsState&) = delete;
    // Dropping the state cancels its pending fetches, so their replies never reach a fresh state
    // after a reset.
    ~AnalyticsState()
    {
        if (configFetch)
            configFetch->cancel();
        if (versionFetch)
            versionFetch->cancel();
    }

    std::optional<std::string> appKey;
    std::optional<Analytics::ReportPolicy> reportPolicy;
    std::optional<std::string> channelId;
    std::optional<ns::Dictionary> parameters; // read from the sandbox on first use
    ns::Ref<JSONFetch> configFetch;
    ns::Ref<JSONFetch> versionFetch;
    // Kept in the state so the alert's delegate lives on after versionArrived returns.
    ns::Ref<UpdateOffer> offer;
};

AnalyticsState& analyticsState()
{
    return ns::SharedInstance<AnalyticsState>::get();
}

std::string folder()
{
    return ns::Sandbox::libraryPath() + "/Analytics";
}

std::string parametersPath()
{
    return folder() + "/OnlineConfig.plist";
}

bool makeFolder()
{
    std::error_code error;
    std::filesystem::create_directories(folder(), error);
    return !error;
}

ns::Dictionary& parameters()
{
    AnalyticsState& s = analyticsState();
    // The dictionary is created before the file is read, so a missing or unreadable file leaves it
    // empty and is not read again.
    if (!s.parameters) {
        s.parameters.emplace();
        const ns::Value stored = ns::PropertyList::dictionaryWithContentsOfFile(parametersPath());
        if (stored.isDictionary()) {
            for (const auto& [key, value] : stored.asDictionary()) {
                // Only text values are kept, matching getConfigParams, which reads every value as
                // text.
                if (value.isText())
                    s.parameters->emplace(key, value);
            }
        }
    }
    return *s.parameters;
}

// Whether a request may go out now: started, and the phone has a network.
bool mayRequest()
{
    return analyticsState().appKey && device::Network::kind() != device::NetworkKind::None;
}

http::Headers requestHeaders()
{
    http::Headers headers;
    // Headers are built only after mayRequest has seen a key, so the empty fallback does not go
    // out.
    headers["Appkey"] = analyticsState().appKey.value_or("");
    return headers;
}

std::string oneLine(std::string_view text)
{
    std::string line(text);
    // For example, "a\tb\nc" becomes "a b c", so the tab separators and the line break stay
    // meaningful.
    for (char& c : line) {
        if (c == '\t' || c == '\n' || c == '\r')
            c = ' ';
    }
    return line;
}

void onlineConfigArrived(const std::optional<ns::Value>& reply)
{
    // Cleared first, so a later refresh does not try to cancel a fetch that has already answered.
    analyticsState().configFetch = nullptr;
    if (!reply || !reply->isDictionary())
        return;
    ns::Dictionary fresh;
    for (const auto& [key, value] : reply->asDictionary()) {
        // Text is kept as it is and numbers become their text, so a reply value of 3 reads back as
        // "3". Any other kind is dropped.
        if (value.isText())
            fresh.emplace(key, value);
        else if (value.isNumber())
            fresh.emplace(key, ns::Value(value.stringValue()));
    }
    // Keys missing from the reply disappear. Memory is updated even if writing the file then
    // fails.
    parameters() = fresh;
    if (!makeFolder() || !ns::PropertyList::writeFile(ns::Value(std::move(fresh)), parametersPath()))
        ns::log("analytics: the online parameters could not be kept in the sandbox");
    // Posted for every reply that is an object, even when saving failed.
    ns::NotificationCenter::defaultCenter().postNotificationName(Analytics::kOnlineConfigDidFinishNotification);
}

void versionArrived(const std::optional<ns::Value>& reply, const std::string& title, const std::string& cancelTitle,
    const std::string& otherTitle)
{
    analyticsState().versionFetch = nullptr;
    if (!reply || !reply->isDictionary())
        return;
    const ns::Value* version = reply->find("version");
    if (!version || !version->isText() || version->asText().empty())
        return;
    const std::string current = ns::Bundle::mainBundle().objectForInfoDictionaryKey("CFBundleVersion").stringValue();
    // The compare is numeric per component, so "1.10" is newer than "1.9". An equal version is not
    // newer.
    const bool newer = ns::compare(version->asText(), current, ns::NumericSearch) == ns::OrderedDescending;
    // The notification goes out for every reply with a version, whether or not an alert follows.
    ns::NotificationCenter::defaultCenter().postNotificationName(Analytics::kVersionCheckDidFinishNotification, {},
        ns::Value(ns::Dictionary {{"version", *version}, {"newer", ns::Value(newer)}}));
    if (!newer)
        return;
    std::string address;
    if (const ns::Value* offered = reply->find("address"); offered && offered->isText())
        address = offered->asText();
    // With no usable "address" in the reply, the update button opens the store page setting
    // instead.
    if (address.empty())
        address = device::Settings::shared().serviceAddress("StorePageAddress");
    analyticsState().offer = ns::alloc<UpdateOffer>(address);
    auto alert = ns::alloc<ui::AlertView>()->initWithTitle(title, version->asText(), analyticsState().offer, cancelTitle, {otherTitle});
    if (alert)
        alert->show();
}

void appendEvent(const std::string& eventId, const std::optional<std::string>& label)
{
    if (!Analytics::isStarted())
        return;
    // Built once and reused for every event, always in UTC.
    static const ns::DateFormatter formatter("yyyy-MM-dd'T'HH:mm:ss'Z'", ns::TimeZone::utc());
    std::string line = formatter.stringFromDate(ns::Clock::date()) + "\t" + oneLine(eventId);
    if (label)
        line += "\t" + oneLine(*label);
    line += "\n";
    std::ofstream log;
    // If the folder cannot be made, the stream stays unopened, the write below fails, and the
    // failure is logged.
    if (makeFolder())
        log.open(Analytics::eventLogPath(), std::ios::app | std::ios::binary);
    if (!(log << line))
        ns::log("analytics: an event could not be written to the log");
}

} // namespace

void Analytics::startWithAppkey(const std::string& appKey, ReportPolicy reportPolicy, const std::optional<std::string>& channelId)
{
    // An empty key leaves any earlier start as it was.
    if (appKey.empty()) {
        ns::log("analytics: refused to start without an application key");
        return;
    }
    AnalyticsState& state = analyticsState();
    // A later start replaces all three values. A channel left out becomes empty.
    state.appKey = appKey;
    state.reportPolicy = reportPolicy;
    state.channelId = channelId;
}

bool Analytics::isStarted()
{
    return analyticsState().appKey.has_value();
}

std::optional<Analytics::ReportPolicy> Analytics::reportPolicy()
{
    return analyticsState().reportPolicy;
}

std::optional<std::string> Analytics::channelId()
{
    return analyticsState().channelId;
}

void Analytics::checkUpdate(const std::string& title, const std::string& cancelTitle, const std::string& otherTitle)
{
    if (!mayRequest())
        return;
    // Only the newest check reports. The one it replaces is cancelled and never calls back.
    if (analyticsState().versionFetch)
        analyticsState().versionFetch->cancel();
    analyticsState().versionFetch = JSONFetch::start(device::Settings::shared().serviceAddress("VersionCheckAddress"),
        requestHeaders(), [title, cancelTitle, otherTitle](std::optional<ns::Value> reply) {
            versionArrived(reply, title, cancelTitle, otherTitle);
        });
}

void Analytics::updateOnlineConfig()
{
    if (!mayRequest())
        return;
    if (analyticsState().configFetch)
        analyticsState().configFetch->cancel();
    analyticsState().configFetch = JSONFetch::start(device::Settings::shared().serviceAddress("OnlineConfigAddress"),
        requestHeaders(), [](std::optional<ns::Value> reply) { onlineConfigArrived(reply); });
}

std::optional<std::string> Analytics::getConfigParams(const std::string& key)
{
    const ns::Dictionary& values = parameters();
    auto found = values.find(key);
    if (found == values.end())
        return std::nullopt;
    // Only text values are ever stored, by the loader and by onlineConfigArrived, so asText
    // applies to every value here.
    return found->second.asText();
}

bool Analytics::isConfigSwitchOn(const std::string& key)
{
    const auto value = getConfigParams(key);
    // For example, "Yes" is on, while "yes " with a space, "1" or "true" are off.
    return value && ns::caseInsensitiveCompare(*value, "yes") == ns::OrderedSame;
}

void Analytics::event(const std::string& eventId)
{
    appendEvent(eventId, std::nullopt);
}

void Analytics::event(const std::string& eventId, const std::string& label)
{
    appendEvent(eventId, label);
}

std::string Analytics::eventLogPath()
{
    return folder() + "/events.log";
}

} // namespace sdk
