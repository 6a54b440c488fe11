#pragma once
// A notification name together with the type its object carries, so that the poster and the observers of a
// notice agree on its object through the compiler rather than by reading each other's code. Payload is the
// class of the object (NoObject for a notice that carries none); a user-info dictionary, where a notice has
// one, is described beside its name.

#include "foundation/NotificationCenter.h"
#include "foundation/Object.h"
#include "foundation/Value.h"

#include <string>

namespace ns {

// The payload of a notice without an object.
struct NoObject {};

template <class Payload>
struct NoticeName {
    const char* name;
    constexpr operator const char*() const { return name; }
    operator std::string() const { return name; }
};

// Posts the notice with its object (and user info) on the default centre, on the calling thread.
template <class Payload>
void postNotice(NoticeName<Payload> notice, const Ref<Payload>& object, Value userInfo = {})
{
    NotificationCenter::defaultCenter().postNotificationName(notice.name, Value(object), std::move(userInfo));
}
inline void postNotice(NoticeName<NoObject> notice, Value userInfo = {})
{
    NotificationCenter::defaultCenter().postNotificationName(notice.name, {}, std::move(userInfo));
}

// The object of a notification of the notice; null when it carries none of the payload's class.
template <class Payload>
Ref<Payload> noticeObject(NoticeName<Payload>, const Notification& notification)
{
    return notification.object().template asObject<Payload>();
}

} // namespace ns
