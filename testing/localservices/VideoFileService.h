#pragma once
// The video files: the clips of a folder (the test clips made at build time, unless another folder is
// given) served under "/videos/", with the faults a play address may show:
//
//   GET /videos/<name>            the clip: 200 with Accept-Ranges, or 206 with Content-Range for a
//                                 "Range: bytes=A-", "bytes=A-B" or "bytes=-N", 416 past the end; HEAD too
//   GET /videos/redirect/<name>   302 to http://<host>/videos/<name>
//   GET /videos/few-bytes/<name>  200, a media content type and kFewBytesBody, which is no media
//   GET /videos/slow/<name>       the clip at kSlowPieceBytes every kSlowInterval (ranges as above); it
//                                 breaks off at once when the services stop
//   anything else                 404: a name that is not a file of the folder, and every address under
//                                 /videos/removed/ (the dead link)
//
// The configuration file's "videos" part may pace the clips: {"videos": {"rate": N}} sends every clip's body
// at N bytes a second per connection (DownloadPace), so a download of one shows its progress; read at every
// request, no part (or 0) for unpaced.
//
// A name is one path component of letters, digits, ".", "-" and "_" that does not begin with ".", so no
// address reaches outside the folder. The folder is read at every request. Any server thread.

#include "localservices/Router.h"
#include "localservices/SlowAnswerGate.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace localservices {

class VideoFileService {
public:
    static constexpr const char* kPrefix = "/videos/";
    static constexpr std::string_view kRedirectFolder = "redirect/";
    static constexpr std::string_view kRemovedFolder = "removed/";
    static constexpr std::string_view kFewBytesFolder = "few-bytes/";
    static constexpr std::string_view kSlowFolder = "slow/";
    static constexpr std::string_view kFewBytesBody = "not a video\n";
    static constexpr std::size_t kSlowPieceBytes = 1024;
    static constexpr std::chrono::milliseconds kSlowInterval { 500 };

    // The clips made at build time.
    static std::string defaultClipsPath();

    // An empty clips path stands for the default folder; the configuration file may be empty (no file).
    VideoFileService(std::string clipsPath, std::string configPath);

    const std::string& clipsPath() const { return m_clipsPath; }

    void addRoutes(Router& router);
    ServiceResponse reply(const ServiceRequest& request);

    // Slow answers wait no longer once the services stop, and wait again once they start.
    void releaseSlowAnswers() { m_gate.release(); }
    void holdSlowAnswers() { m_gate.hold(); }

private:
    ServiceResponse clip(std::string_view name) const;
    // The clip's body sent in the pieces of the producer made over its bytes; the clip's own answer when it
    // has no body to send.
    using ProducerMaker = std::function<ServiceResponse::Producer(std::shared_ptr<const std::string> bytes)>;
    ServiceResponse streamedClip(std::string_view name, const ProducerMaker& producerFor) const;
    ServiceResponse slowClip(std::string_view name);
    // The clip's body sent at the rate.
    ServiceResponse pacedClip(std::string_view name, std::uint64_t rate);
    // The configuration's clip rate; 0 when unpaced.
    std::uint64_t configuredRate() const;

    std::string m_clipsPath;
    std::string m_configPath;
    SlowAnswerGate m_gate;
};

} // namespace localservices
