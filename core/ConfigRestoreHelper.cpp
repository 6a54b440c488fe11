/*
 * Keeps a set of user and display settings in the standard user defaults, mirrored in members
 * guarded by one mutex. init() loads every member from defaults, falling back per key when nothing
 * is stored, and save() writes them all back and flushes. Between those two calls the generated
 * accessors read and write only the members, so changes reach defaults only on save(). Every
 * member access, in init, save and the accessors, takes the same lock.
 */
#include "core/ConfigRestoreHelper.h"

#include "foundation/SharedInstance.h"
#include "foundation/UserDefaults.h"

namespace {

// The stored number under the key, else the fallback. Numbers are kept whole (64-bit), so that an id handed
// out by the service above 2^31 comes back as it was saved.
std::int64_t storedInteger(ns::UserDefaults& defaults, const char* key, std::int64_t fallback)
{
    // An absent key comes back as the null value, which selects the fallback. For example, no
    // stored category gives kDefaultCategory.
    const ns::Value value = defaults.objectForKey(key);
    return value.isNull() ? fallback : value.integerValue();
}

// Any stored nonzero number reads as true, so 2 is true; an absent key gives the fallback.
bool storedFlag(ns::UserDefaults& defaults, const char* key, bool fallback)
{
    const ns::Value value = defaults.objectForKey(key);
    return value.isNull() ? fallback : value.integerValue() != 0;
}

} // namespace

ConfigRestoreHelper& ConfigRestoreHelper::sharedInstance()
{
    return ns::SharedInstance<ConfigRestoreHelper>::get();
}

ns::Ref<ConfigRestoreHelper> ConfigRestoreHelper::init()
{
    ns::UserDefaults& defaults = ns::UserDefaults::standardUserDefaults();
    // The lock is held over all the loads, so another thread never sees a half-loaded set.
    std::lock_guard guard(m_lock);
    m_userID = storedInteger(defaults, kKeyUserID, 0);
    m_channelID = storedInteger(defaults, kKeyChannelID, 0);
    const ns::Value name = defaults.objectForKey(kKeyUserName);
    // A stored value of any kind other than text leaves the name unset.
    m_userName = name.isText() ? std::optional<std::string>(name.asText()) : std::nullopt;
    m_iPadOriPhone_TopList = storedInteger(defaults, kKeyTopList, 0);
    m_iPadOriPhone_Recommand = storedInteger(defaults, kKeyRecommand, 0);
    m_iPadOriPhone_Search = storedInteger(defaults, kKeySearch, 0);
    m_iPadOriPhone_AuthorPage = storedInteger(defaults, kKeyAuthorPage, 0);
    // Only category, filter value, the update-count flag and the sandbox flag have non-zero
    // fallbacks; every other key falls back to 0 or false.
    m_category = storedInteger(defaults, kKeyCategory, kDefaultCategory);
    m_autoDeletePack = storedFlag(defaults, kKeyAutoDeletePack, false);
    m_showUpdateCount = storedFlag(defaults, kKeyShowUpdateCount, true);
    m_filterValue = storedInteger(defaults, kKeyFilterValue, kDefaultFilterValue);
    m_pageSize = storedInteger(defaults, kKeyPageSize, 0);
    m_breakSandBox = storedFlag(defaults, kKeyBreakSandBox, true);
    return self<ConfigRestoreHelper>();
}

bool ConfigRestoreHelper::save()
{
    ns::UserDefaults& defaults = ns::UserDefaults::standardUserDefaults();
    std::lock_guard guard(m_lock);
    defaults.setInteger(m_userID, kKeyUserID);
    defaults.setInteger(m_channelID, kKeyChannelID);
    // An unset name removes the key rather than storing empty text, so the next init reads it back
    // as unset.
    if (m_userName)
        defaults.setObject(*m_userName, kKeyUserName);
    else
        defaults.removeObjectForKey(kKeyUserName);
    defaults.setInteger(m_iPadOriPhone_TopList, kKeyTopList);
    defaults.setInteger(m_iPadOriPhone_Recommand, kKeyRecommand);
    defaults.setInteger(m_iPadOriPhone_Search, kKeySearch);
    defaults.setInteger(m_iPadOriPhone_AuthorPage, kKeyAuthorPage);
    defaults.setInteger(m_category, kKeyCategory);
    // Flags are stored as 1 or 0, which storedFlag reads back as true or false.
    defaults.setInteger(m_autoDeletePack ? 1 : 0, kKeyAutoDeletePack);
    defaults.setInteger(m_showUpdateCount ? 1 : 0, kKeyShowUpdateCount);
    defaults.setInteger(m_filterValue, kKeyFilterValue);
    defaults.setInteger(m_pageSize, kKeyPageSize);
    defaults.setInteger(m_breakSandBox ? 1 : 0, kKeyBreakSandBox);
    // Only the flush's outcome decides the answer; the setters above report nothing.
    return defaults.synchronize();
}

// Generates a locked getter and setter for each member. The getter returns a copy taken under the
// lock, and the setter moves the passed value in under the lock, so a reader never sees an
// optional name half-assigned.
#define CONFIG_RESTORE_ACCESSORS(Type, getter, setter, member)                                                      \
    Type ConfigRestoreHelper::getter() const                                                                         \
    {                                                                                                                \
        std::lock_guard guard(m_lock);                                                                               \
        return member;                                                                                               \
    }                                                                                                                \
    void ConfigRestoreHelper::setter(Type value)                                                                     \
    {                                                                                                                \
        std::lock_guard guard(m_lock);                                                                               \
        member = std::move(value);                                                                                   \
    }

CONFIG_RESTORE_ACCESSORS(std::int64_t, userID, setUserID, m_userID)
CONFIG_RESTORE_ACCESSORS(std::int64_t, channelID, setChannelID, m_channelID)
CONFIG_RESTORE_ACCESSORS(std::optional<std::string>, userName, setUserName, m_userName)
CONFIG_RESTORE_ACCESSORS(std::int64_t, iPadOriPhone_TopList, setIPadOriPhone_TopList, m_iPadOriPhone_TopList)
CONFIG_RESTORE_ACCESSORS(std::int64_t, iPadOriPhone_Recommand, setIPadOriPhone_Recommand, m_iPadOriPhone_Recommand)
CONFIG_RESTORE_ACCESSORS(std::int64_t, iPadOriPhone_Search, setIPadOriPhone_Search, m_iPadOriPhone_Search)
CONFIG_RESTORE_ACCESSORS(std::int64_t, iPadOriPhone_AuthorPage, setIPadOriPhone_AuthorPage, m_iPadOriPhone_AuthorPage)
CONFIG_RESTORE_ACCESSORS(std::int64_t, category, setCategory, m_category)
CONFIG_RESTORE_ACCESSORS(bool, autoDeletePack, setAutoDeletePack, m_autoDeletePack)
CONFIG_RESTORE_ACCESSORS(bool, showUpdateCount, setShowUpdateCount, m_showUpdateCount)
CONFIG_RESTORE_ACCESSORS(std::int64_t, filterValue, setFilterValue, m_filterValue)
CONFIG_RESTORE_ACCESSORS(std::int64_t, pageSize, setPageSize, m_pageSize)
CONFIG_RESTORE_ACCESSORS(bool, breakSandBox, setBreakSandBox, m_breakSandBox)

#undef CONFIG_RESTORE_ACCESSORS
