#pragma once
// The application's user defaults: a persistent dictionary of property-list values above a registration
// layer of fallback values (registerDefaults) that is never written.
//
// The values live in Library/Preferences/<bundle identifier>.plist of the sandbox that is current when they
// are first used (a binary property list; "UserDefaults.plist" when the bundle has no usable identifier) and
// are loaded from there at first use. Every change is written through to the file at once, atomically, so no
// change waits for synchronize(); synchronize() writes again only when an earlier write failed, and answers
// whether the file holds every change. A value or a key that a property list cannot hold (a key that is not
// UTF-8 or holds a NUL) is refused with a log line, and the other keys keep being saved. Temporary files that
// a killed write left beside the file are removed when the values are loaded.
// Any thread.

#include "foundation/Value.h"

#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace ns {

class UserDefaults {
public:
    // The process's defaults (a shared instance: after a reset for tests, the next use loads again from the
    // current sandbox, with no registrations).
    static UserDefaults& standardUserDefaults();

    // The stored value, else the registered one, else null: null tells that the key is absent.
    Value objectForKey(std::string_view key);
    // Stores the value; a null value removes the key.
    void setObject(const Value& value, std::string_view key);
    void removeObjectForKey(std::string_view key);

    // Typed readings of objectForKey(). Texts answer for texts and numbers; numbers and flags read texts
    // leniently ("12", "YES", "1"); data, arrays and dictionaries answer only for their own kind.
    std::optional<std::string> stringForKey(std::string_view key);
    std::int64_t integerForKey(std::string_view key);
    bool boolForKey(std::string_view key);
    double doubleForKey(std::string_view key);
    float floatForKey(std::string_view key);
    std::optional<Data> dataForKey(std::string_view key);
    std::optional<Array> arrayForKey(std::string_view key);
    std::optional<Dictionary> dictionaryForKey(std::string_view key);

    void setInteger(std::int64_t value, std::string_view key);
    void setBool(bool value, std::string_view key);
    void setDouble(double value, std::string_view key);
    void setFloat(float value, std::string_view key);

    // Adds fallback values for absent keys; they are not persisted.
    void registerDefaults(const Dictionary& defaults);
    // Registered and stored values together, the stored ones winning.
    Dictionary dictionaryRepresentation();

    bool synchronize();

    // The file the values are kept in.
    std::string filePath();

private:
    UserDefaults() = default;
    void loadLocked();
    void persistLocked();

    std::mutex m_lock;
    // guarded by m_lock:
    bool m_loaded = false;
    bool m_unsaved = false;
    std::string m_path;
    Dictionary m_values;
    Dictionary m_registered;
};

} // namespace ns
