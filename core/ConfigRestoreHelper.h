#pragma once
// The installer's settings, kept in the user defaults: user and channel ids, the device choices of the store
// lists, the selected store category, the package and bubble switches, the list filter and page size, and
// whether other applications' folders can be read. Creation reads every value from the user defaults (a key
// that is absent takes its default: "Category" 6100, "filterValue" 1, "showUpdateCount" and "BreakSandBox"
// YES, everything else 0, NO or no user name); values reach the user defaults only through save().
//
// Threads: any thread. Every accessor and save() hold the object's lock, so the installation manager's
// background pass may set a value while the screens read others.

#include "foundation/Object.h"

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

class ConfigRestoreHelper : public ns::Object {
public:
    static constexpr const char* kKeyUserID = "UserID";
    static constexpr const char* kKeyChannelID = "ChannelID";
    static constexpr const char* kKeyUserName = "UserName";
    static constexpr const char* kKeyTopList = "iPadOriPhone_Application";
    static constexpr const char* kKeyRecommand = "iPadOriPhone_Recommand";
    static constexpr const char* kKeySearch = "iPadOriPhone_Search";
    static constexpr const char* kKeyAuthorPage = "iPadOriPhone_AuthorPage";
    static constexpr const char* kKeyCategory = "Category";
    static constexpr const char* kKeyAutoDeletePack = "AutoDeleteInstallPackage";
    static constexpr const char* kKeyShowUpdateCount = "showUpdateCount";
    static constexpr const char* kKeyFilterValue = "filterValue";
    static constexpr const char* kKeyPageSize = "pageSize";
    static constexpr const char* kKeyBreakSandBox = "BreakSandBox";

    static constexpr std::int64_t kDefaultCategory = 6100;
    static constexpr std::int64_t kDefaultFilterValue = 1;

    ConfigRestoreHelper() = default;

    // The one instance, created (and loaded from the user defaults) on the first call under a lock. A shared
    // instance: after a reset for tests the next one loads anew, and no reference to the old one may be used.
    static ConfigRestoreHelper& sharedInstance();

    // Loads every value from the user defaults.
    ns::Ref<ConfigRestoreHelper> init();

    // Writes every value to the user defaults (numbers as 64-bit integers, switches as 0 or 1, no user name
    // removes the key) and synchronises them; false when the user defaults could not be written.
    bool save();

    std::int64_t userID() const;
    void setUserID(std::int64_t value);
    std::int64_t channelID() const;
    void setChannelID(std::int64_t value);
    std::optional<std::string> userName() const;
    void setUserName(std::optional<std::string> value);
    std::int64_t iPadOriPhone_TopList() const;
    void setIPadOriPhone_TopList(std::int64_t value);
    std::int64_t iPadOriPhone_Recommand() const;
    void setIPadOriPhone_Recommand(std::int64_t value);
    std::int64_t iPadOriPhone_Search() const;
    void setIPadOriPhone_Search(std::int64_t value);
    std::int64_t iPadOriPhone_AuthorPage() const;
    void setIPadOriPhone_AuthorPage(std::int64_t value);
    std::int64_t category() const;
    void setCategory(std::int64_t value);
    bool autoDeletePack() const;
    void setAutoDeletePack(bool value);
    bool showUpdateCount() const;
    void setShowUpdateCount(bool value);
    std::int64_t filterValue() const;
    void setFilterValue(std::int64_t value);
    std::int64_t pageSize() const;
    void setPageSize(std::int64_t value);
    bool breakSandBox() const;
    void setBreakSandBox(bool value);

private:
    mutable std::recursive_mutex m_lock; // guards every field below
    std::int64_t m_userID = 0;
    std::int64_t m_channelID = 0;
    std::optional<std::string> m_userName;
    std::int64_t m_iPadOriPhone_TopList = 0;
    std::int64_t m_iPadOriPhone_Recommand = 0;
    std::int64_t m_iPadOriPhone_Search = 0;
    std::int64_t m_iPadOriPhone_AuthorPage = 0;
    std::int64_t m_category = kDefaultCategory;
    bool m_autoDeletePack = false;
    bool m_showUpdateCount = true;
    std::int64_t m_filterValue = kDefaultFilterValue;
    std::int64_t m_pageSize = 0;
    bool m_breakSandBox = true;
};
