#include "foundation/NotificationCenter.h"

#include "foundation/SharedInstance.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <utility>
#include <vector>

namespace ns {

struct NotificationCenter::Registration {
    // The observer, when there is one; observerKey identifies it even while it is being destroyed.
    Weak<Object> observer;
    const Object* observerKey = nullptr;
    Handler handler;
    std::string name; // empty: every name
    // The object filter: an object by identity (weakly held), or any other value by equality.
    Weak<Object> filterObject;
    const Object* filterKey = nullptr;
    Value filterValue; // null with no filterKey: any object
    // Set under the centre's lock when the registration leaves the list; read by deliveries that
    // copied it before.
    std::atomic<bool> removed { false };

    void setFilter(Value object)
    {
        if (object.isObject()) {
            Ref<Object> filter = object.asObject();
            filterKey = filter.get();
            filterObject = filter;
        } else {
            filterValue = std::move(object);
        }
    }

    bool isDead() const
    {
        return (observerKey && observer.expired()) || (filterKey && filterObject.expired());
    }

    bool matches(const Notification& notification) const
    {
        if (!name.empty() && name != notification.name())
            return false;
        if (filterKey) {
            // The notification keeps its object alive, so the same address on a live filter is the
            // same object. (Locking the filter here could make this the last owner, under the lock.)
            return notification.object().isObject() && notification.object().asObject().get() == filterKey
                && !filterObject.expired();
        }
        return filterValue.isNull() || filterValue == notification.object();
    }

    bool hasFilter(const Value& object) const
    {
        if (object.isObject())
            return filterKey && filterKey == object.asObject().get();
        return !filterKey && !filterValue.isNull() && filterValue == object;
    }
};

struct NotificationCenter::State {
    std::mutex lock; // guards registrations
    std::vector<std::shared_ptr<Registration>> registrations; // in registration order

    // Removes the matching registrations. They are released after the lock is let go, since their
    // handlers may hold the last reference to an object that removes registrations as it dies.
    template <class Predicate>
    void removeIf(Predicate predicate)
    {
        std::vector<std::shared_ptr<Registration>> removedRegistrations;
        std::lock_guard guard(lock);
        std::erase_if(registrations, [&](const std::shared_ptr<Registration>& registration) {
            if (!predicate(*registration))
                return false;
            registration->removed = true;
            removedRegistrations.push_back(registration);
            return true;
        });
    }
};

NotificationCenter::Observation::Observation(std::weak_ptr<State> state, std::shared_ptr<Registration> registration)
    : m_state(std::move(state))
    , m_registration(std::move(registration))
{
}

NotificationCenter::Observation& NotificationCenter::Observation::operator=(Observation&& other) noexcept
{
    if (this != &other) {
        reset();
        m_state = std::move(other.m_state);
        m_registration = std::move(other.m_registration);
    }
    return *this;
}

NotificationCenter::Observation::~Observation()
{
    reset();
}

void NotificationCenter::Observation::reset()
{
    if (!m_registration)
        return;
    if (auto state = m_state.lock()) {
        const Registration* mine = m_registration.get();
        state->removeIf([mine](const Registration& registration) { return &registration == mine; });
    }
    m_registration->removed = true;
    m_registration.reset();
    m_state.reset();
}

NotificationCenter::NotificationCenter()
    : m_state(std::make_shared<State>())
{
}

NotificationCenter::~NotificationCenter() = default;

NotificationCenter& NotificationCenter::defaultCenter()
{
    // Never destroyed, so that observers going away during process exit can still remove themselves.
    return SharedInstance<NotificationCenter>::get();
}

void NotificationCenter::add(std::shared_ptr<Registration> registration)
{
    std::lock_guard guard(m_state->lock);
    m_state->registrations.push_back(std::move(registration));
}

void NotificationCenter::addObserver(const Ref<Object>& observer, Handler handler, std::string name, Value object)
{
    if (!observer || !handler)
        return;
    auto registration = std::make_shared<Registration>();
    registration->observer = observer;
    registration->observerKey = observer.get();
    registration->handler = std::move(handler);
    registration->name = std::move(name);
    registration->setFilter(std::move(object));
    add(std::move(registration));
}

NotificationCenter::Observation NotificationCenter::addObserverForName(std::string name, Value object, Handler handler)
{
    if (!handler)
        return {};
    auto registration = std::make_shared<Registration>();
    registration->handler = std::move(handler);
    registration->name = std::move(name);
    registration->setFilter(std::move(object));
    add(registration);
    return Observation(m_state, std::move(registration));
}

void NotificationCenter::removeObserver(const Object* observer)
{
    if (!observer)
        return;
    m_state->removeIf([observer](const Registration& registration) { return registration.observerKey == observer; });
}

void NotificationCenter::removeObserver(const Object* observer, std::string_view name, const Value& object)
{
    if (!observer)
        return;
    m_state->removeIf([&](const Registration& registration) {
        return registration.observerKey == observer && (name.empty() || registration.name == name)
            && (object.isNull() || registration.hasFilter(object));
    });
}

void NotificationCenter::postNotification(const Notification& notification)
{
    // Deliver outside the lock, from a copy, so that handlers may change the registrations.
    std::vector<std::shared_ptr<Registration>> targets;
    std::vector<std::shared_ptr<Registration>> deadRegistrations;
    {
        std::lock_guard guard(m_state->lock);
        std::erase_if(m_state->registrations, [&](const std::shared_ptr<Registration>& registration) {
            if (registration->isDead()) {
                registration->removed = true;
                deadRegistrations.push_back(registration);
                return true;
            }
            if (registration->matches(notification))
                targets.push_back(registration);
            return false;
        });
    }
    for (const auto& registration : targets) {
        if (registration->removed)
            continue;
        Ref<Object> keepAlive;
        if (registration->observerKey) {
            keepAlive = registration->observer.lock();
            if (!keepAlive)
                continue;
        }
        registration->handler(notification);
    }
}

void NotificationCenter::postNotificationName(std::string name, Value object, Value userInfo)
{
    postNotification(Notification(std::move(name), std::move(object), std::move(userInfo)));
}

} // namespace ns
