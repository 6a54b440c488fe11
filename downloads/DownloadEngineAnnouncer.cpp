#include "downloads/DownloadEngineAnnouncer.h"

#include "downloads/DownloadManagerDelegate.h"
#include "foundation/RunLoop.h"
#include "foundation/Thread.h"
#include "foundation/ThreadCheck.h"
#include "models/AppUpdateInfo.h"

#include <utility>

namespace {

void postOnMainThread(const char* name, ns::Value object)
{
    auto post = [name, object = std::move(object)] { ns::NotificationCenter::defaultCenter().postNotificationName(name, object); };
    if (ns::Thread::isMainThread())
        post();
    else
        ns::RunLoop::main()->post(std::move(post));
}

} // namespace

std::shared_ptr<DownloadManagerDelegate> DownloadEngineAnnouncer::delegate() const
{
    ns::checkMainThread();
    return m_delegate.lock();
}

void DownloadEngineAnnouncer::setDelegate(const std::shared_ptr<DownloadManagerDelegate>& delegate)
{
    ns::checkMainThread();
    m_delegate = delegate;
}

void DownloadEngineAnnouncer::listsChanged()
{
    ns::RunLoop::main()->post([weak = ns::Weak<DownloadEngineAnnouncer>(self<DownloadEngineAnnouncer>())] {
        if (const auto announcer = weak.lock())
            if (const auto delegate = announcer->delegate())
                delegate->listsChanged();
    });
}

void DownloadEngineAnnouncer::transferFinished()
{
    if (const auto delegate = this->delegate())
        delegate->updateModal();
}

void DownloadEngineAnnouncer::post(ns::NoticeName<ns::NoObject> notice)
{
    postOnMainThread(notice.name, {});
}

void DownloadEngineAnnouncer::post(ns::NoticeName<AppUpdateInfo> notice, const ns::Ref<AppUpdateInfo>& item)
{
    postOnMainThread(notice.name, ns::Value(item));
}
