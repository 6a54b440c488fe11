/*
 * Posts the two list notices by handing each post to the main thread without waiting; the
 * installed-list notice carries its number as its object.
 */
#include "downloads/InstallListNotices.h"

#include "foundation/NoticeName.h"
#include "foundation/Thread.h"
#include "models/Notices.h"

void postUpdateListFinished()
{
    ns::performOnMainThread([] { ns::postNotice(notice::kUpdateAppListFinished); }, ns::Wait::No);
}

void postInstalledListFinished(std::int64_t which)
{
    ns::performOnMainThread(
        [which] { ns::NotificationCenter::defaultCenter().postNotificationName(notice::kInstalledAppListFinished, ns::Value(which)); },
        ns::Wait::No);
}
