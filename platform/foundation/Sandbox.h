#pragma once
// The application's container folder and its standard sub-folders. The container root is a setting:
// setHomeDirectory(), else the environment variable ZELVANO_HOME, else a folder under the user's home.
// The default root's path contains "Application", as the platform's containers do. Any thread.

#include <string>

namespace ns {

class Sandbox {
public:
    static std::string homeDirectory();
    // Switches the container (tests use a fresh one each) and makes its standard folders.
    static void setHomeDirectory(const std::string& path);
    // Forgets the container, so that the next use finds the default again.
    static void resetForTesting();

    static std::string documentsPath();    // <home>/Documents
    static std::string libraryPath();      // <home>/Library
    static std::string cachesPath();       // <home>/Library/Caches
    static std::string preferencesPath();  // <home>/Library/Preferences
    static std::string temporaryPath();    // <home>/tmp
};

} // namespace ns
