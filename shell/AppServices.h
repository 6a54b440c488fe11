#pragma once
// What the start-up asks of the rest of the app and of the platform, one step per operation, in the words of
// the start-up itself. The app delegate decides the order; this class carries each step out. Tests hand the
// delegate a subclass that records the steps. Main thread.

#include "foundation/Object.h"
#include "foundation/Value.h"

#include <string>

namespace ui {
class LocalNotification;
}

class AppServices : public ns::Object {
public:
    // Process entry.
    virtual void createPathHelper();
    virtual void registerNetworkChecker();
    virtual void startNetManager();
    virtual int runApplicationMain(int argc, char** argv);

    // Launch, before and after the shell is set up.
    virtual void handleLaunchNotification(const ns::Ref<ui::LocalNotification>& notification);
    virtual void startAnalytics();
    virtual void checkForNewVersion();
    virtual void refreshOnlineConfig();
    virtual void configureSharing();

    // The shell.
    virtual void configureNavigator();
    virtual void startSettingsStore();
    virtual void createAppFilePathHelper();
    // Copies the bundle's seed database to the path when no file is there; the outcome is not looked at.
    virtual void installSeedDatabase(const std::string& path);
    virtual void openDatabase(const std::string& path);
    // The download engine's start-up load from the download database, then its registration with the
    // scheduler, which ticks it from then on.
    virtual void loadDownloads();
    virtual void registerDownloadEngine();
    virtual void scheduleCacheClearing(double seconds);
    virtual void setBarAppearance();
    virtual void registerRoutes();
    // Restores the navigator's screens; opens the tab bar when none was restored.
    virtual void restoreOrOpenTabBar();

    // Where the download database lives: Documents/"ZelvanoDB.data".
    virtual std::string databasePath();
};
