/*
 * Implements the transfer companion declared in DownloadTask.h. The gate and
 * didReceiveResponseHeaders both classify the head with readDownloadReply; a file body starts the
 * progress and speed bookkeeping, and any other reply goes to the reply handler. didReceiveBytes
 * gathers elapsed time and calls storeProgress once a second's worth has passed, and endBody makes
 * one last store. The flags m_writingBody and m_ended gate every byte report, so reports before a
 * file head or after the end change nothing.
 */
#include "downloads/DownloadTask.h"

#include "foundation/Clock.h"
#include "foundation/NoticeName.h"
#include "models/AppUpdateInfo.h"
#include "models/Notices.h"

#include <cmath>
#include <numeric>

namespace {

// Only these two kinds put the reply's body into the file; every other kind is handed to the reply
// handler.
bool isFileBody(DownloadReply::Kind kind)
{
    return kind == DownloadReply::Kind::Continue || kind == DownloadReply::Kind::Restart;
}

} // namespace

// m_knownTotal copies the item's total at creation; a value of 0 is read as unknown by both the
// gate and the head reader.
ns::Ref<DownloadTask> DownloadTask::initWithAppUpdateInfo(const ns::Ref<AppUpdateInfo>& item, std::uint64_t offset)
{
    m_appInfo = item;
    m_resumeOffset = offset;
    m_knownTotal = item->totalSize;
    m_currentFileSize = offset;
    return self<DownloadTask>();
}

http::Request::BodyFileGate DownloadTask::bodyFileGate() const
{
    const std::uint64_t offset = m_resumeOffset;
    // Captured by value, so the gate needs nothing from the task when it runs on the network
    // thread.
    const std::optional<std::uint64_t> knownTotal = m_knownTotal > 0 ? std::optional(m_knownTotal) : std::nullopt;
    return [offset, knownTotal](int status, const http::Headers& headers) {
        // The address only matters to a redirect, which is never a file body.
        return isFileBody(readDownloadReply(status, headers, offset, knownTotal, {}).kind);
    };
}

void DownloadTask::requestStarted(const std::shared_ptr<http::Request>& request)
{
    m_lastActivity = ns::Clock::monotonicNow();
}

void DownloadTask::didReceiveResponseHeaders(const std::shared_ptr<http::Request>& request, const http::Headers& headers)
{
    const double now = ns::Clock::monotonicNow();
    m_lastActivity = now;
    const std::optional<std::uint64_t> knownTotal = m_knownTotal > 0 ? std::optional(m_knownTotal) : std::nullopt;
    const DownloadReply reply
        = readDownloadReply(request->responseStatusCode(), headers, m_resumeOffset, knownTotal, request->url());
    // The reply's total replaces the stored one for a whole file or a complete file, but for a
    // continued body only when none was stored (0).
    if (reply.totalSize && (reply.kind == DownloadReply::Kind::Restart || reply.kind == DownloadReply::Kind::Complete
            || m_appInfo->totalSize == 0))
        m_appInfo->totalSize = *reply.totalSize;
    if (isFileBody(reply.kind)) {
        m_writingBody = true;
        m_currentFileSize = reply.kind == DownloadReply::Kind::Restart ? 0 : m_resumeOffset;
        // Stored at once: the client cuts the file to 0 for a whole file, and a size text not known yet (a
        // cached video's) is made from the length the reply told, for the queue's rows.
        m_appInfo->updateDownloadInfo(m_currentFileSize);
        // Speed measurement restarts at the head, so time the request spent waiting or redirecting
        // never enters a sample.
        m_downloadSpeedArray.clear();
        m_timeInterval = 0;
        m_startTimestamp = now;
        m_startTimeDownloadSize = m_currentFileSize;
        return;
    }
    // A reply that is not a file body and arrives with no handler set is dropped here.
    if (m_replyHandler)
        m_replyHandler(*this, reply);
}

void DownloadTask::didReceiveBytes(const std::shared_ptr<http::Request>& request, std::uint64_t received, std::uint64_t expectedTotal)
{
    // Reports that come before a file head, or after endBody, are ignored.
    if (!m_writingBody || m_ended)
        return;
    m_currentFileSize = received;
    const double now = ns::Clock::monotonicNow();
    // Time adds up across reports: reports 0.4 s, 0.4 s and 0.3 s apart reach 1.1 s on the third,
    // which stores and resets the interval to 0.
    m_timeInterval += now - m_startTimestamp;
    m_startTimestamp = now;
    m_lastActivity = now;
    if (m_timeInterval >= kStoreIntervalSeconds)
        storeProgress();
}

void DownloadTask::storeProgress()
{
    m_appInfo->updateDownloadInfo(m_currentFileSize);
    // When the client reports fewer bytes than at the last store, no sample is taken, so the
    // unsigned difference cannot wrap.
    if (m_timeInterval > 0 && m_currentFileSize >= m_startTimeDownloadSize)
        takeSpeedSample(m_timeInterval, m_currentFileSize - m_startTimeDownloadSize);
    m_timeInterval = 0;
    m_startTimeDownloadSize = m_currentFileSize;
}

void DownloadTask::takeSpeedSample(double seconds, std::uint64_t bytes)
{
    if (m_downloadSpeedArray.size() >= kSpeedSampleCount)
        m_downloadSpeedArray.pop_front();
    // A sample is in bytes per second: samples of 250000 and 350000 give a mean of 300000, stored
    // as 300 KB/s.
    m_downloadSpeedArray.push_back(static_cast<float>(static_cast<double>(bytes) / seconds));
    const float sum = std::accumulate(m_downloadSpeedArray.begin(), m_downloadSpeedArray.end(), 0.0f);
    m_appInfo->downloadSpeed = std::fabs(sum / static_cast<float>(m_downloadSpeedArray.size())) / 1000.0f;
}

void DownloadTask::endBody()
{
    // Only the first call made while a file body is being written stores anything; later calls and
    // calls without a file body do nothing.
    if (!m_writingBody || m_ended)
        return;
    m_ended = true;
    storeProgress();
}

void DownloadTask::requestFinished(const std::shared_ptr<http::Request>& request)
{
    endBody();
}

void DownloadTask::requestFailed(const std::shared_ptr<http::Request>& request)
{
    endBody();
}

void DownloadTask::setProgress(float progress)
{
    m_appInfo->downloadPercent = progress;
    ns::postNotice(notice::kDownloadUpdate, m_appInfo);
}
