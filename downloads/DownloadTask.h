#pragma once
// The companion of one transfer of the download engine: it reads the reply's head, follows the body as the
// HTTP client writes it into the item's file, stores the item's byte count once a second, measures the speed
// and reports progress ("App_Download_Update").
//
// The head is read by readDownloadReply (DownloadReply.h), on the network thread first (bodyFileGate: only
// the file's own bytes are let into the file, so an error page never lands in it) and again on the main
// thread. A body that continues the file (206 from the resume offset) is written by the client from there;
// a whole file (200) from byte 0, the file cut there first. Any other reply (redirect, dead link, complete
// file, failure) goes to the reply handler, which the engine sets and which ends the request.
//
// Progress: the client reports the bytes it has written; once a second (on the monotonic clock) the task
// stores that count (AppUpdateInfo::updateDownloadInfo) and takes a speed sample, and at the end of the
// transfer (finished or failed) it stores the last count. The stored count never covers bytes the file does
// not hold: the engine stores the resume offset before the transfer starts, and the count is stored again as
// soon as the head of the file's body is read (0 for a whole file (200), which the client writes from byte
// 0); that store also turns a size text not known yet into the size the reply told. Speed: the mean of the
// last 5 one-second samples, in KB/s (1000-based).
//
// The stall clock starts when the request starts (it may wait in the download queue before that) and is
// reset by every head and every progress report.
//
// The task holds its request and the install step queued behind it; the engine drops the task when the
// request ends in any way.
//
// Threads: main thread (the HTTP client's callbacks arrive there), except the gate.

#include "downloads/DownloadReply.h"
#include "foundation/Object.h"
#include "http/ProgressDelegate.h"
#include "http/Request.h"
#include "http/RequestDelegate.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>

class AppUpdateInfo;

namespace ns {
class Operation;
}

class DownloadTask : public ns::Object, public http::RequestDelegate, public http::ProgressDelegate {
public:
    // Called for a reply whose body is not the file's.
    using ReplyHandler = std::function<void(DownloadTask& task, const DownloadReply& reply)>;

    static constexpr double kStoreIntervalSeconds = 1.0;
    static constexpr std::size_t kSpeedSampleCount = 5;

    DownloadTask() = default;

    // currentFileSize starts at the offset: the bytes the file holds, from which the transfer resumes.
    ns::Ref<DownloadTask> initWithAppUpdateInfo(const ns::Ref<AppUpdateInfo>& item, std::uint64_t offset);

    const ns::Ref<AppUpdateInfo>& appInfo() const { return m_appInfo; }
    // Bytes the file holds from the start (the resume offset, then what the client has written).
    std::uint64_t currentFileSize() const { return m_currentFileSize; }
    void setReplyHandler(ReplyHandler handler) { m_replyHandler = std::move(handler); }
    // The gate for the request: lets only a reply whose body is the file's bytes into the file. It reads
    // values fixed now (the offset, the known total, the address), so it may run on the network thread.
    http::Request::BodyFileGate bodyFileGate() const;

    // The transfer and the install step behind it.
    const std::shared_ptr<http::Request>& request() const { return m_request; }
    void setRequest(std::shared_ptr<http::Request> request) { m_request = std::move(request); }
    const ns::Ref<ns::Operation>& installStep() const { return m_installStep; }
    void setInstallStep(ns::Ref<ns::Operation> step) { m_installStep = std::move(step); }

    // When the request started or its reply last moved (monotonic clock); nothing while the request waits
    // in its queue. A stalled transfer is ended by the engine.
    std::optional<double> lastActivity() const { return m_lastActivity; }
    // Whether the reply's body is the file's (written by the client), also after its end.
    bool isWritingBody() const { return m_writingBody; }

    // http::RequestDelegate
    void requestStarted(const std::shared_ptr<http::Request>& request) override;
    void didReceiveResponseHeaders(const std::shared_ptr<http::Request>& request, const http::Headers& headers) override;
    void requestFinished(const std::shared_ptr<http::Request>& request) override;
    void requestFailed(const std::shared_ptr<http::Request>& request) override;
    // http::ProgressDelegate
    void setProgress(float progress) override;
    void didReceiveBytes(const std::shared_ptr<http::Request>& request, std::uint64_t received, std::uint64_t expectedTotal) override;

    // The end of the body: stores the last count; nothing more is followed.
    void endBody();

private:
    // Stores the count the file holds and takes a speed sample over the time gathered.
    void storeProgress();
    void takeSpeedSample(double seconds, std::uint64_t bytes);

    ns::Ref<AppUpdateInfo> m_appInfo;
    std::shared_ptr<http::Request> m_request;
    ns::Ref<ns::Operation> m_installStep;
    ReplyHandler m_replyHandler;
    // Fixed at creation, for the gate.
    std::uint64_t m_resumeOffset = 0;
    std::uint64_t m_knownTotal = 0;

    std::uint64_t m_currentFileSize = 0;
    bool m_writingBody = false;
    bool m_ended = false;
    double m_startTimestamp = 0;
    double m_timeInterval = 0;
    std::uint64_t m_startTimeDownloadSize = 0;
    std::deque<float> m_downloadSpeedArray;
    std::optional<double> m_lastActivity;
};
