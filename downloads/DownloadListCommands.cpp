/*
 * Carries out the list edits asked by the screens and the install step. Each edit has the list
 * store change the lists, then does the cleanup that goes with it (stopping a transfer, removing
 * the item's package, posting queue notices) and has the announcer tell the delegates. Where a
 * check and a change must not be split, both run under the store's mutex.
 */
#include "downloads/DownloadListCommands.h"

#include "downloads/DownloadEngineAnnouncer.h"
#include "downloads/DownloadListStore.h"
#include "downloads/DownloadTransferRunner.h"
#include "downloads/TransferAttempts.h"
#include "foundation/ThreadCheck.h"
#include "models/AppUpdateInfo.h"
#include "models/Notices.h"

#include <utility>

ns::Ref<DownloadListCommands> DownloadListCommands::init(ns::Ref<DownloadListStore> lists, ns::Ref<TransferAttempts> attempts,
    ns::Ref<DownloadTransferRunner> runner, ns::Ref<DownloadEngineAnnouncer> announcer)
{
    m_lists = std::move(lists);
    m_attempts = std::move(attempts);
    m_runner = std::move(runner);
    m_announcer = std::move(announcer);
    return self<DownloadListCommands>();
}

bool DownloadListCommands::removeQueuedItem(const ns::Ref<AppUpdateInfo>& item)
{
    ns::checkMainThread();
    {
        std::lock_guard guard(m_lists->mutex());
        // The removal and the forgetting of the item's retry bookkeeping share one lock, so no
        // command holding that lock sees the item gone yet still tracked. The transfer is stopped
        // only after the lock is released.
        if (!m_lists->removeQueued(item))
            return false;
        m_attempts->forget(item);
    }
    m_runner->stopTransferOf(item);
    item->removeUpdateApp();
    DownloadEngineAnnouncer::post(notice::kDownloadingInfoUpdate, item);
    DownloadEngineAnnouncer::post(notice::kWaitDownloadCountUpdate);
    DownloadEngineAnnouncer::post(notice::kDecideLockScreen);
    m_announcer->listsChanged();
    return true;
}

bool DownloadListCommands::removeLocalItem(const ns::Ref<AppUpdateInfo>& item)
{
    // No outer lock is taken here, because the store's removal is a locked step of its own.
    // Cleanup and the delegate event follow only when the item was listed.
    if (!m_lists->removeLocal(item))
        return false;
    item->removeUpdateApp();
    m_announcer->listsChanged();
    return true;
}

ns::Ref<AppUpdateInfo> DownloadListCommands::takeLocalSameIDVersion(const ns::Ref<AppUpdateInfo>& item)
{
    auto local = m_lists->takeLocalSameIDVersion(item);
    // Delegates are told only when an item was actually taken out.
    if (local)
        m_announcer->listsChanged();
    return local;
}

void DownloadListCommands::deleteDownloader(const ns::Ref<AppUpdateInfo>& item)
{
    ns::checkMainThread();
    if (!item)
        return;
    // Only the transfer is stopped, and no list changes, so no listsChanged is sent.
    m_runner->stopTransferOf(item);
    DownloadEngineAnnouncer::post(notice::kDecideLockScreen);
}

void DownloadListCommands::deleteAllIPA()
{
    {
        // The files and rows go under the lock, so that no start of the same item comes between.
        std::lock_guard guard(m_lists->mutex());
        for (const auto& item : m_lists->takeUnsharedLocal())
            item->removeUpdateApp();
    }
    m_announcer->listsChanged();
}

bool DownloadListCommands::addApp2InstallingArray(const ns::Ref<AppUpdateInfo>& item)
{
    if (!m_lists->putInstallingFirst(item))
        return false;
    DownloadEngineAnnouncer::post(notice::kDownloadingInfoUpdate, item);
    m_announcer->listsChanged();
    return true;
}

bool DownloadListCommands::addLocalPackage(const ns::Ref<AppUpdateInfo>& item)
{
    if (!item)
        return false;
    {
        std::lock_guard guard(m_lists->mutex());
        // The duplicate check and the append happen under one lock, so two packages with the same
        // id and cmpVersion cannot both be appended.
        if (m_lists->localAppSameIDVersion(item))
            return false;
        m_lists->appendLocal(item);
    }
    m_announcer->listsChanged();
    return true;
}

bool DownloadListCommands::moveToLocalList(const ns::Ref<AppUpdateInfo>& item, bool verified)
{
    if (!m_lists->moveInstallingToLocal(item, verified))
        return false;
    m_announcer->listsChanged();
    return true;
}
