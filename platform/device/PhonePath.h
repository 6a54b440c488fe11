#pragma once
// The simulated phone keeps its folders in the container (<container>/Device/...), where the phone has them
// at absolute paths ("/var/mobile/..."). Any thread; pure.

#include <optional>
#include <string>
#include <string_view>

namespace device {

// The place of a phone path at or below the phone folder, in the local folder that stands for it; nothing for
// any other path and for one with a "." or ".." component, which could lead out of the folder.
std::optional<std::string> localPathBelow(const std::string& phonePath, std::string_view phoneFolder, const std::string& localFolder);

// <container>/Device of the current sandbox: the phone's own files.
std::string deviceFolder();

} // namespace device
