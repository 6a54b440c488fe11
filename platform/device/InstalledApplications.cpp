#include "device/InstalledApplications.h"

#include "foundation/FileManager.h"
#include "foundation/Log.h"
#include "foundation/PathText.h"
#include "foundation/PropertyList.h"
#include "foundation/Sandbox.h"

namespace device {

namespace {

constexpr const char* kFolderName = "Device";
constexpr const char* kFileName = "InstalledApplications.plist";

std::string folderPath()
{
    return ns::stringByAppendingPathComponent(ns::Sandbox::homeDirectory(), kFolderName);
}

} // namespace

std::string InstalledApplications::path()
{
    return ns::stringByAppendingPathComponent(folderPath(), kFileName);
}

std::optional<ns::Dictionary> InstalledApplications::read()
{
    const std::string file = path();
    bool isDirectory = false;
    if (!ns::FileManager::defaultManager().fileExistsAtPath(file, isDirectory))
        return ns::Dictionary {};
    const ns::Value list = isDirectory ? ns::Value() : ns::PropertyList::readFile(file);
    if (!list.isDictionary()) {
        ns::log("the phone's list of installed applications is not a readable dictionary: " + file);
        return std::nullopt;
    }
    return list.asDictionary();
}

bool InstalledApplications::write(const ns::Dictionary& applications)
{
    if (!ns::FileManager::defaultManager().createDirectoryAtPath(folderPath(), true)
        || !ns::PropertyList::writeFile(ns::Value(applications), path())) {
        ns::log("the phone's list of installed applications could not be written: " + path());
        return false;
    }
    return true;
}

bool InstalledApplications::remove(const std::string& identifier)
{
    std::optional<ns::Dictionary> applications = read();
    if (!applications || applications->erase(identifier) == 0)
        return false;
    return write(*applications);
}

} // namespace device
