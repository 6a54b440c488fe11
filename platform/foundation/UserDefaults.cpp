/*
 * Keeps a stored dictionary, loaded lazily from a property-list file, above an in-memory layer of
 * registered fallbacks, all under one mutex. Every access to the stored values takes the lock and
 * calls loadLocked first, so the file is read once, at first use. Each change rewrites the whole
 * dictionary through persistLocked, and its outcome is kept in m_unsaved so that synchronize can
 * retry. The typed getters and setters all route through objectForKey and setObject.
 */
#include "foundation/UserDefaults.h"

#include "foundation/Bundle.h"
#include "foundation/FileIO.h"
#include "foundation/Log.h"
#include "foundation/PropertyList.h"
#include "foundation/Sandbox.h"
#include "foundation/SharedInstance.h"
#include "foundation/Text.h"

namespace ns {

namespace {

// The defaults' file name; the identifier comes from a file, so it must stay one plain path component.
std::string domainFileName()
{
    const std::string identifier = Bundle::mainBundle().bundleIdentifier();
    // The check rejects an identifier that is empty or holds "/" or "..", so the name stays one
    // component; "a.b.c" gives "a.b.c.plist".
    if (identifier.empty() || identifier.find('/') != std::string::npos || identifier.find("..") != std::string::npos) {
        log("UserDefaults: the bundle identifier \"" + identifier + "\" cannot name a file; using UserDefaults.plist");
        return "UserDefaults.plist";
    }
    return identifier + ".plist";
}

} // namespace

UserDefaults& UserDefaults::standardUserDefaults()
{
    // Process lifetime, usable from other objects' destructors.
    return SharedInstance<UserDefaults>::get([] { return Ref<UserDefaults>(new UserDefaults); });
}

void UserDefaults::loadLocked()
{
    if (m_loaded)
        return;
    // The flag is set before the file is read, so a missing or unreadable file is never read
    // again; the values simply start empty.
    m_loaded = true;
    // The path is fixed at the first load, so this instance keeps using it afterwards.
    m_path = Sandbox::preferencesPath() + "/" + domainFileName();
    // Nothing writes the file yet, so any temporary file beside it is what a killed write left behind.
    removeAtomicWriteLeftovers(m_path);
    // A null result leaves the values empty with no log line, while any other value that is not a
    // dictionary is logged and ignored.
    const Value stored = PropertyList::readFile(m_path);
    if (stored.isDictionary())
        m_values = stored.asDictionary();
    else if (!stored.isNull())
        log("UserDefaults: " + m_path + " is not a dictionary; starting empty");
}

void UserDefaults::persistLocked()
{
    // The whole dictionary is written every time, so m_unsaved tells only whether the latest write
    // failed; a later successful write clears it because that write carries every earlier change
    // too.
    m_unsaved = !PropertyList::writeFile(Value(m_values), m_path, PropertyList::Format::Binary);
}

Value UserDefaults::objectForKey(std::string_view key)
{
    std::lock_guard guard(m_lock);
    loadLocked();
    // Stored values shadow registered ones, so a stored key that is later removed shows its
    // registered value again.
    if (const auto found = m_values.find(key); found != m_values.end())
        return found->second;
    if (const auto found = m_registered.find(key); found != m_registered.end())
        return found->second;
    return {};
}

void UserDefaults::setObject(const Value& value, std::string_view key)
{
    // Null means removal, so setObject never stores a null value.
    if (value.isNull()) {
        removeObjectForKey(key);
        return;
    }
    // A key that a property list cannot hold would make every later write of the whole file fail.
    if (!PropertyList::isPropertyList(Value(std::string(key)))) {
        // The key is passed through makeValidUTF8 here because it failed the UTF-8 check, which
        // keeps the log line itself valid text.
        log("UserDefaults: refused the key \"" + makeValidUTF8(key) + "\": a property list key must be UTF-8 text without NUL");
        return;
    }
    if (!PropertyList::isPropertyList(value)) {
        log("UserDefaults: refused a value that a property list cannot hold for the key \"" + std::string(key) + "\"");
        return;
    }
    std::lock_guard guard(m_lock);
    loadLocked();
    // Setting a key that already exists replaces its value.
    m_values.insert_or_assign(std::string(key), value);
    persistLocked();
}

void UserDefaults::removeObjectForKey(std::string_view key)
{
    std::lock_guard guard(m_lock);
    loadLocked();
    const auto found = m_values.find(key);
    // Removing an absent key writes nothing to the file.
    if (found == m_values.end())
        return;
    m_values.erase(found);
    persistLocked();
}

std::optional<std::string> UserDefaults::stringForKey(std::string_view key)
{
    const Value value = objectForKey(key);
    // isNumber includes flags, so a stored true answers "1"; data, arrays and dictionaries answer
    // nothing.
    if (value.isText() || value.isNumber())
        return value.stringValue();
    return std::nullopt;
}

std::int64_t UserDefaults::integerForKey(std::string_view key)
{
    return objectForKey(key).integerValue();
}

bool UserDefaults::boolForKey(std::string_view key)
{
    return objectForKey(key).boolValue();
}

double UserDefaults::doubleForKey(std::string_view key)
{
    return objectForKey(key).doubleValue();
}

float UserDefaults::floatForKey(std::string_view key)
{
    // The value is read as a double and then narrowed, so texts and integers convert through
    // doubleValue first.
    return static_cast<float>(objectForKey(key).doubleValue());
}

std::optional<Data> UserDefaults::dataForKey(std::string_view key)
{
    Value value = objectForKey(key);
    return value.isData() ? std::optional<Data>(value.asData()) : std::nullopt;
}

std::optional<Array> UserDefaults::arrayForKey(std::string_view key)
{
    Value value = objectForKey(key);
    return value.isArray() ? std::optional<Array>(value.asArray()) : std::nullopt;
}

std::optional<Dictionary> UserDefaults::dictionaryForKey(std::string_view key)
{
    Value value = objectForKey(key);
    return value.isDictionary() ? std::optional<Dictionary>(value.asDictionary()) : std::nullopt;
}

void UserDefaults::setInteger(std::int64_t value, std::string_view key)
{
    setObject(Value(value), key);
}

void UserDefaults::setBool(bool value, std::string_view key)
{
    setObject(Value(value), key);
}

void UserDefaults::setDouble(double value, std::string_view key)
{
    setObject(Value(value), key);
}

void UserDefaults::setFloat(float value, std::string_view key)
{
    setObject(Value(value), key);
}

void UserDefaults::registerDefaults(const Dictionary& defaults)
{
    std::lock_guard guard(m_lock);
    // A later registration replaces an earlier one key by key; nothing is loaded or written, so
    // registering never touches the file.
    for (const auto& [key, value] : defaults)
        m_registered.insert_or_assign(key, value);
}

Dictionary UserDefaults::dictionaryRepresentation()
{
    std::lock_guard guard(m_lock);
    loadLocked();
    // Registered values are copied first and then overwritten by stored ones: registered {a=1,
    // b=2} with stored {b=3} gives {a=1, b=3}.
    Dictionary merged = m_registered;
    for (const auto& [key, value] : m_values)
        merged.insert_or_assign(key, value);
    return merged;
}

bool UserDefaults::synchronize()
{
    std::lock_guard guard(m_lock);
    loadLocked();
    // The file is rewritten only after a failed write; otherwise this answers true without
    // touching the file.
    if (m_unsaved)
        persistLocked();
    return !m_unsaved;
}

std::string UserDefaults::filePath()
{
    std::lock_guard guard(m_lock);
    // Loading first means the path is set even when no value has been used yet.
    loadLocked();
    return m_path;
}

} // namespace ns
