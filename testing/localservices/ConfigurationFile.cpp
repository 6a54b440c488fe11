/*
 * Reads the --config JSON object again on each call, and treats an empty path or a file that does
 * not exist as an empty object.
 */
#include "localservices/ConfigurationFile.h"

#include "foundation/FileIO.h"
#include "foundation/JSON.h"

#include <cerrno>
#include <sys/stat.h>

namespace localservices {

std::optional<ns::Dictionary> readConfigurationFile(const std::string& path)
{
    if (path.empty())
        return ns::Dictionary {};
    struct stat info {};
    // Only a missing file counts as empty; any other stat failure falls through to the read and
    // parse below.
    if (::stat(path.c_str(), &info) != 0 && errno == ENOENT)
        return ns::Dictionary {};
    const auto text = ns::readTextFile(path);
    // A failed read leaves a default Value for the dictionary check below.
    const ns::Value parsed = text ? ns::JSON::parse(*text) : ns::Value();
    if (!parsed.isDictionary())
        return std::nullopt;
    return parsed.asDictionary();
}

} // namespace localservices
