/*
 * Holds the process's settings as one dictionary behind a mutex. The constructor fills it from
 * three sources, each later one overriding the earlier. After that, setValue and loadOverrides
 * change it. Readers get the values under the lock, and serviceAddress joins a service's setting
 * to "ServicesBase".
 */
#include "device/Settings.h"

#include "foundation/Bundle.h"
#include "foundation/Log.h"
#include "foundation/PropertyList.h"
#include "foundation/SharedInstance.h"

#include <cstdlib>

namespace device {

namespace {

constexpr std::string_view kServicesBase = "ServicesBase";

void overlay(ns::Dictionary& values, const ns::Value& more)
{
    // A value that is not a dictionary adds nothing.
    if (!more.isDictionary())
        return;
    // Keys replace earlier ones only at the top level; a nested dictionary is replaced whole, not
    // merged.
    for (const auto& [key, value] : more.asDictionary())
        values[key] = value;
}

std::string withoutTrailingSlash(std::string address)
{
    while (!address.empty() && address.back() == '/')
        address.pop_back();
    return address;
}

} // namespace

Settings& Settings::shared()
{
    return ns::SharedInstance<Settings>::get([] { return ns::Ref<Settings>(new Settings); });
}

Settings::Settings()
{
    loadLocked();
}

void Settings::loadLocked()
{
    m_values.clear();
    if (auto path = ns::Bundle::mainBundle().pathForResource("Settings", "plist"))
        overlay(m_values, ns::PropertyList::dictionaryWithContentsOfFile(*path));
    // An empty variable counts as unset. An unreadable file is logged, but overlay ignores its
    // null value, so the bundle's values stay.
    if (const char* file = std::getenv("ZELVANO_SETTINGS"); file && *file) {
        ns::Value more = ns::PropertyList::dictionaryWithContentsOfFile(file);
        if (more.isNull())
            ns::log("settings file could not be read as a dictionary: " + std::string(file));
        overlay(m_values, more);
    }
    if (const char* base = std::getenv("ZELVANO_SERVICES"); base && *base)
        m_values[std::string(kServicesBase)] = ns::Value(std::string(base));
}

ns::Value Settings::value(std::string_view key)
{
    std::lock_guard guard(m_lock);
    auto found = m_values.find(key);
    return found == m_values.end() ? ns::Value() : found->second;
}

std::string Settings::text(std::string_view key)
{
    return value(key).stringValue();
}

void Settings::setValue(std::string_view key, ns::Value value)
{
    std::lock_guard guard(m_lock);
    m_values[std::string(key)] = std::move(value);
}

bool Settings::loadOverrides(const std::string& path)
{
    ns::Value more = ns::PropertyList::dictionaryWithContentsOfFile(path);
    if (more.isNull()) {
        ns::log("settings file could not be read as a dictionary: " + path);
        return false;
    }
    std::lock_guard guard(m_lock);
    overlay(m_values, more);
    return true;
}

std::string Settings::serviceAddress(std::string_view key)
{
    std::string address = text(key);
    // Example: base "…/api/" and setting "/auth/" give "…/api" + "/auth/", then "…/api/auth"; a
    // setting not starting with "/" loses only its trailing slashes.
    if (address.empty() || address.front() == '/')
        address = withoutTrailingSlash(text(kServicesBase)) + address;
    return withoutTrailingSlash(std::move(address));
}

} // namespace device
