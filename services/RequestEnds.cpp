/*
 * Removes the owner's observations of both end notices for this one request, matched by the
 * request as notification object.
 */
#include "services/RequestEnds.h"

#include "foundation/NotificationCenter.h"

void forgetRequestEnds(const ns::Object* owner, const ns::Ref<Request>& request)
{
    const ns::Value object { ns::Ref<ns::Object>(request) };
    auto& center = ns::NotificationCenter::defaultCenter();
    center.removeObserver(owner, RequestManager::kNotificationRequestComplete.name, object);
    center.removeObserver(owner, RequestManager::kNotificationRequestError.name, object);
}
