/*
 * Relays the download engine's events to its delegates and to the default notification centre on
 * the main thread. Delegates register as observers of the announcer's own centre with a block that
 * maps each event name to the matching delegate method. Engine notices go to the default centre:
 * directly when the caller is already on the main thread, otherwise through the main run loop.
 */
#include "downloads/DownloadEngineAnnouncer.h"

#include "downloads/DownloadManagerDelegate.h"
#include "foundation/RunLoop.h"
#include "foundation/Thread.h"
#include "foundation/ThreadCheck.h"
#include "models/AppUpdateInfo.h"

#include <utility>

namespace {

// The events of the announcer's own centre, one per member of DownloadManagerDelegate.
constexpr ns::NoticeName<ns::NoObject> kListsChanged { "listsChanged" };
constexpr ns::NoticeName<ns::NoObject> kTransferFinished { "updateModal" };

void postOnMainThread(const char* name, ns::Value object)
{
    auto post = [name, object = std::move(object)] { ns::NotificationCenter::defaultCenter().postNotificationName(name, object); };
    // On the main thread the notice goes out before the caller's next step. Elsewhere, the lambda
    // holds its own copy of the name and object until the main loop runs it.
    if (ns::Thread::isMainThread())
        post();
    else
        ns::RunLoop::main()->post(std::move(post));
}

} // namespace

void DownloadEngineAnnouncer::addDelegate(const std::shared_ptr<DownloadManagerDelegate>& delegate)
{
    ns::checkMainThread();
    if (!delegate)
        return;
    // Resetting the old registration first means that adding the same delegate again leaves one
    // observer, now placed last.
    delegate->m_engineListening.reset();
    delegate->m_engineListening = m_delegates.addObserverForName({}, {},
        [weak = std::weak_ptr<DownloadManagerDelegate>(delegate)](const ns::Notification& notification) {
            const auto delegate = weak.lock();
            if (!delegate)
                return;
            if (notification.name() == kListsChanged.name)
                delegate->listsChanged();
            else if (notification.name() == kTransferFinished.name)
                delegate->updateModal();
        });
}

void DownloadEngineAnnouncer::removeDelegate(DownloadManagerDelegate& delegate)
{
    ns::checkMainThread();
    delegate.m_engineListening.reset();
}

void DownloadEngineAnnouncer::listsChanged()
{
    // Goes through the main loop even when called there, so delegates hear of a change only after
    // the current turn. The weak reference drops the event if the announcer is gone by then.
    ns::RunLoop::main()->post([weak = ns::Weak<DownloadEngineAnnouncer>(self<DownloadEngineAnnouncer>())] {
        if (const auto announcer = weak.lock())
            announcer->m_delegates.postNotificationName(kListsChanged);
    });
}

void DownloadEngineAnnouncer::transferFinished()
{
    ns::checkMainThread();
    m_delegates.postNotificationName(kTransferFinished);
}

void DownloadEngineAnnouncer::post(ns::NoticeName<ns::NoObject> notice)
{
    postOnMainThread(notice.name, {});
}

void DownloadEngineAnnouncer::post(ns::NoticeName<AppUpdateInfo> notice, const ns::Ref<AppUpdateInfo>& item)
{
    postOnMainThread(notice.name, ns::Value(item));
}
