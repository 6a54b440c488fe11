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
#include "models/TracCategory.h"
#include "sdk/StatusBarOverlay.h"
#include "store/RLinkRequestHandler.h"

#include <algorithm>
#include <set>
#include <utility>

namespace {

constexpr const char* kDeleteStaleRowSQL = "delete from DownloadInfo where AppID=? and Version=?";
constexpr const char* kDropUnaddressedRowsSQL = "delete from DownloadInfo where DownloadUrl = '' and DownloadSize < TotleSize";
constexpr const char* kSelectRowsSQL = "select * from DownloadInfo";
constexpr const char* kAlreadyCachedMessage = "该视频已缓存";
constexpr double kAlreadyCachedMessageSeconds = 2;

ns::Ref<AppUpdateInfo> itemOf(const ns::Notification& notification)
{
    return notification.object().asObject<AppUpdateInfo>();
}

bool holdsId(const DownloadManager::ItemList& list, std::uint64_t appId)
{
    return std::any_of(list.begin(), list.end(), [&](const auto& item) { return item->appId == appId; });
}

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
    observe(kNotificationNetworkStateNotify, &DownloadManager::onNetworkStateNotify);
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
        if (networkFlag.load()) {
            for (const auto& item : m_downloadingArray) {
                const Attempts& attempts = attemptsFor(item);
                if (item->state() == DownloadItemStateDownloading && !attempts.transferring && now >= attempts.retryNotBefore)
                    scheduleTransfer(item, starts);
            }
        }
        for (const auto& item : m_downloadingArray) {
            if (getDownloadingCount() >= kConcurrentTransfers)
                break;
            if (item->state() == DownloadItemStateWaiting) {
                scheduleTransfer(item, starts);
                ++promoted;
            }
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
        entry->second = Attempts { item };
    return entry->second;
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

// The bus.

void DownloadManager::performCommand(std::function<void()> command)
{
    if (const auto thread = moniterThread())
        ns::performOn(thread, std::move(command), ns::Wait::No);
    else
        ns::RunLoop::main()->post(std::move(command));
}

void DownloadManager::carryItemCommand(const ns::Notification& notification, ItemCommand command)
{
    auto item = itemOf(notification);
    if (!item || item->state() == DownloadItemStateFrozen)
        return;
    auto self = this->self<DownloadManager>();
    performCommand([self, item, command] { ((*self).*command)(item); });
}

void DownloadManager::appFileStartDownload(const ns::Notification& notification)
{
    carryItemCommand(notification, &DownloadManager::onAppFileStartDownload);
}

void DownloadManager::appFilePauseDownload(const ns::Notification& notification)
{
    carryItemCommand(notification, &DownloadManager::onAppFilePauseDownload);
}

void DownloadManager::appFileResumeDownload(const ns::Notification& notification)
{
    carryItemCommand(notification, &DownloadManager::onAppFileResumeDownload);
}

void DownloadManager::updateAllStartDownload(const ns::Notification& notification)
{
    if (!notification.object().isArray())
        return;
    auto self = this->self<DownloadManager>();
    for (const ns::Value& value : notification.object().asArray()) {
        auto item = value.asObject<AppUpdateInfo>();
        if (!item)
            continue;
        if (item->state() == DownloadItemStateFrozen)
            break; // the batch ends at a frozen item
        performCommand([self, item] { self->onAppFileStartDownload(item); });
    }
}

void DownloadManager::appFileStartShare(const ns::Notification& notification)
{
    if (auto item = itemOf(notification)) {
        std::lock_guard guard(m_lock);
        m_shareingArray.push_back(item);
    }
}

void DownloadManager::appFileEndShare(const ns::Notification& notification)
{
    std::lock_guard guard(m_lock);
    ns::Ref<AppUpdateInfo> found;
    if (auto item = itemOf(notification)) {
        for (const auto& shared : m_shareingArray) {
            if (shared->appId == item->appId) {
                found = shared;
                break;
            }
        }
    } else if (notification.object().isText()) {
        for (const auto& shared : m_shareingArray) {
            if (shared->appName == notification.object().asText()) {
                found = shared;
                break;
            }
        }
    }
    if (found)
        std::erase(m_shareingArray, found); // every entry of that item
}

void DownloadManager::onNetworkStateNotify(const ns::Notification& notification)
{
    if (!DeviceMoniter::getInstance().getNetworkState()) {
        m_state->lastNetwork = false;
        return;
    }
    if (m_state->lastNetwork)
        return;
    m_state->lastNetwork = true;
    std::vector<ns::Ref<AppUpdateInfo>> starts;
    {
        std::lock_guard guard(m_lock);
        for (const auto& item : m_downloadingArray) {
            Attempts& attempts = attemptsFor(item);
            attempts.failures = 0; // failures while offline do not count against the item
            attempts.retryNotBefore = 0;
            if (item->state() != DownloadItemStatePaused && !attempts.transferring)
                scheduleTransfer(item, starts);
        }
    }
    startTransfers(starts);
}

// The commands.

void DownloadManager::onAppFileStartDownload(const ns::Ref<AppUpdateInfo>& item)
{
    {
        std::lock_guard guard(m_lock);
        if (holdsId(m_downloadingArray, item->appId) || holdsId(m_installingArray, item->appId))
            return;
        if (holdsId(m_localAppIpaArray, item->appId)) {
            ns::logFormat("DownloadManager: item %@ is cached already", item->appId);
            ns::RunLoop::main()->post([] {
                sdk::StatusBarOverlay::sharedInstance().postErrorMessage(kAlreadyCachedMessage, kAlreadyCachedMessageSeconds);
            });
            return;
        }
        item->isInvalidUrl = false;
        item->isDownloadFailed = false;
        item->setDownloadSize(0);
        attemptsFor(item) = Attempts { item };
        // A row of the same item left by an earlier start that never got going (it was not loaded) goes
        // first, so that (AppID, Version) stays one row.
        SQLiteHelper::getInstance().asynExecuteUpdate(
            kDeleteStaleRowSQL, ns::Array { ns::Value(static_cast<std::int64_t>(item->appId)), ns::Value(item->version) });
        item->updateState(DownloadItemStateRecorded);
        item->updateState(DownloadItemStateWaiting);
        m_downloadingArray.push_back(item);
    }
    postDownloadNotice(kInfoUpdateNotification, ns::Value(item));
    postDownloadNotice(kWaitCountNotification);
    postDownloadNotice(kLockScreenNotification);
    if (item->refrenceLink.starts_with("http")) {
        ns::RunLoop::main()->post([item] {
            auto ping = ns::alloc<RLinkRequestHandler>()->initWithURL(item->refrenceLink);
            if (!ping)
                return;
            if (item->httpAgent.size() > 1)
                ping->addRequestHeader("User-Agent", item->httpAgent);
            ping->startContentRequest();
        });
    }
}

void DownloadManager::onAppFilePauseDownload(const ns::Ref<AppUpdateInfo>& item)
{
    {
        std::lock_guard guard(m_lock);
        item->updateState(DownloadItemStatePaused);
    }
    auto self = this->self<DownloadManager>();
    ns::RunLoop::main()->post([self, item] {
        if (auto task = self->taskForItem(item))
            self->stopTask(task, true);
    });
    postDownloadNotice(kWaitCountNotification);
    postDownloadNotice(kLockScreenNotification);
}

void DownloadManager::onAppFileResumeDownload(const ns::Ref<AppUpdateInfo>& item)
{
    {
        std::lock_guard guard(m_lock);
        item->isDownloadFailed = false;
        item->isInvalidUrl = false;
        Attempts& attempts = attemptsFor(item);
        attempts.failures = 0;
        attempts.retryNotBefore = 0;
        attempts.redirects = 0;
        // An item whose transfer runs keeps it (its state says so); any other waits for the next tick.
        if (!attempts.transferring)
            item->updateState(DownloadItemStateWaiting);
    }
    postDownloadNotice(kWaitCountNotification);
    postDownloadNotice(kLockScreenNotification);
}
