#pragma once
// Named notifications between components. Observers register for one name (or every name, with an
// empty name) and for one object (or any object, with a null filter). A filter that is an ns::Object
// matches that very object and is held weakly: once it is gone the registration matches nothing. Any
// other filter (a text, a number) matches an equal object.
//
// Guarantees: delivery is synchronous on the posting thread, in registration order; each registration
// is delivered, duplicates included. Observers are held weakly: a destroyed observer is skipped and its
// registration dropped, and a live one is kept alive while its handler runs. Handlers may add or remove
// registrations (their own or others') and post again; a registration removed on a thread is never
// called on that thread afterwards, not even by a delivery already under way.
//
// Any thread may call any member.

#include "foundation/Notification.h"
#include "foundation/Object.h"
#include "foundation/Value.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace ns {

class NotificationCenter {
    struct Registration;
    struct State;

public:
    using Handler = std::function<void(const Notification&)>;

    // A registration made without an observer object; destroying (or resetting) the handle removes it.
    class Observation {
    public:
        Observation() = default;
        Observation(Observation&& other) noexcept = default;
        Observation& operator=(Observation&& other) noexcept;
        Observation(const Observation&) = delete;
        Observation& operator=(const Observation&) = delete;
        ~Observation();

        // Removes the registration now; the handle is empty afterwards.
        void reset();
        explicit operator bool() const { return m_registration != nullptr; }

    private:
        friend class NotificationCenter;
        Observation(std::weak_ptr<State> state, std::shared_ptr<Registration> registration);
        std::weak_ptr<State> m_state;
        std::shared_ptr<Registration> m_registration;
    };

    NotificationCenter();
    ~NotificationCenter();
    NotificationCenter(const NotificationCenter&) = delete;
    NotificationCenter& operator=(const NotificationCenter&) = delete;

    // The process-wide centre (a shared instance: a reset for tests replaces it with an empty one).
    static NotificationCenter& defaultCenter();

    // Calls handler for each notification with that name (any name when empty) whose object matches
    // the filter, while observer lives. A null observer registers nothing.
    void addObserver(const Ref<Object>& observer, Handler handler, std::string name, Value object = {});
    // The same without an observer object: the registration lasts as long as the returned handle.
    [[nodiscard]] Observation addObserverForName(std::string name, Value object, Handler handler);

    // Removes every registration of the observer. Takes a plain pointer so that an observer can
    // remove itself from its destructor.
    void removeObserver(const Object* observer);
    // Removes the observer's registrations for that name (all names when empty) and that object
    // filter (all filters when null). A registration for every name or any object is removed only by
    // a call that also names no name or no object.
    void removeObserver(const Object* observer, std::string_view name, const Value& object = {});

    void postNotification(const Notification& notification);
    void postNotificationName(std::string name, Value object = {}, Value userInfo = {});

private:
    void add(std::shared_ptr<Registration> registration);
    std::shared_ptr<State> m_state;
};

} // namespace ns
