#pragma once
// The applications installed on the simulated phone, as the phone lists them to an application that may
// read other applications' folders. The list is a property list in the container:
//     <container>/Device/InstalledApplications.plist
// a dictionary from bundle identifier (text) to a dictionary describing the application:
//     "Name"    text     the name shown under its icon
//     "Version" text     the installed version (dotted numbers)
//     "Path"    text     the folder the application is installed in: on the phone a folder below
//                        "/var/mobile/Applications", which the simulated phone keeps in
//                        <container>/Device/Applications and read() answers as that place (a path of this
//                        computer is answered as it stands)
//     "AppID"   integer  its store id, when the phone knows it (absent or 0: unknown)
// Any of these may be missing; an entry that is not a dictionary still lists its bundle identifier.
//
// No file means a phone with no applications of the user's: an empty list. A file that exists but cannot be
// read as a dictionary (not a property list, another kind of value, a folder) means the phone did not answer:
// no list at all, and one log line.
//
// Tests and the console set the list with write(); an uninstall takes one entry out (remove()). Any thread; every call reads or writes the file anew.

#include "foundation/Value.h"

#include <optional>
#include <string>

namespace device {

class InstalledApplications {
public:
    static constexpr const char* kNameKey = "Name";
    static constexpr const char* kVersionKey = "Version";
    static constexpr const char* kPathKey = "Path";
    static constexpr const char* kAppIDKey = "AppID";
    static constexpr const char* kApplicationsPath = "/var/mobile/Applications";

    // <container>/Device/InstalledApplications.plist of the current sandbox.
    static std::string path();
    // <container>/Device/Applications of the current sandbox: where the phone's "/var/mobile/Applications" is.
    static std::string applicationsFolder();

    // The list: empty when there is no file, nothing when the file is not a readable dictionary. A "Path"
    // below the phone's applications folder is answered as its place in the container; one that would lead
    // out of that folder is left out (with a log line).
    static std::optional<ns::Dictionary> read();

    // Replaces the list (made atomically, its folder made when missing); false (and a log line) when it
    // cannot be written.
    [[nodiscard]] static bool write(const ns::Dictionary& applications);
    // Uninstalls the application: its entry leaves the list. True when it was listed and the list was
    // written; false for an unknown identifier or a list that cannot be read or written.
    static bool remove(const std::string& identifier);

private:
    // The list as the file holds it.
    static std::optional<ns::Dictionary> readFile();
};

} // namespace device
