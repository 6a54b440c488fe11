#pragma once
// Reads what the package import needs to know of an application package (a ZIP archive) without unpacking
// it: the bundle identifier, the name and the version from the application's "Info.plist"
// ("Payload/<name>.app/Info.plist"), found through the archive's central directory. The entry may be stored or
// deflated; a package still carrying the store's marking must be repaired first (PackageRepair), as its
// methods are not the real ones then.
//
// Every read is bounded by the file: a malformed archive, an entry that leads past the end of the file, an
// "Info.plist" larger than kMaximumInfoBytes (compressed or not) or a list without an identifier or a version
// answers nothing, with one log line naming the file. An archive with 64-bit (ZIP64) records is read as any. The version is returned as the
// package states it; whether it can name a file is the path builder's decision.
//
// Any thread; the file is held only during the call.

#include <cstdint>
#include <optional>
#include <string>

class PackageInfoReader {
public:
    struct PackageInfo {
        std::string identifier;
        // "CFBundleDisplayName", else "CFBundleName"; may be empty.
        std::string name;
        // "CFBundleShortVersionString", else "CFBundleVersion".
        std::string version;
    };

    static constexpr std::uint64_t kMaximumInfoBytes = 1024 * 1024;

    static std::optional<PackageInfo> read(const std::string& path);
};
