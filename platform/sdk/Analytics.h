#pragma once
// The analytics client: the application key it was started with, the online configuration parameters,
// the version check and the event log.
//
// - startWithAppkey: keeps the key (sent with every request of the client as the header "Appkey"; never
//   logged or stored), the report policy and the channel. Nothing is requested and no event logged before a
//   start.
// - updateOnlineConfig: GET of the setting "OnlineConfigAddress" (a JSON object of key -> text). A reply
//   that is such an object replaces the parameters, in memory and in the sandbox
//   (Library/Analytics/OnlineConfig.plist), and posts kOnlineConfigDidFinishNotification; any failure
//   keeps the parameters as they were, silently. The parameters kept by an earlier process are read on
//   first use, so a later start has them before its own refresh arrives.
// - checkUpdate: GET of the setting "VersionCheckAddress", a JSON object whose "version" is the newest
//   version's text. When it is newer than the bundle's "CFBundleVersion" (numeric compare, component by
//   component), an alert with the given title, cancel and other button shows; the other button opens the
//   update address (the reply's "address" when it has one, else the service address "StorePageAddress") through
//   ui::Application::openURL. Every answered check posts kVersionCheckDidFinishNotification with the user
//   info {"version": the newest version's text, "newer": whether it was offered}.
// - event: one line per event appended to Library/Analytics/events.log: the clock date (ISO 8601 UTC),
//   a tab, the event id, and a tab and the label when there is one; tabs and line breaks inside the id or
//   label become spaces, so that one event is one line.
//
// Requests run asynchronously on the main loop and are not made while the simulated phone has no network.
// A reset for tests forgets the key, the parameters in memory and the pending requests (the sandbox stays).
// Main thread only.

#include "foundation/Value.h"

#include <optional>
#include <string>

namespace sdk {

class Analytics {
public:
    static constexpr const char* kOnlineConfigDidFinishNotification = "sdk.AnalyticsOnlineConfigDidFinish";
    static constexpr const char* kVersionCheckDidFinishNotification = "sdk.AnalyticsVersionCheckDidFinish";

    // The report policy the client sends events by; events are kept in the sandbox log whatever it is.
    enum class ReportPolicy : int { RealTime = 0, BatchAtLaunch = 1 };

    static void startWithAppkey(const std::string& appKey, ReportPolicy reportPolicy = ReportPolicy::RealTime,
        const std::optional<std::string>& channelId = std::nullopt);
    static bool isStarted();
    // What the client was started with: nothing before a start.
    static std::optional<ReportPolicy> reportPolicy();
    static std::optional<std::string> channelId();
    static void checkUpdate(const std::string& title, const std::string& cancelTitle, const std::string& otherTitle);
    static void updateOnlineConfig();
    // The parameter's text; nothing when absent.
    static std::optional<std::string> getConfigParams(const std::string& key);
    // Whether the parameter is a switch that is on: present and "yes" in any letter case ("yes", "YES",
    // "Yes"); absent, empty or any other text is off.
    static bool isConfigSwitchOn(const std::string& key);
    static void event(const std::string& eventId);
    static void event(const std::string& eventId, const std::string& label);

    // The events log's path in the current sandbox.
    static std::string eventLogPath();
};

} // namespace sdk
