/*
 * Loads, makes and saves the app's settings file, and builds the category lists. start() fixes the
 * file path first, then either reads the file through ReadConfigFile or writes first-start values
 * through CreateConfigFile. After that the category lists are built from the bundle resource. The
 * notification mask is a three-element bit array in memory and a plain number in the file and in
 * the push registration, converted by Convert10To2 and Convert2To10. Push registration builds a
 * form body, hands it to PlainRequestSender and keeps the returned request.
 */
#include "core/ConfigCfgManager.h"

#include "core/NetworkChecker.h"
#include "core/PlainRequestSender.h"
#include "core/SettingProfile.h"
#include "core/ThemeInfo.h"
#include "models/CategoryObject.h"

#include "device/Settings.h"
#include "foundation/Bundle.h"
#include "foundation/Clock.h"
#include "foundation/DateFormatter.h"
#include "foundation/FileManager.h"
#include "foundation/Format.h"
#include "foundation/Log.h"
#include "foundation/PropertyList.h"
#include "foundation/Sandbox.h"
#include "foundation/SharedInstance.h"
#include "foundation/Text.h"
#include "foundation/URLEscaping.h"
#include "system/Reachability.h"

namespace {

constexpr const char* kPushRegistrationSetting = "PushRegistrationAddress";

// A number of the settings file as the store's 32-bit fields hold it.
std::int32_t int32Of(const ns::Value& value)
{
    // Values wider than 32 bits are cut to 32 bits by the cast.
    return static_cast<std::int32_t>(value.integerValue());
}

std::optional<std::string> textOf(const ns::Value& value)
{
    if (!value.isText())
        return std::nullopt;
    return value.asText();
}

ns::Ref<SettingProfile> newProfile()
{
    return ns::alloc<SettingProfile>()->init();
}

// The profile archived under the key; a new one when the key is missing or its data is no profile.
ns::Ref<SettingProfile> profileOf(const ns::Value& value)
{
    // A value that is not data and data that fails to unarchive both fall through to a fresh
    // profile, so each profile field ends up set.
    if (value.isData()) {
        if (ns::Ref<SettingProfile> profile = SettingProfile::unarchive(value.asData()))
            return profile;
    }
    return newProfile();
}

// One list of the category resource; entries that are not dictionaries are skipped.
std::vector<ns::Ref<CategoryObject>> categoryList(const ns::Value& entries)
{
    std::vector<ns::Ref<CategoryObject>> list;
    for (const ns::Value& entry : entries.asArray()) {
        if (!entry.isDictionary())
            continue;
        auto category = ns::alloc<CategoryObject>()->init();
        category->cid = int32Of(entry["id"]);
        category->key = entry["key"].stringValue();
        category->name = entry["name"].stringValue();
        list.push_back(std::move(category));
    }
    return list;
}

} // namespace

ConfigCfgManager::ConfigCfgManager() = default;
ConfigCfgManager::~ConfigCfgManager() = default;

ConfigCfgManager& ConfigCfgManager::singleton()
{
    return ns::SharedInstance<ConfigCfgManager>::get();
}

ns::Ref<ConfigCfgManager> ConfigCfgManager::init()
{
    return self<ConfigCfgManager>();
}

void ConfigCfgManager::start()
{
    DocumentPath = ns::Sandbox::documentsPath();
    filePath = DocumentPath + "/" + kConfigFileName;
    // The theme object exists before the file is read or made, since both paths set its theme
    // field.
    currentTheme = ns::alloc<ThemeInfo>()->init();

    // The path was set above first because save(), reached through CreateConfigFile, refuses to
    // write while filePath is empty.
    if (ns::FileManager::defaultManager().fileExistsAtPath(filePath))
        ReadConfigFile(ns::PropertyList::dictionaryWithContentsOfFile(filePath));
    else
        CreateConfigFile();

    loadCategories();
    appcategoryindex = 0;
    gamecategoryindex = 0;
    // getDeviceID always answers the empty text, so the push registration sends an empty DeviceID.
    deviceID = getDeviceID();
}

void ConfigCfgManager::CreateConfigFile()
{
    userName = "";
    userID = -1;
    currentCity = kDefaultCity;
    currentCityName = kDefaultCityName;
    limitprofile = newProfile();
    appprofile = newProfile();
    gameprofile = newProfile();
    isWIFIRemind = true;
    isNotifySlience = false;
    // 7 becomes {1, 1, 1}, so every notification bit is on for a first start.
    notifyMask = Convert10To2(7);
    sizemodel = 0;

    // Night only for a first start in the hour after midnight, local time.
    const ns::DateFormatter hourFormatter("HH", ns::TimeZone::local());
    const std::int32_t hour = ns::intValue(hourFormatter.stringFromDate(ns::Clock::date()));
    if (!currentTheme)
        currentTheme = ns::alloc<ThemeInfo>()->init();
    // The hour is the two-digit local 24-hour hour. For example, 00:40 gives "00", hour 0, night;
    // 13:05 gives hour 13, day.
    currentTheme->theme = (hour < 1 || hour > 23) ? ThemeInfo::kNight : ThemeInfo::kDay;

    save();
}

void ConfigCfgManager::ReadConfigFile(const ns::Value& dictionary)
{
    // A value that is not a dictionary, including an unreadable file, is read through the null
    // value, so every field takes its empty, zero or false reading.
    const ns::Value& settings = dictionary.isDictionary() ? dictionary : ns::Value::null();
    currentCity = textOf(settings[kKeyCity]);
    currentCityName = textOf(settings[kKeyCityName]);
    if (!currentTheme)
        currentTheme = ns::alloc<ThemeInfo>()->init();
    currentTheme->theme = int32Of(settings[kKeyTheme]);
    userName = textOf(settings[kKeyUserName]);
    // Written as 64 bits, so read back as 64 bits: a large id must not come back cut short.
    userID = settings[kKeyUserID].integerValue();
    isWIFIRemind = settings[kKeyWIFI].boolValue();
    deviceToken = textOf(settings[kKeyDeviceToken]);
    isNotifySlience = settings[kKeyNotifySlience].boolValue();
    // A stored number above 7 yields no mask, which save() writes back as 0.
    notifyMask = Convert10To2(int32Of(settings[kKeyNotifyMask]));
    sizemodel = int32Of(settings[kKeySizeMode]);
    limitprofile = profileOf(settings[kKeyLimitProfile]);
    appprofile = profileOf(settings[kKeyAppProfile]);
    gameprofile = profileOf(settings[kKeyGameProfile]);
}

bool ConfigCfgManager::save()
{
    if (filePath.empty()) {
        ns::log("ConfigCfgManager: the settings are not saved before start");
        return false;
    }

    ns::Dictionary settings;
    settings[kKeyCity] = currentCity.value_or("");
    settings[kKeyCityName] = currentCityName.value_or("");
    settings[kKeyTheme] = currentTheme ? currentTheme->theme : 0;
    settings[kKeyUserID] = userID;
    settings[kKeyUserName] = userName.value_or("");
    // Pointers to the members let one loop archive all three profiles, archiving a fresh profile
    // in place of any unset one.
    const std::pair<const char*, const ns::Ref<SettingProfile>*> profiles[] = {
        { kKeyLimitProfile, &limitprofile }, { kKeyAppProfile, &appprofile }, { kKeyGameProfile, &gameprofile } };
    for (const auto& [key, profile] : profiles) {
        std::optional<ns::Data> archive = (*profile ? *profile : newProfile())->archivedData();
        if (!archive) {
            ns::logFormat("ConfigCfgManager: the profile %@ cannot be archived; the settings are not saved", key);
            // Returning before the write leaves the file untouched when any profile fails to
            // archive.
            return false;
        }
        settings[key] = std::move(*archive);
    }
    settings[kKeyWIFI] = isWIFIRemind ? 1 : 0;
    settings[kKeyDeviceToken] = deviceToken.value_or("");
    settings[kKeyNotifySlience] = isNotifySlience ? 1 : 0;
    settings[kKeyNotifyMask] = Convert2To10(notifyMask);
    settings[kKeySizeMode] = sizemodel;

    // Written whole beside the old file and then renamed over it, so a failed write leaves the old file as it was.
    if (!ns::PropertyList::writeFile(ns::Value(std::move(settings)), filePath, ns::PropertyList::Format::Xml)) {
        ns::logFormat("ConfigCfgManager: cannot write the settings to %@", filePath);
        return false;
    }
    return true;
}

std::optional<ConfigCfgManager::NotifyMask> ConfigCfgManager::Convert10To2(std::int32_t value)
{
    if (value > 7)
        return std::nullopt;
    NotifyMask mask { 0, 0, 0 };
    if (value <= 0)
        return mask;
    // Fills from the last element, the least significant bit, towards the first, and stops once
    // the remaining value is 1. For example, 5 gives index 2 = 1 (value becomes 2), index 1 = 0
    // (value becomes 1), then index 0 = 1 and stops, giving {1, 0, 1}. The value is at most 7
    // here, so the index never goes below 0.
    for (std::size_t index = mask.size() - 1;; --index) {
        mask[index] = value & 1;
        if (value <= 1)
            break;
        value >>= 1;
    }
    return mask;
}

std::int32_t ConfigCfgManager::Convert2To10(const std::optional<NotifyMask>& mask)
{
    if (!mask)
        return 0;
    std::int32_t value = 0;
    for (std::size_t power = 0; power < mask->size(); ++power)
        value += (*mask)[mask->size() - 1 - power] << power;
    return value;
}

std::string ConfigCfgManager::getDeviceID() const
{
    return {};
}

std::pair<float, std::string> ConfigCfgManager::getTotalDiskSpace() const
{
    // Measures the free space of the home folder's file system, as a float.
    float size = static_cast<float>(ns::FileManager::defaultManager().freeSpaceAtPath(ns::Sandbox::homeDirectory()));
    std::string unit = " B";
    if (size > 1024) {
        size /= 1024;
        unit = " KB";
        if (size > 1024) {
            size /= 1024;
            unit = " MB";
        }
    }
    // This check sits outside the nested block so that a megabyte figure above 1024 goes on to
    // gigabytes. For example, 3,000,000,000 bytes gives about 2,929,688 KB, then 2,861 MB, then
    // 2.79 GB. Nothing scales past gigabytes.
    if (size > 1024) {
        size /= 1024;
        unit = " GB";
    }
    return { size, unit };
}

std::int32_t ConfigCfgManager::GetNetRemind() const
{
    // A host that cannot be asked reads as not reachable.
    const ns::Ref<sys::Reachability> reachability = NetworkChecker::probeHostReachability();
    std::uint32_t flags = 0;
    // Failing to read the flags also counts as not reachable.
    if (!reachability || !reachability->getFlags(flags))
        return NetworkChecker::kNetworkStateNone;
    const std::int32_t state = NetworkChecker::networkStateForFlags(flags);
    const bool known = state == NetworkChecker::kNetworkStateNone || state == NetworkChecker::kNetworkStateWiFi
        || state == NetworkChecker::kNetworkStateCellular;
    // Any state other than the three known ones is reported as -1.
    return known ? state : -1;
}

void ConfigCfgManager::SendAPNSInfo()
{
    // The previous request reference is dropped before the new one is made.
    m_currentrequest = nullptr;

    const ns::Value idiom = device::Settings::shared().value(kDeviceIdiomSetting);
    const bool isTablet = !idiom.isNull() && idiom.integerValue() == 1;
    // Idiom 1 means a tablet and sends device type 0; anything else, including no setting at all,
    // sends 1.
    const std::int32_t deviceType = isTablet ? 0 : 1;

    // The id and the token come from outside: escaped as components, they cannot add fields to the form.
    const std::string body = ns::format("DeviceID=%@&DeviceToken=%@&TimeMask=%d&DeviceType=%d",
        ns::stringByAddingPercentEscapesForComponent(deviceID),
        ns::stringByAddingPercentEscapesForComponent(deviceToken.value_or("")), Convert2To10(notifyMask),
        deviceType);
    // For example, a phone with mask {1, 1, 1} posts
    // "DeviceID=...&DeviceToken=...&TimeMask=7&DeviceType=1".
    m_currentrequest = PlainRequestSender::postForm(device::Settings::shared().serviceAddress(kPushRegistrationSetting), body);
}

void ConfigCfgManager::SentHistoryCount(std::int32_t count, const ns::Ref<ns::Object>& appInfo)
{
}

void ConfigCfgManager::loadCategories()
{
    ns::Value resource;
    if (std::optional<std::string> path = ns::Bundle::mainBundle().pathForResource("category", "plist"))
        resource = ns::PropertyList::dictionaryWithContentsOfFile(*path);
    // The resource keys differ from the member names: movieCategory fills appCategoryArray and
    // regionCategory fills gameCategoryArray.
    appCategoryArray = categoryList(resource["movieCategory"]);
    tvCategoryArray = categoryList(resource["tvCategory"]);
    cartoonCategoryArray = categoryList(resource["cartoonCategory"]);
    artsCategoryArray = categoryList(resource["artsCategory"]);
    gameCategoryArray = categoryList(resource["regionCategory"]);
    yearCategoryArray = categoryList(resource["yearCategory"]);
}
