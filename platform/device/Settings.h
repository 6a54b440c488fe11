#pragma once
// The simulated phone's settings: the base addresses of the outside services, the keys and secrets the app
// is configured with, and other values that would be built into a real build. They are read, in this order,
// from the bundle's "Settings.plist", from the property-list file named by the environment variable
// ZELVANO_SETTINGS, and from the environment variable ZELVANO_SERVICES, which replaces "ServicesBase" (the
// address of the local services). Tests and the console change single values with setValue().
// Values are never logged. Any thread.

#include "foundation/Value.h"

#include <mutex>
#include <string>
#include <string_view>

namespace device {

class Settings {
public:
    // The process's settings (a shared instance: after a reset for tests, the sources are read again and every
    // change is forgotten).
    static Settings& shared();

    ns::Value value(std::string_view key);
    // The value as text; empty when absent.
    std::string text(std::string_view key);
    void setValue(std::string_view key, ns::Value value);
    // Lays the dictionary of a property-list file over the current values; false (and a log line) when the file
    // cannot be read as a dictionary.
    bool loadOverrides(const std::string& path);

    // The base address of a service, without a trailing "/". A setting that is empty or begins with "/" is a
    // path on "ServicesBase".
    std::string serviceAddress(std::string_view key);

private:
    Settings();
    void loadLocked();

    std::mutex m_lock;
    ns::Dictionary m_values; // guarded by m_lock
};

} // namespace device
