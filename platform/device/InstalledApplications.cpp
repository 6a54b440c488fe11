/*
 * Reads and writes the phone's list of installed applications, a property-list file in the device
 * folder. read() takes the raw dictionary from readFile() and passes each entry through
 * withLocalPath, so callers see container paths. remove() works on readFile()'s raw dictionary, so
 * the entries it writes back keep their phone paths. Each call goes to the file anew.
 */
#include "device/InstalledApplications.h"

#include "device/PhonePath.h"
#include "foundation/FileManager.h"
#include "foundation/Log.h"
#include "foundation/PathText.h"
#include "foundation/PropertyList.h"

namespace device {

namespace {

constexpr const char* kFileName = "InstalledApplications.plist";

// The entry with its phone folder answered as the folder's place in the container.
ns::Value withLocalPath(const std::string& identifier, ns::Value entry)
{
    const ns::Value& path = entry[InstalledApplications::kPathKey];
    // A missing or non-text "Path" leaves the entry exactly as it was.
    if (!path.isText())
        return entry;
    const std::string phonePath = path.asText();
    const std::string_view folder = InstalledApplications::kApplicationsPath;
    // The prefix test alone would also take "/var/mobile/ApplicationsX", so the next character
    // must be '/' unless the path is the folder itself; a path of this computer stands unchanged.
    if (!phonePath.starts_with(folder) || (phonePath.size() > folder.size() && phonePath[folder.size()] != '/'))
        return entry;
    ns::Dictionary fields = entry.asDictionary();
    // localPathBelow refuses a "." or ".." component, as in "/var/mobile/Applications/../Media";
    // that entry keeps its other fields but loses "Path".
    if (const auto local = localPathBelow(phonePath, InstalledApplications::kApplicationsPath, InstalledApplications::applicationsFolder())) {
        fields[InstalledApplications::kPathKey] = ns::Value(*local);
    } else {
        ns::log("the phone lists \"" + identifier + "\" in a folder outside its applications: " + phonePath);
        fields.erase(InstalledApplications::kPathKey);
    }
    return ns::Value(std::move(fields));
}

} // namespace

std::string InstalledApplications::path()
{
    return ns::stringByAppendingPathComponent(deviceFolder(), kFileName);
}

std::string InstalledApplications::applicationsFolder()
{
    return ns::stringByAppendingPathComponent(deviceFolder(), "Applications");
}

std::optional<ns::Dictionary> InstalledApplications::read()
{
    std::optional<ns::Dictionary> applications = readFile();
    if (applications) {
        for (auto& [identifier, entry] : *applications)
            entry = withLocalPath(identifier, std::move(entry));
    }
    return applications;
}

std::optional<ns::Dictionary> InstalledApplications::readFile()
{
    const std::string file = path();
    bool isDirectory = false;
    if (!ns::FileManager::defaultManager().fileExistsAtPath(file, isDirectory))
        return ns::Dictionary {};
    // A folder at the list's path is not read and fails the dictionary test below.
    const ns::Value list = isDirectory ? ns::Value() : ns::PropertyList::readFile(file);
    if (!list.isDictionary()) {
        ns::log("the phone's list of installed applications is not a readable dictionary: " + file);
        return std::nullopt;
    }
    return list.asDictionary();
}

bool InstalledApplications::write(const ns::Dictionary& applications)
{
    if (!ns::FileManager::defaultManager().createDirectoryAtPath(deviceFolder(), true)
        || !ns::PropertyList::writeFile(ns::Value(applications), path())) {
        ns::log("the phone's list of installed applications could not be written: " + path());
        return false;
    }
    return true;
}

bool InstalledApplications::remove(const std::string& identifier)
{
    std::optional<ns::Dictionary> applications = readFile();
    // erase answers 0 for an unlisted identifier, so nothing is written then.
    if (!applications || applications->erase(identifier) == 0)
        return false;
    return write(*applications);
}

} // namespace device
