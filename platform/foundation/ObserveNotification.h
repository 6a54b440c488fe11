#pragma once
// Observing notifications on behalf of an object. The centre holds the object weakly, and the handler reaches
// it through a weak handle: the registration neither keeps the object alive nor calls it once it is gone,
// and it ends with the object. One line at the call site:
//
//     ns::observeNotification(me, "Some_Name", &Screen::onSomeName);
//
// The handler is a member (or any callable) taking the object and the notification, or the object alone.
// It runs on the posting thread, as every handler of the centre does.

#include "foundation/NotificationCenter.h"

#include <functional>
#include <string>
#include <type_traits>
#include <utility>

namespace ns {

template <class T, class Handler>
void observeNotification(const Ref<T>& observer, std::string name, Handler handler, Value object = {})
{
    static_assert(std::is_invocable_v<Handler&, T&, const Notification&> || std::is_invocable_v<Handler&, T&>,
        "the handler takes the observer, and perhaps the notification");
    NotificationCenter::defaultCenter().addObserver(
        observer,
        [weak = Weak<T>(observer), handler = std::move(handler)](const Notification& notification) {
            const auto strong = weak.lock();
            if (!strong)
                return;
            if constexpr (std::is_invocable_v<Handler&, T&, const Notification&>)
                std::invoke(handler, *strong, notification);
            else
                std::invoke(handler, *strong);
        },
        std::move(name), std::move(object));
}

} // namespace ns
