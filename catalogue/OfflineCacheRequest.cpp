/*
 * Keeps one process-wide handler slot guarded by a mutex. Registering moves the new handler into
 * the slot under the lock. A request copies the handler out under the lock and calls that copy
 * after the lock is released, so a handler may register another without blocking on the slot.
 */
#include "catalogue/OfflineCacheRequest.h"

#include "foundation/Log.h"
#include "foundation/SharedInstance.h"
#include "models/AppUpdateInfo.h"

#include <mutex>
#include <utility>

namespace {

// The registered handler: a shared record.
struct OfflineCacheHandlerSlot {
    std::mutex lock;
    OfflineCacheRequest::Handler handler; // guarded by lock
};

OfflineCacheHandlerSlot& offlineCacheHandlerSlot()
{
    return ns::SharedInstance<OfflineCacheHandlerSlot>::get();
}

} // namespace

void OfflineCacheRequest::registerHandler(Handler handler)
{
    OfflineCacheHandlerSlot& slot = offlineCacheHandlerSlot();
    std::lock_guard guard(slot.lock);
    slot.handler = std::move(handler);
}

bool OfflineCacheRequest::request(const ns::Ref<AppUpdateInfo>& record)
{
    if (!record)
        return false;
    // A copy, so the call goes ahead with the handler seen at this moment even if another
    // registration replaces it meanwhile.
    Handler handler;
    {
        OfflineCacheHandlerSlot& slot = offlineCacheHandlerSlot();
        std::lock_guard guard(slot.lock);
        handler = slot.handler;
    }
    if (!handler) {
        ns::log("offline cache: no download engine is registered; \"" + record->appName + "\" is not cached");
        return false;
    }
    handler(record);
    return true;
}
