/*
 * Builds cache paths by joining parts onto the sandbox caches folder and manages folders through
 * the shared file manager. Icon paths nest the app id and a file name made from the date under a
 * folder per type. Update dates and category names must pass isSinglePathComponent, or no path is
 * returned. deleteOverDueAppFolder runs deleteAppFolder on a detached thread, which walks both
 * type folders and removes app folders by modification date. Failures are logged and reported as
 * false or empty, never thrown.
 */
#include "widgets/IconCacheHelper.h"

#include "foundation/Clock.h"
#include "foundation/FileManager.h"
#include "foundation/Format.h"
#include "foundation/Log.h"
#include "foundation/PathText.h"
#include "foundation/Sandbox.h"
#include "foundation/Text.h"
#include "foundation/Thread.h"

#include <cmath>

namespace {

constexpr const char* kSmallIconsFolder = "SmallIcons";
constexpr const char* kCategoryFolder = "CategoryIcons";
// The types whose folders, SmallIcons_0 and SmallIcons_1, the purge walks.
constexpr std::int32_t kIconTypes[] = { 0, 1 };
// An app folder untouched for this many whole seconds or more is purged (two days).
constexpr long long kOverDueSeconds = 172799;

std::string iconFileName(const std::string& updateDate)
{
    // Each "/", " " and ":" becomes "-": "a/b c:d" gives "a-b-c-d.jpg".
    std::string name = ns::replaceAll(updateDate, "/", "-");
    name = ns::replaceAll(name, " ", "-");
    return ns::replaceAll(name, ":", "-") + ".jpg";
}

} // namespace

std::string IconCacheHelper::getFileFullPathByRelativePathAT(const std::optional<std::string>& first,
    std::initializer_list<std::string> further)
{
    // An absent first part gives "" and ignores the further parts.
    if (!first)
        return {};
    std::string path = CombineFilePathByNSString(ns::Sandbox::cachesPath(), *first);
    for (const auto& part : further)
        path = CombineFilePathByNSString(path, part);
    return path;
}

std::string IconCacheHelper::CombineFilePathByNSString(const std::string& a, const std::string& b)
{
    // Adds a slash only when neither side has one: "x" + "y" gives "x/y", "x/" + "y" gives "x/y",
    // "x/" + "/y" gives "x//y".
    if (ns::hasSuffix(a, "/") || ns::hasPrefix(b, "/"))
        return a + b;
    return a + "/" + b;
}

std::string IconCacheHelper::CombinFilePath(const std::string& base, std::initializer_list<std::string> parts)
{
    std::string path = base;
    for (const auto& part : parts)
        path = CombineFilePathByNSString(path, part);
    return path;
}

bool IconCacheHelper::createFolder(const std::string& path)
{
    auto& files = ns::FileManager::defaultManager();
    // A path that already exists counts as success without being created.
    if (files.fileExistsAtPath(path))
        return true;
    std::string error;
    if (files.createDirectoryAtPath(path, true, &error))
        return true;
    ns::log(ns::format("Error: %@", error));
    return false;
}

bool IconCacheHelper::deleteFolder(const std::string& path)
{
    std::string error;
    if (ns::FileManager::defaultManager().removeItemAtPath(path, &error))
        return true;
    ns::log(ns::format("delete Error: %@", error));
    return false;
}

std::vector<std::string> IconCacheHelper::getSubDirectories(const std::string& folder)
{
    std::string error;
    const auto entries = ns::FileManager::defaultManager().contentsOfDirectoryAtPath(folder, &error);
    // Failure is judged by a non-empty error text, not by an empty listing.
    if (!error.empty()) {
        ns::log(ns::format("Error: %@", error));
        return {};
    }
    std::vector<std::string> folders;
    for (const auto& entry : entries) {
        // Names containing a "." are skipped, so .jpg files and dot-named entries do not count as
        // app folders.
        if (entry.find('/') == std::string::npos && entry.find('.') == std::string::npos)
            folders.push_back(CombineFilePathByNSString(folder, entry));
    }
    return folders;
}

std::string IconCacheHelper::typeFolder(std::int32_t type)
{
    // Type 1 gives "<caches>/SmallIcons_1".
    return getFileFullPathByRelativePathAT(ns::format("%@_%d", kSmallIconsFolder, type));
}

std::string IconCacheHelper::appFolder(std::int32_t appId, std::int32_t type)
{
    return CombineFilePathByNSString(typeFolder(type), ns::format("%d", appId));
}

std::optional<std::string> IconCacheHelper::appIconPath(std::int32_t appId, const std::string& updateDate, std::int32_t type)
{
    const std::string fileName = iconFileName(updateDate);
    // Checked after the replacements, on the final file name.
    if (!ns::isSinglePathComponent(fileName)) {
        ns::log(ns::format("icon date refused as a file name: %@", updateDate));
        return std::nullopt;
    }
    return CombineFilePathByNSString(appFolder(appId, type), fileName);
}

void IconCacheHelper::resetFolder(std::int32_t appId, std::int32_t type)
{
    const std::string folder = appFolder(appId, type);
    auto& files = ns::FileManager::defaultManager();
    // The delete's result is ignored; creating is tried either way.
    if (files.fileExistsAtPath(folder))
        deleteFolder(folder);
    if (!files.createDirectoryAtPath(folder, true))
        ns::log("create error ");
}

void IconCacheHelper::deleteOverDueAppFolder()
{
    // The lambda captures nothing and calls the static purge, so no object has to outlive the
    // call.
    ns::detachNewThread([] { deleteAppFolder(); });
}

void IconCacheHelper::deleteAppFolder()
{
    auto& files = ns::FileManager::defaultManager();
    for (const std::int32_t type : kIconTypes) {
        for (const auto& folder : getSubDirectories(typeFolder(type))) {
            const ns::Value modified = files.attributesOfItemAtPath(folder)[ns::kFileModificationDate];
            // Entries without a date attribute are kept.
            if (!modified.isDate())
                continue;
            // Whole seconds, rounded down: a folder modified 172799.9 seconds ago gives 172799,
            // which is not over the limit, so it is kept.
            const auto age = static_cast<long long>(std::trunc(ns::Clock::now() - modified.asDate().secondsSince1970));
            if (age > kOverDueSeconds)
                deleteFolder(folder);
        }
    }
}

bool IconCacheHelper::createCategoryFolder()
{
    // The explicit std::string makes the optional engaged.
    return createFolder(getFileFullPathByRelativePathAT(std::string(kCategoryFolder)));
}

std::optional<std::string> IconCacheHelper::categroyPath(const std::string& name)
{
    if (!ns::isSinglePathComponent(name)) {
        ns::log(ns::format("category name refused as a file name: %@", name));
        return std::nullopt;
    }
    // The name "news" gives "<caches>/CategoryIcons/news.png"; this does not create the folder.
    return getFileFullPathByRelativePathAT(std::string(kCategoryFolder), { ns::format("%@.png", name) });
}
