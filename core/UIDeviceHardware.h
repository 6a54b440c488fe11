#pragma once
// The phone's model id ("iPhone5,1") and what follows from it: a display name, whether the model has a
// microphone, model generation tests. Main thread.

#include <optional>
#include <string>

struct UIDeviceHardware {
    // The system property "hw.machine".
    static std::string platform();
    // The display name of a known id; nothing for others.
    static std::optional<std::string> platformString();
    // YES exactly for the phone models up to "iPhone5,1" that the table knows.
    static bool hasMicrophone();
    static bool iPhone4OrBetter();
    static bool iPhone5OrBetter();
};
