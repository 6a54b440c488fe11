#pragma once
// Archives of the simulated phone's installed applications, as the phone makes them for an application
// allowed to ask: "/var/mobile/Media/ApplicationArchives/<bundle identifier>.zip" (PhoneMedia says where
// that folder lives), an application package holding the application's folder as it is on the phone (its
// "Path" in the phone's list, InstalledApplications), every folder and regular file below it:
//     Payload/<Bundle>.app/...   each bundle folder directly in the application's folder
//     Container/...              everything else there: its data (Documents, Library, tmp)
// A bundle without an "Info.plist" of its own gets one made from the application's entry in the phone's list
// ("CFBundleIdentifier", "CFBundleVersion" and "CFBundleDisplayName"), so that the package import can read
// the package; an application listed without a folder, or whose folder holds no bundle, is given
// "Payload/<Name>.app/Info.plist" alone. Links and other special files are left out with a log line; a file
// or folder that cannot be read (or vanishes while the archive is made) fails the archive, naming it.
//
// The archive is written as it is read (ZipWriter): files are deflated, or stored where that does not make them
// smaller, a piece at a time, and the archive appears under its name only once it is whole. Between pieces the
// caller's predicate may stop it; a stopped or failed archive leaves no temporary file behind.
//
// A bundle identifier names a file here, so only reverse-DNS identifiers are taken: letters, digits, '.',
// '-' and '_', without "..".
//
// Any thread, one archive of an application at a time; every call reads the phone's list anew.

#include "device/ArchiveResult.h"

#include <optional>
#include <string>

namespace device {

class ApplicationArchiver {
public:
    static constexpr const char* kArchiveFolder = "/var/mobile/Media/ApplicationArchives";

    // Whether the bundle identifier can name an archive.
    static bool isArchivableIdentifier(const std::string& identifier);
    // The phone path of the application's archive; nothing (and a log line) for an identifier that cannot
    // name one.
    static std::optional<std::string> archivePath(const std::string& identifier);

    // Writes the archive of the installed application. On failure (with a log line) an archive there before
    // stays as it was, and the result says why: Unavailable when the identifier cannot name an archive or the
    // phone does not list the application or lists it without a version; CannotRead with the file or folder
    // that could not be read; NoRoom, CannotWrite or TooLarge from the writing; Stopped when `shouldStop`
    // answered true (none: never).
    [[nodiscard]] static ArchiveResult archive(const std::string& identifier, const ShouldStop& shouldStop = {});
    // Removes the application's archive; true also when there was none.
    static bool removeArchive(const std::string& identifier);
};

} // namespace device
