/*
 * Keeps registrations and stored values behind m_lock and tells observers outside it. A change
 * arrives through setValue, or through willChangeValueForKey then didChangeValueForKey, which park
 * the old value in m_oldValues in between; both paths end in notify. notify drops registrations
 * whose observer is gone and copies the ones for the key. It then calls each observer with a
 * change dictionary built from that registration's options. The shared removed flag lets a call
 * already under way skip registrations taken out after the copy.
 */
#include "foundation/KeyValueObservable.h"

#include "foundation/Log.h"

#include <algorithm>
#include <atomic>
#include <utility>

namespace ns {

struct KeyValueObservable::Registration {
    Weak<Object> observer;
    // The observer's address, compared by removeObserver. The lookup still works once the weak
    // reference has expired, as in the observer's destructor.
    const Object* observerKey = nullptr;
    KeyValueObserver* protocol = nullptr; // valid while observer is alive
    std::string keyPath;
    KeyValueObservingOptions options = KeyValueObservingOptions::None;
    std::string context;
    // Set under the owner's lock when the registration leaves the list.
    std::atomic<bool> removed { false };
};

KeyValueObservable::~KeyValueObservable() = default;

void KeyValueObservable::addObserver(const Ref<Object>& observer, std::string keyPath, KeyValueObservingOptions options,
    std::string context)
{
    if (!observer)
        return;
    // The observer must also derive from KeyValueObserver; dynamic_cast finds that interface on
    // the object.
    auto* protocol = dynamic_cast<KeyValueObserver*>(observer.get());
    if (!protocol) {
        log("key-value observing: " + observer->className() + " does not observe values; not registered for "
            + keyPath);
        return;
    }
    auto registration = std::make_shared<Registration>();
    registration->observer = observer;
    registration->observerKey = observer.get();
    registration->protocol = protocol;
    registration->keyPath = std::move(keyPath);
    registration->options = options;
    registration->context = std::move(context);
    // The registration is fully built before locking; the lock is held only to append it.
    std::lock_guard guard(m_lock);
    m_registrations.push_back(std::move(registration));
}

void KeyValueObservable::removeObserver(const Object* observer, std::string_view keyPath)
{
    std::lock_guard guard(m_lock);
    // Searches from the end so that, of duplicate registrations, the latest goes first.
    auto latest = std::find_if(m_registrations.rbegin(), m_registrations.rend(), [&](const auto& registration) {
        return registration->observerKey == observer && registration->keyPath == keyPath;
    });
    if (latest == m_registrations.rend())
        return;
    (*latest)->removed = true;
    // std::next(latest).base() is the forward iterator to the element latest points at.
    m_registrations.erase(std::next(latest).base());
}

Value KeyValueObservable::valueForKey(std::string_view key) const
{
    std::lock_guard guard(m_lock);
    auto found = m_values.find(key);
    return found == m_values.end() ? Value() : found->second;
}

// Reads m_registrations without locking; every caller holds m_lock.
bool KeyValueObservable::wantsOldValue(std::string_view key) const
{
    return std::any_of(m_registrations.begin(), m_registrations.end(), [&](const auto& registration) {
        return registration->keyPath == key && hasOption(registration->options, KeyValueObservingOptions::Old);
    });
}

void KeyValueObservable::setValue(Value value, std::string_view key)
{
    std::optional<Value> oldValue;
    {
        std::lock_guard guard(m_lock);
        // Inserts a null slot on first set, so the old value of a key never set before is null.
        auto [slot, inserted] = m_values.try_emplace(std::string(key));
        // The old value is kept only when some registration for this key asked for Old. Otherwise
        // oldValue stays empty and notify reports null for any Old request.
        if (wantsOldValue(key))
            oldValue = std::move(slot->second);
        slot->second = value;
    }
    // Runs after the lock is released, since std::mutex is not recursive and observers may read or
    // set values while told.
    notify(key, oldValue, value);
}

void KeyValueObservable::willChangeValueForKey(std::string_view key)
{
    {
        std::lock_guard guard(m_lock);
        // With no registration asking for Old nothing is parked, and didChangeValueForKey reports
        // no old value.
        if (!wantsOldValue(key))
            return;
    }
    // The lock is released first because valueForKey may be overridden, and the default locks
    // m_lock itself.
    Value oldValue = valueForKey(key);
    std::lock_guard guard(m_lock);
    m_oldValues.insert_or_assign(std::string(key), std::move(oldValue));
}

void KeyValueObservable::didChangeValueForKey(std::string_view key)
{
    std::optional<Value> oldValue;
    {
        std::lock_guard guard(m_lock);
        if (auto pending = m_oldValues.find(key); pending != m_oldValues.end()) {
            oldValue = std::move(pending->second);
            m_oldValues.erase(pending);
        }
    }
    // valueForKey is read unlocked here, after the subclass has made its change.
    notify(key, oldValue, valueForKey(key));
}

void KeyValueObservable::notify(std::string_view key, const std::optional<Value>& oldValue, const Value& newValue)
{
    // Tell from a copy, outside the lock, so that observers may change the registrations.
    std::vector<std::shared_ptr<Registration>> targets;
    {
        std::lock_guard guard(m_lock);
        // Prunes dead observers for every key, not only the changed one, marking each as removed.
        std::erase_if(m_registrations, [&](const std::shared_ptr<Registration>& registration) {
            if (registration->observer.expired()) {
                registration->removed = true;
                return true;
            }
            if (registration->keyPath == key)
                targets.push_back(registration);
            return false;
        });
    }
    if (targets.empty())
        return;
    Ref<Object> object;
    // Cross-casts to the Object side of the mixed-in class. When that side is missing, observers
    // get a null object.
    if (auto* self = dynamic_cast<Object*>(this))
        object = self->self();
    const std::string keyPath(key);
    for (const auto& registration : targets) {
        // Skips registrations removed after the copy was taken.
        if (registration->removed)
            continue;
        // Keeps the observer alive for the call; one that died since the copy is skipped.
        Ref<Object> keepAlive = registration->observer.lock();
        if (!keepAlive)
            continue;
        // Only the keys the options ask for appear; a registration with neither New nor Old gets
        // an empty dictionary.
        Value change = Dictionary {};
        if (hasOption(registration->options, KeyValueObservingOptions::New))
            change.set(std::string(kKeyValueChangeNewKey), newValue);
        if (hasOption(registration->options, KeyValueObservingOptions::Old))
            change.set(std::string(kKeyValueChangeOldKey), oldValue.value_or(Value()));
        registration->protocol->observeValueForKeyPath(keyPath, object, change, registration->context);
    }
}

} // namespace ns
