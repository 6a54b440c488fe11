/*
 * Finds the bundle's folder once and keeps it in the main bundle's members under m_lock, along
 * with Info.plist and each strings table read from it. setResourcePath() clears all three, so the
 * next call resolves and reads again. The public methods take the lock and call the ...Locked
 * helpers, which expect it to be held. Resource names are checked before any path is built from
 * them, and a failed lookup answers empty or nothing rather than an error.
 */
#include "foundation/Bundle.h"

#include "foundation/Log.h"
#include "foundation/PropertyList.h"

#include <cstdlib>
#include <filesystem>

namespace ns {

namespace {

namespace fs = std::filesystem;

bool isDirectory(const fs::path& path)
{
    std::error_code ignored;
    return fs::is_directory(path, ignored);
}

// One file-name component that cannot climb out of its folder.
bool isPlainName(std::string_view name)
{
    // Any "..", even inside a longer name such as "a..b", is refused, as is any '/'.
    return name.find('/') == std::string_view::npos && name.find("..") == std::string_view::npos;
}

bool isPlainSubdirectory(std::string_view subdirectory)
{
    if (subdirectory.starts_with('/'))
        return false;
    // Each component is compared whole, so "a..b/c" passes while "a/../b" does not. An empty
    // subdirectory has no parts and passes.
    for (const auto& part : fs::path(subdirectory))
        if (part == "..")
            return false;
    return true;
}

std::string trimmedFolder(std::string path)
{
    // A lone "/" is kept as it is; "res//" becomes "res".
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

std::string discoverResourcePath()
{
    // An empty variable counts as unset.
    if (const char* configured = std::getenv("ZELVANO_RESOURCES"); configured && *configured)
        return trimmedFolder(configured);
    std::error_code error;
    const fs::path executable = fs::read_symlink("/proc/self/exe", error);
    if (!error) {
        fs::path folder = executable.parent_path();
        // Tries the executable's folder, its parent and its grandparent, stopping early when the
        // path runs out. For /opt/app/bin/tool that is /opt/app/bin/resources, then
        // /opt/app/resources, then /opt/resources.
        for (int up = 0; up <= 2 && !folder.empty(); ++up, folder = folder.parent_path()) {
            const fs::path candidate = folder / "resources";
            if (fs::exists(candidate / "Info.plist", error))
                return candidate.string();
        }
    }
#ifdef ZELVANO_SOURCE_RESOURCES
    if (isDirectory(ZELVANO_SOURCE_RESOURCES))
        return ZELVANO_SOURCE_RESOURCES;
#endif
    // resourcePathLocked() caches this empty answer too, so discovery is not tried again until
    // setResourcePath().
    return {};
}

} // namespace

Bundle& Bundle::mainBundle()
{
    static Bundle* bundle = new Bundle; // process lifetime, usable from other objects' destructors
    return *bundle;
}

void Bundle::setResourcePath(const std::string& path)
{
    Bundle& bundle = mainBundle();
    std::lock_guard guard(bundle.m_lock);
    bundle.m_configuredPath = path.empty() ? std::string() : trimmedFolder(path);
    bundle.m_resolvedPath.reset();
    bundle.m_info.reset();
    bundle.m_tables.clear();
}

std::string Bundle::resourcePathLocked()
{
    if (!m_resolvedPath)
        m_resolvedPath = m_configuredPath.empty() ? discoverResourcePath() : m_configuredPath;
    return *m_resolvedPath;
}

std::string Bundle::resourcePath()
{
    std::lock_guard guard(m_lock);
    return resourcePathLocked();
}

std::optional<std::string> Bundle::pathForResource(std::string_view name, std::string_view type)
{
    return pathForResource(name, type, {});
}

std::optional<std::string> Bundle::pathForResource(std::string_view name, std::string_view type, std::string_view subdirectory)
{
    if (type.starts_with('.'))
        type.remove_prefix(1);
    if (name.empty() || !isPlainName(name) || !isPlainName(type) || !isPlainSubdirectory(subdirectory)) {
        log("Bundle: refused the resource name \"" + std::string(name) + "\" of type \"" + std::string(type)
            + "\" in \"" + std::string(subdirectory) + "\"");
        return std::nullopt;
    }
    // resourcePath() takes the lock itself, so the file check below runs outside any lock.
    const std::string root = resourcePath();
    if (root.empty())
        return std::nullopt;
    fs::path path = root;
    if (!subdirectory.empty())
        path /= subdirectory;
    path /= type.empty() ? std::string(name) : std::string(name) + "." + std::string(type);
    std::error_code ignored;
    if (!fs::exists(path, ignored))
        return std::nullopt;
    return path.string();
}

Dictionary Bundle::infoDictionary()
{
    std::lock_guard guard(m_lock);
    if (!m_info) {
        const std::string root = resourcePathLocked();
        const Value info = root.empty() ? Value() : PropertyList::dictionaryWithContentsOfFile(root + "/Info.plist");
        m_info = info.asDictionary();
    }
    // Returns a copy, so the caller can read it after the lock is released.
    return *m_info;
}

Value Bundle::objectForInfoDictionaryKey(std::string_view key)
{
    const Dictionary info = infoDictionary();
    const auto found = info.find(key);
    return found == info.end() ? Value() : found->second;
}

std::string Bundle::bundleIdentifier()
{
    const Value identifier = objectForInfoDictionaryKey("CFBundleIdentifier");
    return identifier.isText() ? identifier.asText() : std::string();
}

const Dictionary& Bundle::stringsTableLocked(const std::string& table)
{
    if (auto found = m_tables.find(table); found != m_tables.end())
        return found->second;
    Dictionary entries;
    const std::string root = resourcePathLocked();
    // A table name with '/' or ".." is not read. Like a missing file, it is cached as an empty
    // table, so later lookups do not touch the disk again.
    if (!root.empty() && isPlainName(table)) {
        const std::string path = root + "/" + table + ".strings";
        const Value contents = PropertyList::readFile(path);
        if (contents.isDictionary())
            entries = contents.asDictionary();
        else if (!contents.isNull())
            log("Bundle: the strings table " + path + " is not a dictionary");
    }
    // The reference stays valid because map nodes do not move. setResourcePath() clears the map,
    // so the reference is used only while the lock is held.
    return m_tables.emplace(table, std::move(entries)).first->second;
}

std::string Bundle::localizedStringForKey(std::string_view key, std::string_view value, std::string_view table)
{
    std::lock_guard guard(m_lock);
    const Dictionary& entries = stringsTableLocked(table.empty() ? std::string("Localizable") : std::string(table));
    if (const auto found = entries.find(key); found != entries.end() && found->second.isText())
        return found->second.asText();
    return std::string(value.empty() ? key : value);
}

std::string localizedString(std::string_view key)
{
    return Bundle::mainBundle().localizedStringForKey(key);
}

} // namespace ns
