/*
 * Imports application packages that are dropped into Documents and archives installed ones as
 * local packages in the download folder. checkImprtIPA reads each new package into a waiting entry
 * and collects the bundle identifiers that still lack a store id. importIPA then asks the lookup
 * service for those ids, and the reply arrives through a key-value observation. onItunesIDUpdate
 * gives each matched entry its id, copies its package into the download folder and records its
 * row. installApp then hands the placed entries to DownloadManager. The waiting entries, the
 * pending identifiers, the running lookup and the caller's callback are shared state, touched only
 * on the main thread.
 */
#include "downloads/ImportIPAManager.h"

#include "SDK/SQLiteHelper/DownloadInfoTable.h"
#include "core/AppFilePathHelper.h"
#include "core/FilePathHelper.h"
#include "core/PackageRepair.h"
#include "downloads/DownloadManager.h"
#include "downloads/PackageInfoReader.h"
#include "foundation/FileIO.h"
#include "foundation/FileManager.h"
#include "foundation/Format.h"
#include "foundation/KeyValueObservable.h"
#include "foundation/Log.h"
#include "foundation/NoticeName.h"
#include "foundation/SharedInstance.h"
#include "foundation/Text.h"
#include "foundation/ThreadCheck.h"
#include "models/AppUpdateInfo.h"
#include "models/DownloadItemState.h"
#include "models/Notices.h"
#include "models/TracCategory.h"
#include "store/ItunesIDRequestHandler.h"
#include "store/StoreServiceURLs.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <limits>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

namespace {

// The pieces in which a package is copied, between which a copy may stop.
constexpr std::size_t kCopyPieceLength = 64 * 1024;

// Writes the bytes of `input` to `output` a piece at a time, asking `shouldStop` before each, with the
// permissions of `input`, and flushes them.
device::ArchiveResult writeCopy(int input, int output, const device::ShouldStop& shouldStop)
{
    // The input's mode is read first so that the copy can take on its permissions once written.
    struct stat info {};
    if (::fstat(input, &info) != 0)
        return { device::ArchiveFailure::CannotWrite };
    std::vector<std::uint8_t> piece(kCopyPieceLength);
    for (;;) {
        // Asked before every piece, so a stop takes effect within 64 KiB; the partial output is
        // removed by copyIntoPlace.
        if (shouldStop && shouldStop())
            return { device::ArchiveFailure::Stopped };
        const ssize_t count = ::read(input, piece.data(), piece.size());
        // A read interrupted by a signal is tried again rather than ending the copy.
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return { device::ArchiveFailure::CannotWrite };
        // A zero-length read is end of file: the whole input has been written.
        if (count == 0)
            break;
        if (!ns::writeAllToDescriptor(output, piece.data(), static_cast<std::size_t>(count)))
            return device::writeFailureOf(errno);
    }
    // The mask keeps the permission, setuid, setgid and sticky bits and drops the file-type bits.
    // The fsync puts the bytes on storage before the caller renames the file into place.
    if (::fchmod(output, info.st_mode & 07777) != 0 || ::fsync(output) != 0)
        return device::writeFailureOf(errno);
    return {};
}

// Makes `target` a copy of the file at `source`: written under an atomic write's temporary name beside it and
// renamed over what is there once whole, so that `target` holds the old file or the whole copy, and a stopped
// or failed copy leaves nothing behind.
device::ArchiveResult copyIntoPlace(
    const std::string& source, const std::string& target, const device::ShouldStop& shouldStop)
{
    const int input = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (input < 0) {
        ns::log(ns::format("ImportIPAManager: package %@ cannot be read", source));
        return { device::ArchiveFailure::CannotWrite };
    }
    std::string temporary;
    // Fills `temporary` with the name it created; a negative descriptor leaves errno describing
    // why.
    const int output = ns::createAtomicWriteTemporary(target, temporary);
    device::ArchiveResult result = output < 0 ? device::writeFailureOf(errno) : writeCopy(input, output, shouldStop);
    ::close(input);
    // A close or rename error replaces only a success, so the first failure is the one reported.
    // Any failure, a stop included, unlinks the temporary, and the rename runs only on a whole
    // copy.
    if (output >= 0) {
        if (::close(output) != 0 && result)
            result = device::writeFailureOf(errno);
        if (result && ::rename(temporary.c_str(), target.c_str()) != 0)
            result = device::writeFailureOf(errno);
        if (!result)
            ::unlink(temporary.c_str());
    }
    // A stop was asked for, so it is not logged as a fault.
    if (!result && result.failure != device::ArchiveFailure::Stopped)
        ns::log(ns::format("ImportIPAManager: package %@ could not be copied to %@", source, target));
    return result;
}

} // namespace

ImportIPAManager& ImportIPAManager::getInstance()
{
    return ns::SharedInstance<ImportIPAManager>::get(&ImportIPAManager::shutdown);
}

void ImportIPAManager::shutdown()
{
    ns::checkMainThread();
    // Detaching the lookup and dropping the callback means a reply arriving later reaches nothing
    // here.
    detachLookup();
    m_handedOver = nullptr;
}

// Returns the waiting items in import order, without their package paths.
std::vector<ns::Ref<AppUpdateInfo>> ImportIPAManager::importArray() const
{
    std::vector<ns::Ref<AppUpdateInfo>> items;
    for (const auto& entry : m_importArray)
        items.push_back(entry.item);
    return items;
}

// The import.

bool ImportIPAManager::checkImprtIPA()
{
    ns::checkMainThread();
    const AppFilePathHelper& paths = AppFilePathHelper::getInstance();
    const std::vector<std::string> ipaPaths = paths.getAllIpaPathsInDocument();
    // With no package in Documents this returns false, even when entries from an earlier check
    // still wait.
    if (ipaPaths.empty())
        return false;
    for (const auto& path : ipaPaths) {
        const bool waiting = std::any_of(
            m_importArray.begin(), m_importArray.end(), [&](const ImportEntry& entry) { return entry.packagePath == path; });
        // A package already waiting is skipped, so repeated checks do not add a second entry for
        // it.
        if (waiting)
            continue;
        paths.handleZipFile(path);
        unzipPackage(path);
    }
    // True when any entry waits, including entries left from earlier calls.
    return !m_importArray.empty();
}

// Returns 0 once an entry is added, and -1 for a package that cannot be read or whose version
// cannot name a file.
int ImportIPAManager::unzipPackage(const std::string& packagePath)
{
    ns::checkMainThread();
    const auto package = PackageInfoReader::read(packagePath);
    if (!package)
        return -1;
    // The path builder refuses (and logs) a version that cannot name a file. Checked with the widest id, so
    // that the name still fits once the package takes its store id.
    if (!AppFilePathHelper::getInstance().getIpaFilePathWith(std::numeric_limits<std::uint64_t>::max(), package->version)) {
        ns::log(ns::format("ImportIPAManager: package %@ refused: its version cannot name a file", packagePath));
        return -1;
    }
    const std::uint64_t bytes = ns::FileManager::defaultManager().fileSizeAtPath(packagePath);
    auto item = ns::alloc<AppUpdateInfo>()->init();
    item->identifier = package->identifier;
    item->appName = package->name;
    item->version = package->version;
    item->cmpVersion = package->version;
    item->downloadUrl = kUnknownDownloadUrl;
    item->categoryID = TracCategoryReinstall;
    item->totalSize = bytes;
    // The stored count equals the total, so the item counts as holding every byte of its package.
    item->setDownloadSize(bytes);
    item->setAppSize(FilePathHelper::sizeText(bytes));
    item->setState(DownloadItemStateLocalPackage);
    m_importArray.push_back({ item, packagePath });
    // Each identifier is added once, even when several packages share it; a single id in the reply
    // then serves all of them.
    if (std::find(m_noItunesArray.begin(), m_noItunesArray.end(), package->identifier) == m_noItunesArray.end())
        m_noItunesArray.push_back(package->identifier);
    return 0;
}

bool ImportIPAManager::importIPA(HandedOver handedOver)
{
    ns::checkMainThread();
    // Any callback from an earlier call is dropped; it is never run for this import.
    m_handedOver = nullptr;
    // With nothing to look up, the placed entries go straight to installApp. The callback runs
    // only when at least one entry was handed over.
    if (m_noItunesArray.empty()) {
        if (installApp() > 0 && handedOver)
            handedOver();
        return true;
    }
    const auto request = ns::alloc<ItunesIDRequestHandler>()->initWithURL(itunesIDServiceURL());
    if (!request)
        return true;
    // One lookup at a time: an earlier one still running no longer reports here.
    detachLookup();
    m_IDhandler = request;
    m_handedOver = std::move(handedOver);
    const auto me = self<ImportIPAManager>();
    request->setOriginalDelegate(me);
    // The reply comes back as a change of the result key, seen by observeValueForKeyPath under
    // this context.
    request->addObserver(me, ItunesIDRequestHandler::kResultKey, ns::KeyValueObservingOptions::New, kObservationContext);
    // The identifiers are sent as one comma-joined body, for example "a,b" for two.
    request->setPostData(ns::join(m_noItunesArray, ","));
    request->startContentRequest();
    return true;
}

void ImportIPAManager::observeValueForKeyPath(
    const std::string& keyPath, const ns::Ref<ns::Object>& object, const ns::Value& change, const std::string& context)
{
    ns::checkMainThread();
    // Observations under any other context or key are ignored.
    if (context != kObservationContext || keyPath != ItunesIDRequestHandler::kResultKey)
        return;
    if (const auto request = std::dynamic_pointer_cast<ItunesIDRequestHandler>(object)) {
        // The observer is removed before the result is handled, so each request reports at most
        // once. The member is cleared only when it still names this request.
        request->removeObserver(this, ItunesIDRequestHandler::kResultKey);
        request->setOriginalDelegate(nullptr);
        if (request == m_IDhandler)
            m_IDhandler.reset();
    }
    onItunesIDUpdate(change[ns::kKeyValueChangeNewKey]);
}

void ImportIPAManager::detachLookup()
{
    // std::exchange clears the member before detaching, so the request is detached only once.
    if (const auto request = std::exchange(m_IDhandler, nullptr)) {
        request->removeObserver(this, ItunesIDRequestHandler::kResultKey);
        request->setOriginalDelegate(nullptr);
    }
}

void ImportIPAManager::onItunesIDUpdate(const ns::Value& ids)
{
    ns::checkMainThread();
    // The callback is taken first, so it runs at most once. An empty or non-dictionary reply drops
    // it and leaves every entry waiting.
    const HandedOver handedOver = std::exchange(m_handedOver, nullptr);
    if (!ids.isDictionary() || ids.asDictionary().empty())
        return;
    std::map<std::string, std::uint64_t> found;
    for (const auto& [identifier, value] : ids.asDictionary()) {
        // An id may come as a number or as text read as an integer; zero and negative values are
        // ignored. Keys are trimmed, so " com.a " with 12 matches an item whose identifier is
        // "com.a".
        const std::int64_t appId = value.isNumber() || value.isText() ? value.integerValue() : 0;
        if (appId > 0)
            found[ns::trim(identifier)] = static_cast<std::uint64_t>(appId);
    }
    std::vector<ImportEntry> kept;
    for (auto& entry : m_importArray) {
        const auto id = found.find(ns::trim(entry.item->identifier));
        // An entry stays when it is already placed, when no id came for it, or when placing it
        // succeeds now. An entry whose placement fails is dropped; its package is still in
        // Documents, so a later check finds it again.
        if (entry.placed || id == found.end() || placeImport(entry, id->second))
            kept.push_back(std::move(entry));
    }
    m_importArray = std::move(kept);
    // Identifiers the reply answered are no longer asked for, even when placing their package
    // failed.
    std::erase_if(m_noItunesArray, [&](const std::string& identifier) { return found.contains(ns::trim(identifier)); });
    if (installApp() > 0 && handedOver)
        handedOver();
}

bool ImportIPAManager::placeImport(ImportEntry& entry, std::uint64_t appId)
{
    const ns::Ref<AppUpdateInfo>& item = entry.item;
    // The id is set before placing because the target file name is built from it.
    item->appId = appId;
    if (!placePackage(entry.packagePath, *item))
        return false;
    // The package now lives in the download folder; left in Documents it would be imported again.
    if (!ns::FileManager::defaultManager().removeItemAtPath(entry.packagePath))
        ns::log(ns::format("ImportIPAManager: package %@ stays in Documents", entry.packagePath));
    // The row is recorded only when DownloadManager does not already hold this local app.
    if (!DownloadManager::getInstance().isLocalAppExist(item))
        recordRow(item);
    // Only placed entries are handed over by installApp.
    entry.placed = true;
    return true;
}

std::size_t ImportIPAManager::installApp()
{
    ns::checkMainThread();
    std::vector<ImportEntry> waiting;
    std::size_t handedOver = 0;
    for (auto& entry : m_importArray) {
        // Unplaced entries stay. Placed entries leave the list whether or not DownloadManager
        // takes them, and only the accepted ones are counted.
        if (!entry.placed) {
            waiting.push_back(std::move(entry));
            continue;
        }
        if (DownloadManager::getInstance().addApp2InstallingArray(entry.item)) {
            ++handedOver;
            ns::postNotice(notice::kAppReInstalledStart, entry.item);
        }
    }
    m_importArray = std::move(waiting);
    return handedOver;
}

// The archives.

device::ArchiveResult ImportIPAManager::moveIpaToCache(
    const std::string& packagePath, const ns::Ref<AppUpdateInfo>& item, const device::ShouldStop& shouldStop)
{
    // A null item yields Unavailable before anything is changed.
    if (!item)
        return { device::ArchiveFailure::Unavailable };
    {
        // Others may read the record (the installed-apps list holds it); the engine's lock is not taken here.
        std::lock_guard lock(item->lock());
        // The older version wins when set, and cmpVersion follows it because the target path is
        // built from cmpVersion.
        const std::string version = item->oldVersion.empty() ? item->version : item->oldVersion;
        item->version = version;
        item->cmpVersion = version;
        item->setState(DownloadItemStateLocalPackage);
        item->ipaSha.clear();
        // An item without a size text takes its folder's size text.
        if (item->appSize().empty())
            item->setAppSize(item->folderSize);
        if (item->downloadUrl.empty())
            item->downloadUrl = kUnknownDownloadUrl;
    }
    const auto target = AppFilePathHelper::getInstance().getIpaFilePathWith(item->appId, item->cmpVersion);
    if (!target) {
        ns::log(ns::format("ImportIPAManager: package %@ refused: its version cannot name a file", packagePath));
        return { device::ArchiveFailure::Unavailable };
    }
    const device::ArchiveResult copied = copyIntoPlace(packagePath, *target, shouldStop);
    // A failed or stopped copy records no row and adds no list entry.
    if (!copied)
        return copied;
    // From here the package is in place: its row and its list entry follow, whatever is asked.
    recordRow(item);
    DownloadManager::getInstance().addLocalPackage(item);
    ns::postNotice(notice::kAppArchiveFinished, item);
    return {};
}

// The files and rows.

bool ImportIPAManager::placePackage(const std::string& packagePath, const AppUpdateInfo& item)
{
    const auto target = AppFilePathHelper::getInstance().getIpaFilePathWith(item.appId, item.cmpVersion);
    if (!target) {
        ns::log(ns::format("ImportIPAManager: package %@ refused: its version cannot name a file", packagePath));
        return false;
    }
    const ns::FileManager& files = ns::FileManager::defaultManager();
    // An existing file at the target is removed first; if it cannot be removed, placing fails.
    if (files.fileExistsAtPath(*target) && !files.removeItemAtPath(*target)) {
        ns::log(ns::format("ImportIPAManager: %@ cannot be replaced", *target));
        return false;
    }
    // Any non-zero result from the repairing copy counts as failure.
    if (PackageRepair::copyRepaired(packagePath, *target, packagePath) != 0) {
        ns::log(ns::format("ImportIPAManager: package %@ could not be copied", packagePath));
        return false;
    }
    return true;
}

void ImportIPAManager::recordRow(const ns::Ref<AppUpdateInfo>& item)
{
    // The item's old row for this id and version is removed before its state passes through the
    // recorded state into the local-package state.
    DownloadInfoTable::remove(item->appId, item->version);
    item->updateState(DownloadItemStateRecorded);
    item->updateState(DownloadItemStateLocalPackage);
}
