/*
 * Keeps the three optional profile texts and moves them into and out of a keyed archive.
 * encodeWithCoder writes each text under its key, and initWithCoder reads back only values that
 * are texts. archivedData and unarchive first register the class under kArchiveClassName, so the
 * archiver and unarchiver can map the archived name to this type.
 */
#include "core/SettingProfile.h"

#include "foundation/Coder.h"
#include "foundation/Format.h"
#include "foundation/KeyedArchiver.h"
#include "foundation/KeyedUnarchiver.h"

#include <mutex>

namespace {

// An unset text is encoded as an empty ns::Value. decodedText reads that back as unset, so unset
// survives a round trip.
ns::Value textValue(const std::optional<std::string>& text)
{
    return text ? ns::Value(*text) : ns::Value();
}

// A key the archive lacks and a value that is not text, such as a number, both give nullopt.
std::optional<std::string> decodedText(ns::Coder& coder, const char* key)
{
    const ns::Value value = coder.decodeObjectForKey(key);
    if (!value.isText())
        return std::nullopt;
    return value.asText();
}

} // namespace

ns::Ref<SettingProfile> SettingProfile::init()
{
    DeviceType = "0";
    CategoryType = "0";
    FreeOrPaid = "0";
    return self<SettingProfile>();
}

void SettingProfile::encodeWithCoder(ns::Coder& coder)
{
    coder.encodeObject(textValue(DeviceType), kKeyDeviceType);
    coder.encodeObject(textValue(CategoryType), kKeyCategoryType);
    coder.encodeObject(textValue(FreeOrPaid), kKeyFreeOrPaid);
}

ns::Ref<ns::Object> SettingProfile::initWithCoder(ns::Coder& coder)
{
    DeviceType = decodedText(coder, kKeyDeviceType);
    CategoryType = decodedText(coder, kKeyCategoryType);
    FreeOrPaid = decodedText(coder, kKeyFreeOrPaid);
    return self();
}

void SettingProfile::registerForArchiving()
{
    // call_once makes the registration happen once, even when several threads archive or unarchive
    // at the same time.
    static std::once_flag once;
    std::call_once(once, [] { ns::registerClass<SettingProfile>(kArchiveClassName); });
}

std::optional<ns::Data> SettingProfile::archivedData()
{
    registerForArchiving();
    return ns::KeyedArchiver::archivedDataWithRootObject(ns::Value(self<SettingProfile>()));
}

ns::Ref<SettingProfile> SettingProfile::unarchive(const ns::Data& data)
{
    registerForArchiving();
    return ns::KeyedUnarchiver::unarchiveObjectWithData(data).asObject<SettingProfile>();
}

std::string SettingProfile::description() const
{
    return ns::format("<SettingProfile DeviceType=%@ CategoryType=%@ FreeOrPaid=%@>", DeviceType, CategoryType,
        FreeOrPaid);
}
