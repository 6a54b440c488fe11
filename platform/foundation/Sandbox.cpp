/*
 * Keeps one process-wide container root behind a mutex, chosen on first use from an environment
 * variable or the user's home (or /tmp), and creates its standard sub-folders whenever a root is
 * chosen or set; every path accessor goes through homeDirectory().
 */
#include "foundation/Sandbox.h"

#include <cstdlib>
#include <filesystem>
#include <mutex>

namespace ns {

namespace {

std::mutex g_lock;
std::string g_home; // guarded by g_lock; empty until first asked or set

std::string defaultHome()
{
    // A variable that is set but empty counts as unset.
    if (const char* configured = std::getenv("ZELVANO_HOME"); configured && *configured)
        return configured;
    const char* user = std::getenv("HOME");
    return std::string(user && *user ? user : "/tmp") + "/.zelvano/Applications/Zelvano";
}

void makeStandardFolders(const std::string& home)
{
    // Creation errors are discarded, so an unwritable root still becomes the home.
    std::error_code ignored;
    for (const char* sub : { "/Documents", "/Library/Caches", "/Library/Preferences", "/tmp" })
        std::filesystem::create_directories(home + sub, ignored);
}

} // namespace

std::string Sandbox::homeDirectory()
{
    std::lock_guard guard(g_lock);
    if (g_home.empty()) {
        g_home = defaultHome();
        makeStandardFolders(g_home);
    }
    return g_home;
}

void Sandbox::setHomeDirectory(const std::string& path)
{
    std::lock_guard guard(g_lock);
    g_home = path;
    // Trailing slashes are trimmed so joined paths get one separator; a lone "/" stays.
    while (g_home.size() > 1 && g_home.back() == '/')
        g_home.pop_back();
    makeStandardFolders(g_home);
}

void Sandbox::resetForTesting()
{
    std::lock_guard guard(g_lock);
    g_home.clear();
}

std::string Sandbox::documentsPath() { return homeDirectory() + "/Documents"; }
std::string Sandbox::libraryPath() { return homeDirectory() + "/Library"; }
std::string Sandbox::cachesPath() { return homeDirectory() + "/Library/Caches"; }
std::string Sandbox::preferencesPath() { return homeDirectory() + "/Library/Preferences"; }
std::string Sandbox::temporaryPath() { return homeDirectory() + "/tmp"; }

} // namespace ns
