/*
 * Builds a notification, moving its name, object and user info into the members.
 */
#include "foundation/Notification.h"

#include <utility>

namespace ns {

Notification::Notification(std::string name, Value object, Value userInfo)
    : m_name(std::move(name))
    , m_object(std::move(object))
    , m_userInfo(std::move(userInfo))
{
}

} // namespace ns
