#pragma once
// The observed side of key-value observing, mixed into an ns::Object subclass
// (class Handler : public ns::Object, public ns::KeyValueObservable). Observers register for one key
// with options and a context text; a change made through setValue, or announced with
// willChangeValueForKey / didChangeValueForKey around a change of a member the subclass reads back
// in valueForKey, is reported to them synchronously on the changing thread, in registration order.
//
// Observers are held weakly: a destroyed observer is skipped and its registration dropped, and a live
// one is kept alive while it is told. An observer may remove itself or others while being told; a
// registration removed on a thread is never told on that thread afterwards. Key paths are single keys.
//
// Any thread may call any member; a will/did pair for one key must come from one thread.

#include "foundation/KeyValueObserver.h"
#include "foundation/Object.h"
#include "foundation/Value.h"

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ns {

class KeyValueObservable {
public:
    KeyValueObservable(const KeyValueObservable&) = delete;
    KeyValueObservable& operator=(const KeyValueObservable&) = delete;
    virtual ~KeyValueObservable();

    // Registers observer for changes of keyPath. The observer must implement KeyValueObserver;
    // a null observer or one that does not registers nothing (and logs a line). Registering twice
    // gives two reports per change.
    void addObserver(const Ref<Object>& observer, std::string keyPath, KeyValueObservingOptions options,
        std::string context);
    // Removes the observer's latest registration for keyPath; nothing when it has none. Takes a plain
    // pointer so that it works from the observer's destructor.
    void removeObserver(const Object* observer, std::string_view keyPath);

    // The current value of a property: by default what setValue stored (null when never set).
    // Subclasses that keep a property in a member answer it here.
    virtual Value valueForKey(std::string_view key) const;
    // Stores the value of a property and reports the change.
    void setValue(Value value, std::string_view key);

    // Announce a change of a property that valueForKey reads: will before it (the old value is read
    // then), did after it (the new value is read and the observers are told).
    void willChangeValueForKey(std::string_view key);
    void didChangeValueForKey(std::string_view key);

protected:
    KeyValueObservable() = default;

private:
    struct Registration;
    bool wantsOldValue(std::string_view key) const;
    void notify(std::string_view key, const std::optional<Value>& oldValue, const Value& newValue);

    mutable std::mutex m_lock; // guards the three members below
    std::vector<std::shared_ptr<Registration>> m_registrations; // in registration order
    Dictionary m_values; // properties stored by setValue
    Dictionary m_oldValues; // values read by willChangeValueForKey, until the matching did
};

} // namespace ns
