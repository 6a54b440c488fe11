#pragma once
// What the application tells its delegate, on the main thread. Every operation is optional (the defaults
// do nothing, or answer as the platform does for a delegate without it):
// - didFinishLaunchingWithOptions: the default runs didFinishLaunching and answers true, so a delegate
//   that has only the plain entry gets it, and one that has the option-taking entry gets only that one;
// - openURL (the four-argument URL entry): the default hands the URL to handleOpenURL (the two-argument
//   entry), so a delegate that has both gets only the four-argument one, as on the platform.

#include "foundation/Object.h"
#include "foundation/Value.h"

#include <optional>
#include <string>

namespace ui {

class Application;
class LocalNotification;
class Window;

class ApplicationDelegate {
public:
    virtual ~ApplicationDelegate() = default;

    virtual void didFinishLaunching(Application& application) { (void)application; }
    // The options: a dictionary with, when the application was started for them,
    // Application::kLaunchOptionsLocalNotificationKey (the notification as an object) and
    // Application::kLaunchOptionsURLKey (the URL's text). Answer false to refuse a URL in the options.
    virtual bool didFinishLaunchingWithOptions(Application& application, const ns::Dictionary& options)
    {
        (void)options;
        didFinishLaunching(application);
        return true;
    }
    virtual bool handleOpenURL(Application& application, const std::string& url)
    {
        (void)application;
        (void)url;
        return false;
    }
    virtual bool openURL(Application& application, const std::string& url,
        const std::optional<std::string>& sourceApplication, const ns::Value& annotation)
    {
        (void)sourceApplication;
        (void)annotation;
        return handleOpenURL(application, url);
    }
    virtual void didReceiveLocalNotification(Application& application, const ns::Ref<LocalNotification>& notification)
    {
        (void)application;
        (void)notification;
    }
    virtual void willResignActive(Application& application) { (void)application; }
    virtual void didBecomeActive(Application& application) { (void)application; }
    virtual void didEnterBackground(Application& application) { (void)application; }
    virtual void willEnterForeground(Application& application) { (void)application; }
    virtual void willTerminate(Application& application) { (void)application; }
    virtual void didReceiveMemoryWarning(Application& application) { (void)application; }
    // The delegate's window (the console shows it when no key window was made); none by default.
    virtual ns::Ref<Window> window() { return nullptr; }
};

} // namespace ui
