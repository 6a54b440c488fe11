#pragma once
// The application's own settings: the settings property list "Hub460Confige.plist" in Documents (city, theme,
// user, the three archived profiles, the Wi-Fi reminder, the push token and notification switches, the tile
// size mode), the day/night theme chosen when that file is first made, and the six category lists of the
// catalogue's category picker, built from the bundle resource "category.plist" at every start.
//
// Guarantees: save() writes the whole file atomically, so a failed save leaves the previous file whole; a
// settings file that cannot be read counts as an empty one (texts unset, numbers 0, flags NO, theme 0) and is
// not made again; the push token is never logged.
//
// Threads: singleton() from any thread (it creates the instance under a lock); everything else on the main
// thread, where start() runs once at start-up and the screens read and write the fields.

#include "foundation/Object.h"
#include "foundation/Value.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class CategoryObject;
class SettingProfile;
class ThemeInfo;
class WeatherInfo;

class ConfigCfgManager : public ns::Object {
public:
    // The notification mask: three bits, most significant first.
    using NotifyMask = std::array<std::int32_t, 3>;

    static constexpr const char* kConfigFileName = "Hub460Confige.plist";
    static constexpr const char* kKeyCity = "KEY_CITY";
    static constexpr const char* kKeyCityName = "KEY_CITYName";
    static constexpr const char* kKeyTheme = "KEY_THEME";
    static constexpr const char* kKeyUserID = "KEY_UserID";
    static constexpr const char* kKeyUserName = "KEY_UserName";
    static constexpr const char* kKeyLimitProfile = "KEY_LimitProfile";
    static constexpr const char* kKeyAppProfile = "KEY_AppProfile";
    static constexpr const char* kKeyGameProfile = "KEY_GameProfile";
    static constexpr const char* kKeyWIFI = "KEY_WIFI";
    static constexpr const char* kKeyDeviceToken = "KEY_DeviceToken";
    static constexpr const char* kKeyNotifySlience = "KEY_NotifySlience";
    static constexpr const char* kKeyNotifyMask = "KEY_NotifyMask";
    static constexpr const char* kKeySizeMode = "KEY_SizeMode";

    // The first-start city: its weather-service id and name.
    static constexpr const char* kDefaultCity = "101010100";
    static constexpr const char* kDefaultCityName = "北京";

    // The setting that tells the device's user-interface idiom (0 phone, 1 tablet); a phone when absent.
    static constexpr const char* kDeviceIdiomSetting = "DeviceIdiom";

    std::optional<std::string> userName;
    std::int64_t userID = 0;
    ns::Ref<ThemeInfo> currentTheme;
    std::optional<std::string> currentCity;
    std::optional<std::string> currentCityName;
    ns::Ref<WeatherInfo> currentWeather;
    std::string DocumentPath;
    std::string filePath;
    std::vector<ns::Ref<CategoryObject>> appCategoryArray;     // film genres
    std::vector<ns::Ref<CategoryObject>> tvCategoryArray;      // TV-series genres
    std::vector<ns::Ref<CategoryObject>> cartoonCategoryArray; // cartoon genres
    std::vector<ns::Ref<CategoryObject>> artsCategoryArray;    // variety-show genres
    std::vector<ns::Ref<CategoryObject>> gameCategoryArray;    // regions
    std::vector<ns::Ref<CategoryObject>> yearCategoryArray;    // years
    std::int64_t appcategoryindex = 0;
    std::int64_t gamecategoryindex = 0;
    ns::Ref<SettingProfile> limitprofile;
    ns::Ref<SettingProfile> appprofile;
    ns::Ref<SettingProfile> gameprofile;
    bool isWIFIRemind = false;
    std::int32_t sizemodel = 0;
    bool isNotifySlience = false;
    std::optional<NotifyMask> notifyMask;
    std::string deviceID;
    std::optional<std::string> deviceToken; // a secret: never logged

    ConfigCfgManager();
    ~ConfigCfgManager() override;

    // The one instance, created on the first call under a lock. A shared instance: after a reset for tests the
    // next one is fresh, and no reference to the old one may be used.
    static ConfigCfgManager& singleton();

    // Every field zero, empty or unset.
    ns::Ref<ConfigCfgManager> init();

    // Finds the settings file in Documents and reads it, or makes it with the first-start values when it is
    // missing; then builds the six category lists anew and selects the first entry of the film and region lists.
    void start();
    // The first-start values (theme 2 when the local hour is 0, else 1), then save().
    void CreateConfigFile();
    // Sets every field from its key of the settings dictionary (anything that is not a dictionary reads as an
    // empty one); a profile that is missing or cannot be decoded becomes a new one.
    void ReadConfigFile(const ns::Value& dictionary);
    // Writes every setting to the file atomically; false (and a log line) when it could not be written, in
    // which case the previous file is left as it was. Unset texts are written empty, an unset mask as 0.
    bool save();

    // The mask of a value: its three low bits, most significant first; all zero for 0 or below; nothing above 7.
    static std::optional<NotifyMask> Convert10To2(std::int32_t value);
    // The value of a mask: buffer[0] * 4 + buffer[1] * 2 + buffer[2]; 0 for no mask.
    static std::int32_t Convert2To10(const std::optional<NotifyMask>& mask);

    // Always the empty text.
    std::string getDeviceID() const;
    // The free space of the file system holding the home folder, scaled to " KB", " MB" or " GB" (" B" while
    // it is 1024 bytes or less).
    std::pair<float, std::string> getTotalDiskSpace() const;
    // The reachability of the setting "ReachabilityHost" by the network checker's rule: 0 not reachable (also
    // when the host cannot be asked), 1 Wi-Fi, 2 cellular; -1 for any other state.
    std::int32_t GetNetRemind() const;
    // Registers the device for push notices: a form POST of the device id, token, notification mask and device
    // type to the setting "PushRegistrationAddress", handed to the plain request queue (PlainRequestSender). The request replaces
    // the one sent before.
    void SendAPNSInfo();
    // Does nothing; the app-deals lists call it on a download tap.
    void SentHistoryCount(std::int32_t count, const ns::Ref<ns::Object>& appInfo);

private:
    void loadCategories();

    ns::Ref<ns::Object> m_currentrequest; // the pending push registration (a request of the plain queue)
};
