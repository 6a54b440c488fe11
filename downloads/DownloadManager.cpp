#include "downloads/DownloadManager.h"

#include "SDK/SQLiteHelper/DBResultSet.h"
#include "SDK/SQLiteHelper/SQLiteHelper.h"
#include "core/DeviceMoniter.h"
#include "core/NetworkCheckerBase.h"
#include "downloads/DownloadManagerState.h"
#include "downloads/DownloadTask.h"
#include "foundation/Clock.h"
#include "foundation/Format.h"
#include "foundation/RunLoop.h"
#include "foundation/SharedInstance.h"
#include "foundation/Thread.h"
#include "foundation/Timer.h"
#include "http/Queue.h"
#include "models/AppUpdateInfo.h"
#include "models/DownloadItemState.h"
#include "models/Notices.h"
#include "models/TracCategory.h"

#include <algorithm>
#include <set>
#include <utility>

namespace {

constexpr const char* kDropUnaddressedRowsSQL = "delete from DownloadInfo where DownloadUrl = '' and DownloadSize < TotleSize";
constexpr const char* kSelectRowsSQL = "select * from DownloadInfo";

std::uint64_t backedOff(std::uint64_t bytes)
{
    return bytes > DownloadManager::kResumeBackOffBytes ? bytes - DownloadManager::kResumeBackOffBytes : 0;
}

} // namespace

void postDownloadNotice(const char* name, ns::Value object)
{
    auto post = [name = std::string(name), object = std::move(object)] {
        ns::NotificationCenter::defaultCenter().postNotificationName(name, object);
    };
    if (ns::Thread::isMainThread())
        post();
    else
        ns::RunLoop::main()->post(std::move(post));
}

DownloadManager::DownloadManager()
    : m_state(std::make_unique<State>())
{
}

DownloadManager::~DownloadManager() = default;

DownloadManager& DownloadManager::getInstance()
{
    return ns::SharedInstance<DownloadManager>::get(&DownloadManager::shutdown);
}

ns::Ref<DownloadManager> DownloadManager::init()
{
    auto queue = ns::alloc<http::Queue>()->init();
    queue->setMaxConcurrentOperationCount(kConcurrentTransfers);
    // One failed transfer must not cancel the healthy ones.
    queue->setShouldCancelAllRequestsOnFailure(false);
    queue->setDelegate(self<DownloadManager>());
    m_state->networkQueue = queue;
    m_state->lastNetwork = DeviceMoniter::getInstance().getNetworkState();

    auto self = this->self<DownloadManager>();
    ns::NotificationCenter& center = ns::NotificationCenter::defaultCenter();
    auto observe = [&](const char* name, void (DownloadManager::*handler)(const ns::Notification&)) {
        std::weak_ptr<DownloadManager> weak = self;
        center.addObserver(self, [weak, handler](const ns::Notification& notification) {
            if (auto engine = weak.lock())
                ((*engine).*handler)(notification);
        }, name);
    };
    observe(kUpdateAllNotification, &DownloadManager::updateAllStartDownload);
    observe(kStartDownloadNotification, &DownloadManager::appFileStartDownload);
    observe(kResumeDownloadNotification, &DownloadManager::appFileResumeDownload);
    observe(kPauseDownloadNotification, &DownloadManager::appFilePauseDownload);
    observe(notice::kNetworkStateNotify, &DownloadManager::onNetworkStateNotify);
    observe(kShareStartNotification, &DownloadManager::appFileStartShare);
    observe(kShareEndNotification, &DownloadManager::appFileEndShare);
    return self;
}

void DownloadManager::shutdown()
{
    ns::NotificationCenter::defaultCenter().removeObserver(this);
    for (const auto& task : downloadTaskArray())
        stopTask(task, true);
    if (m_state->stallTimer)
        m_state->stallTimer->invalidate();
    m_state->networkQueue->setDelegate(nullptr);
    m_state->networkQueue->cancelAllOperations();
}

// Start-up.

void DownloadManager::initDownloadFromDB()
{
    SQLiteHelper& database = SQLiteHelper::getInstance();
    database.syncExecuteUpdate(kDropUnaddressedRowsSQL);
    const ns::Ref<DBResultSet> rows = database.syncExecuteQuery(kSelectRowsSQL);
    if (!rows)
        return;
    std::vector<ns::Ref<AppUpdateInfo>> starts;
    std::set<std::pair<std::uint64_t, std::string>> seen;
    {
        std::lock_guard guard(m_lock);
        while (rows->next()) {
            auto item = ns::alloc<AppUpdateInfo>()->initWithDownloadInfoRow(*rows);
            if (!item || !seen.insert({ item->appId, item->version }).second)
                continue; // (AppID, Version) names one item
            if (item->categoryID == 0)
                item->categoryID = TracCategoryTopic;
            switch (item->state()) {
            case DownloadItemStateDownloading:
            case DownloadItemStateWaiting:
            case DownloadItemStatePaused:
                item->setDownloadSize(backedOff(item->downloadSize()));
                m_downloadingArray.push_back(item);
                resetAttempts(item); // turns in the queue list's order
                if (item->state() == DownloadItemStateDownloading) {
                    attemptsFor(item).transferring = true;
                    starts.push_back(item);
                }
                break;
            case DownloadItemStateFrozen:
            case DownloadItemStateLocalPackage:
            case DownloadItemStateUnsupported:
            case DownloadItemStateUnverified:
                m_localAppIpaArray.push_back(item);
                break;
            default:
                break; // not loaded; the row stays
            }
        }
    }
    rows->close();
    // The requests wait in the suspended queue until the first tick.
    for (const auto& item : starts)
        startTransfer(item);
}

// The scheduler.

bool DownloadManager::checkNetModule(double seconds)
{
    if (seconds - lastTime <= 0.05)
        return false;
    lastTime = seconds;
    return true;
}

void DownloadManager::updateNetModule()
{
    std::vector<ns::Ref<AppUpdateInfo>> starts;
    int promoted = 0;
    {
        std::lock_guard guard(m_lock);
        const double now = ns::Clock::monotonicNow();
        std::vector<std::pair<std::uint64_t, ns::Ref<AppUpdateInfo>>> due;
        for (const auto& item : m_downloadingArray) {
            const Attempts& attempts = attemptsFor(item);
            if (item->state() == DownloadItemStateWaiting && now >= attempts.retryNotBefore)
                due.emplace_back(attempts.turn, item);
        }
        std::sort(due.begin(), due.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& [turn, item] : due) {
            if (getDownloadingCount() >= kConcurrentTransfers)
                break;
            scheduleTransfer(item, starts);
            ++promoted;
        }
        // Forget the bookkeeping of items that left the queue list.
        std::erase_if(m_state->attempts, [this](const auto& entry) {
            const auto item = entry.second.item.lock();
            return !item || std::find(m_downloadingArray.begin(), m_downloadingArray.end(), item) == m_downloadingArray.end();
        });
    }
    for (int i = 0; i < promoted; ++i)
        postDownloadNotice(kWaitCountNotification);
    auto self = this->self<DownloadManager>();
    ns::RunLoop::main()->post([self, starts = std::move(starts)] {
        self->m_state->networkQueue->setSuspended(true);
        self->startTransfers(starts);
        self->m_state->networkQueue->go();
    });
}

DownloadManager::Attempts& DownloadManager::attemptsFor(const ns::Ref<AppUpdateInfo>& item)
{
    auto [entry, made] = m_state->attempts.try_emplace(item.get());
    if (made || entry->second.item.lock() != item)
        entry->second = Attempts { .item = item, .turn = nextTurn() };
    return entry->second;
}

void DownloadManager::resetAttempts(const ns::Ref<AppUpdateInfo>& item)
{
    m_state->attempts.erase(item.get());
    attemptsFor(item);
}

std::uint64_t DownloadManager::nextTurn()
{
    return ++m_state->lastTurn;
}

void DownloadManager::scheduleTransfer(const ns::Ref<AppUpdateInfo>& item, std::vector<ns::Ref<AppUpdateInfo>>& starts)
{
    attemptsFor(item).transferring = true;
    item->updateState(DownloadItemStateDownloading);
    starts.push_back(item);
}

bool DownloadManager::isTransferring(const ns::Ref<AppUpdateInfo>& item)
{
    std::lock_guard guard(m_lock);
    return attemptsFor(item).transferring;
}
