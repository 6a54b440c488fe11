#pragma once
// One archived profile of the settings store: three texts kept in the settings file as a keyed archive
// under "KEY_DeviceType", "KEY_CategoryType" and "KEY_FreeOrPaid". A new profile holds "0" in each; a decoded
// one holds exactly what the archive held (a key the archive lacks stays unset, not "0").
// A plain record: used on the thread that holds it; archiving and unarchiving may run on any thread.

#include "foundation/Coding.h"
#include "foundation/Value.h"

#include <optional>
#include <string>

class SettingProfile : public ns::Object, public ns::Coding {
public:
    static constexpr const char* kArchiveClassName = "SettingProfile";
    static constexpr const char* kKeyDeviceType = "KEY_DeviceType";
    static constexpr const char* kKeyCategoryType = "KEY_CategoryType";
    static constexpr const char* kKeyFreeOrPaid = "KEY_FreeOrPaid";

    std::optional<std::string> DeviceType;
    std::optional<std::string> CategoryType;
    std::optional<std::string> FreeOrPaid;

    // The three texts "0".
    ns::Ref<SettingProfile> init();

    void encodeWithCoder(ns::Coder& coder) override;
    // Takes the three texts from the archive as they stand; a text the archive lacks stays unset.
    ns::Ref<ns::Object> initWithCoder(ns::Coder& coder) override;

    // Makes the class known to the keyed archiver and unarchiver under kArchiveClassName (once per process).
    static void registerForArchiving();
    // The keyed archive of the profile; nothing (and a log line) when it cannot be made.
    std::optional<ns::Data> archivedData();
    // The profile an archive holds; null when the bytes are no archive of a profile.
    static ns::Ref<SettingProfile> unarchive(const ns::Data& data);

    std::string description() const override;
};
