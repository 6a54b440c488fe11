#pragma once
// Archives of the simulated phone's installed applications, as the phone makes them for an application
// allowed to ask: "/var/mobile/Media/ApplicationArchives/<bundle identifier>.zip" (PhoneMedia says where
// that folder lives), an application package (a ZIP archive of stored entries) holding
//     Payload/<Name>.app/Info.plist
// with "CFBundleIdentifier", "CFBundleVersion" and "CFBundleDisplayName" taken from the application's entry in
// the phone's list (InstalledApplications). The simulated applications have no other files and no data.
//
// A bundle identifier names a file here, so only reverse-DNS identifiers are taken: letters, digits, '.',
// '-' and '_', without "..". The archive is written atomically: a reader finds the whole package or none.
//
// Any thread; every call reads the phone's list anew.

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

    // Writes the archive of the installed application; false (and a log line) when the identifier cannot
    // name an archive, the phone does not list the application or lists it without a version, or the file
    // cannot be written.
    [[nodiscard]] static bool archive(const std::string& identifier);
    // Removes the application's archive; true also when there was none.
    static bool removeArchive(const std::string& identifier);
};

} // namespace device
