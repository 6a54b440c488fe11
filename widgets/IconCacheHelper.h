#pragma once
// Paths and folders of the on-disk icon cache under "Library/Caches" of the home folder:
//   SmallIcons_<type>/<app id>/<update date with "/", " ", ":" made "-">.jpg   one icon per app and type
//   CategoryIcons/<name>.png                                                   category pictures
// A name or date from a server reply becomes a path component only when it is one plain component; otherwise
// the path is refused (no path, a log line). Class operations only, no state. The purge runs on a thread of
// its own; everything else on the calling thread.

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

class IconCacheHelper {
public:
    IconCacheHelper() = delete;

    // "" when the first part is absent; else Library/Caches of the home folder joined with each part in turn.
    static std::string getFileFullPathByRelativePathAT(const std::optional<std::string>& first,
        std::initializer_list<std::string> further = {});
    // a + b when a ends with "/" or b begins with "/" (both slashes stay), else "a/b".
    static std::string CombineFilePathByNSString(const std::string& a, const std::string& b);
    // The base joined with each part in turn; the base itself for no parts.
    static std::string CombinFilePath(const std::string& base, std::initializer_list<std::string> parts);

    // True when the folder exists or was made with its intermediate folders; logs "Error: ..." otherwise.
    static bool createFolder(const std::string& path);
    // Removes the file or folder; logs "delete Error: ..." when that fails.
    static bool deleteFolder(const std::string& path);
    // Full paths of the folder's direct entries whose names hold no "."; empty (with a log line) when the
    // folder cannot be listed.
    static std::vector<std::string> getSubDirectories(const std::string& folder);

    // The icon file of the app, update date and type; none when the date does not make one file name.
    static std::optional<std::string> appIconPath(std::int32_t appId, const std::string& updateDate, std::int32_t type);
    // The app's folder of the type, emptied: removed when present, then made again ("create error " when not).
    static void resetFolder(std::int32_t appId, std::int32_t type);

    // Starts the purge on a new thread and returns at once.
    static void deleteOverDueAppFolder();
    // Removes every app folder of both types last modified two days or more ago (by ns::Clock).
    static void deleteAppFolder();

    static bool createCategoryFolder();
    // The category picture's file; none when the name is not one plain path component.
    static std::optional<std::string> categroyPath(const std::string& name);

private:
    static std::string typeFolder(std::int32_t type);
    static std::string appFolder(std::int32_t appId, std::int32_t type);
};
