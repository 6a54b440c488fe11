#pragma once
// The application bundle: the project's resources/ folder with its Info.plist, strings tables and resource
// files. The folder is, in this order: the path given to setResourcePath(), the environment variable
// ZELVANO_RESOURCES, a "resources" folder holding an Info.plist next to the executable or one or two levels
// above it, else the source tree's resources/ folder. Info.plist and each strings table are read once (until
// the resource path is set again). Resource names from outside never leave the folder: a name or type with
// "/" or ".." is refused. Any thread.

#include "foundation/Value.h"

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace ns {

class Bundle {
public:
    static Bundle& mainBundle();

    // Uses this folder as the bundle from now on (an empty path goes back to finding it) and forgets what
    // was read from the previous one.
    static void setResourcePath(const std::string& path);

    // The bundle's folder; empty when none was found.
    std::string resourcePath();
    std::string bundlePath() { return resourcePath(); }

    // The path of the resource file "name.type" (the type may be empty when the name carries it), in the given
    // sub-folder of the bundle; nothing when the file is missing or the name is refused.
    std::optional<std::string> pathForResource(std::string_view name, std::string_view type);
    std::optional<std::string> pathForResource(std::string_view name, std::string_view type, std::string_view subdirectory);

    // Info.plist as a dictionary (empty when missing), and one value of it (null when absent).
    Dictionary infoDictionary();
    Value objectForInfoDictionaryKey(std::string_view key);
    // "CFBundleIdentifier"; empty when absent.
    std::string bundleIdentifier();

    // The caption of the key in the strings table "<table>.strings" ("Localizable" when the table is empty),
    // an XML property list of key -> caption. A key the table lacks shows as the given value, or as the key
    // itself when the value is empty.
    std::string localizedStringForKey(std::string_view key, std::string_view value = {}, std::string_view table = {});

private:
    Bundle() = default;
    std::string resourcePathLocked();
    const Dictionary& stringsTableLocked(const std::string& table);

    std::mutex m_lock;
    // guarded by m_lock:
    std::string m_configuredPath;
    std::optional<std::string> m_resolvedPath;
    std::optional<Dictionary> m_info;
    std::map<std::string, Dictionary, std::less<>> m_tables;
};

// The caption of the key in the main bundle's default strings table (the key itself when missing).
std::string localizedString(std::string_view key);

} // namespace ns
