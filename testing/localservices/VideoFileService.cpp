#include "localservices/VideoFileService.h"

#include "foundation/FileIO.h"
#include "foundation/Value.h"
#include "localservices/ConfigurationFile.h"
#include "localservices/DownloadPace.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <optional>
#include <utility>

namespace localservices {

namespace {

constexpr std::size_t kMaxNameLength = 64;
constexpr const char* kMediaType = "video/mp4";

bool isClipName(std::string_view name)
{
    return !name.empty() && name.size() <= kMaxNameLength && name.front() != '.'
        && std::all_of(name.begin(), name.end(), [](char c) {
               return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '_';
           });
}

std::string_view contentTypeOf(std::string_view name)
{
    return name.ends_with(".mp4") ? kMediaType : "application/octet-stream";
}

ServiceResponse notFound()
{
    return ServiceResponse::text(404, "no such video\n");
}

} // namespace

std::string VideoFileService::defaultClipsPath()
{
    return ZELVANO_CLIPS_DIR;
}

VideoFileService::VideoFileService(std::string clipsPath, std::string configPath)
    : m_clipsPath(clipsPath.empty() ? defaultClipsPath() : std::move(clipsPath))
    , m_configPath(std::move(configPath))
{
}

void VideoFileService::addRoutes(Router& router)
{
    router.addPrefix("GET", kPrefix, [this](const ServiceRequest& request) { return reply(request); });
}

ServiceResponse VideoFileService::reply(const ServiceRequest& request)
{
    const std::string_view subpath = request.subpath;
    auto nameAfter = [&](std::string_view folder) { return subpath.substr(folder.size()); };
    if (subpath.starts_with(kRedirectFolder)) {
        const std::string_view name = nameAfter(kRedirectFolder);
        if (!isClipName(name))
            return notFound();
        ServiceResponse response = ServiceResponse::text(302, "moved\n");
        response.headers.emplace_back("Location", "http://" + request.host() + kPrefix + std::string(name));
        return response;
    }
    if (subpath.starts_with(kFewBytesFolder)) {
        if (!isClipName(nameAfter(kFewBytesFolder)))
            return notFound();
        return ServiceResponse::content(kMediaType, std::string(kFewBytesBody));
    }
    if (subpath.starts_with(kSlowFolder))
        return slowClip(nameAfter(kSlowFolder));
    if (const std::uint64_t rate = configuredRate())
        return pacedClip(subpath, rate);
    return clip(subpath);
}

std::uint64_t VideoFileService::configuredRate() const
{
    if (m_configPath.empty())
        return 0;
    const auto configuration = readConfigurationFile(m_configPath);
    if (!configuration)
        return 0;
    const auto videos = configuration->find("videos");
    if (videos == configuration->end())
        return 0;
    const ns::Value& rate = videos->second["rate"];
    return rate.isNumber() && rate.integerValue() > 0 ? static_cast<std::uint64_t>(rate.integerValue()) : 0;
}

ServiceResponse VideoFileService::clip(std::string_view name) const
{
    if (!isClipName(name))
        return notFound();
    auto bytes = ns::readTextFile(m_clipsPath + "/" + std::string(name));
    if (!bytes)
        return notFound();
    return ServiceResponse::content(std::string(contentTypeOf(name)), std::move(*bytes));
}

ServiceResponse VideoFileService::streamedClip(std::string_view name, const ProducerMaker& producerFor) const
{
    ServiceResponse whole = clip(name);
    if (whole.status != 200 || whole.body.empty())
        return whole;
    ServiceResponse response;
    response.contentType = whole.contentType;
    response.streamLength = whole.body.size();
    response.producer = producerFor(std::make_shared<const std::string>(std::move(whole.body)));
    return response;
}

ServiceResponse VideoFileService::slowClip(std::string_view name)
{
    // The server asks for the next piece once the last one is written, and stops asking when the client
    // has gone; so one piece per call is one piece per interval. The first piece goes at once. One reply's
    // pieces are asked for one after the other, on one thread. A wait cut short means the services are
    // stopping: the reply breaks off there rather than sending the rest at full speed.
    return streamedClip(name, [this](std::shared_ptr<const std::string> bytes) -> ServiceResponse::Producer {
        auto started = std::make_shared<bool>(false);
        return [this, bytes, started](std::uint64_t offset, std::size_t length) {
            if (*started && !m_gate.wait(kSlowInterval))
                return std::string();
            *started = true;
            return bytes->substr(static_cast<std::size_t>(offset), std::min(length, kSlowPieceBytes));
        };
    });
}

ServiceResponse VideoFileService::pacedClip(std::string_view name, std::uint64_t rate)
{
    // Each piece waits until it is due, counted from the first piece (which goes at once); a range starts its
    // own count at its first piece. As with the slow clip, the reply breaks off when the services stop.
    return streamedClip(name, [this, rate](std::shared_ptr<const std::string> bytes) -> ServiceResponse::Producer {
        auto started = std::make_shared<std::optional<std::pair<std::chrono::steady_clock::time_point, std::uint64_t>>>();
        return [this, bytes, started, pace = DownloadPace(rate)](std::uint64_t offset, std::size_t length) {
            if (!*started)
                *started = std::make_pair(std::chrono::steady_clock::now(), offset);
            const auto due = (*started)->first
                + std::chrono::duration_cast<std::chrono::steady_clock::duration>(pace.dueAfter(offset - (*started)->second));
            // A piece already due does not wait, but still breaks the reply off once the services stop.
            const auto wait = std::max(due - std::chrono::steady_clock::now(), std::chrono::steady_clock::duration::zero());
            if (!m_gate.wait(wait))
                return std::string();
            return bytes->substr(static_cast<std::size_t>(offset), std::min(length, pace.chunkBytes()));
        };
    });
}

} // namespace localservices
