#pragma once
// The application delegate: the start-up in its fixed order once launching has finished (analytics and
// online configuration, the navigator and its window, the seeded user defaults, the settings store, the
// download database installed and opened, the response-cache purge 30 s later, the bar look, the route table,
// the tab-bar shell, the 3-day reminder), the URLs the app is opened with, local notifications and the
// become-active event. Its window is the navigator's. Main thread.

#include "foundation/Object.h"
#include "uikit/ApplicationDelegate.h"
#include "uikit/Color.h"

namespace ui {
class Image;
}
class AppServices;

class AppDelegate : public ns::Object, public ui::ApplicationDelegate {
public:
    // The marker of the app's reminder in its user info: this key with itself as value.
    static constexpr const char* kReminderMarker = "Zelvaron";
    static constexpr double kReminderDelaySeconds = 259200; // 3 days
    static constexpr const char* kReminderText = "星澜视界新增了最新电影，更新了最新电视剧剧集，还有丰富的综艺、动漫！快来看看～";
    static constexpr const char* kReminderAction = "星澜视界";
    static constexpr const char* kReminderSound = "notification.caf";
    static constexpr double kCacheClearingDelaySeconds = 30.0;

    AppDelegate();

    // The steps' carrier (tests hand in one that records them).
    void setServices(const ns::Ref<AppServices>& services) { m_services = services; }
    const ns::Ref<AppServices>& services() const { return m_services; }

    bool didFinishLaunchingWithOptions(ui::Application& application, const ns::Dictionary& options) override;
    void didFinishLaunching(ui::Application& application) override { applicationDidFinishLaunching(application); }
    virtual void applicationDidFinishLaunching(ui::Application& application);
    // A new image of one point filled with the colour.
    static ns::Ref<ui::Image> createImageWithColor(const ui::Color& color);
    // Moves the app's reminder 3 days ahead: the earlier ones (by their marker) are cancelled, one is scheduled.
    virtual void cycleNotifyLocal();
    // Writes the five seeded user defaults that are absent.
    virtual void initUserDefaults();

    ns::Ref<ui::Window> window() override;
    // The route entry: opens the URL's text as a route, unless its screen would have nothing to show
    // (RouteTable::missingArgument), which the log says; always YES.
    bool handleOpenURL(ui::Application& application, const std::string& url) override;
    // The entry the platform prefers: the sharing client's answer.
    bool openURL(ui::Application& application, const std::string& url, const std::optional<std::string>& sourceApplication,
        const ns::Value& annotation) override;
    void didReceiveLocalNotification(ui::Application& application, const ns::Ref<ui::LocalNotification>& notification) override;
    void didBecomeActive(ui::Application& application) override;

private:
    ns::Ref<AppServices> m_services;
};
