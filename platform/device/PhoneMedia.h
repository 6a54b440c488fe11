#pragma once
// The simulated phone's shared media folder, "/var/mobile/Media", which applications reach by that absolute
// path. Here it lives in the container beside the phone's other files:
//     <container>/Device/Media
// localPath maps a phone path at or below "/var/mobile/Media" to its place there. Any thread.

#include <optional>
#include <string>

namespace device {

class PhoneMedia {
public:
    static constexpr const char* kMediaPath = "/var/mobile/Media";

    // <container>/Device/Media of the current sandbox.
    static std::string folder();
    // The local path of a phone path at or below the media folder; nothing for any other path and for one
    // with a "." or ".." component, which could lead out of the folder.
    static std::optional<std::string> localPath(const std::string& phonePath);
};

} // namespace device
