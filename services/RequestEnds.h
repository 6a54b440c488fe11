#pragma once
// A request sent through the plain request queue on behalf of a main-thread owner, with its end brought back
// to the main thread. The queue reports on its own thread; there the watch only stops observing the request
// and posts the owner's member for that end (finished or failed) to the main run loop. The owner is held
// weakly: once it is gone, it hears nothing. Whether the request is still the one the owner waits for is the
// owner's to decide when its member runs; forgetRequestEnds stops observing a request it replaced.

#include "foundation/ObserveNotification.h"
#include "foundation/RunLoop.h"
#include "services/Request.h"
#include "services/RequestManager.h"

// Stops observing the request's two ends for the owner.
void forgetRequestEnds(const ns::Object* owner, const ns::Ref<Request>& request);

template <class Owner, class RequestType>
void sendWatchingEnds(const ns::Ref<Owner>& owner, const ns::Ref<RequestType>& request,
    void (Owner::*finished)(const ns::Ref<RequestType>&), void (Owner::*failed)(const ns::Ref<RequestType>&))
{
    const ns::Weak<Owner> weak = owner;
    const auto hop = [weak, request](void (Owner::*end)(const ns::Ref<RequestType>&)) {
        return [weak, request, end](Owner& me) {
            forgetRequestEnds(&me, request);
            ns::RunLoop::main()->post([weak, request, end] {
                if (const auto strong = weak.lock())
                    ((*strong).*end)(request);
            });
        };
    };
    // Observe before handing over: the queue may report at once.
    const ns::Value object { ns::Ref<ns::Object>(request) };
    ns::observeNotification(owner, RequestManager::kNotificationRequestComplete, hop(finished), object);
    ns::observeNotification(owner, RequestManager::kNotificationRequestError, hop(failed), object);
    RequestManager::getInstance().addHttpRequst(request);
}
