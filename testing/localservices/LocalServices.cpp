#include "localservices/LocalServices.h"

#include "localservices/AdvertService.h"
#include "localservices/AppDealsService.h"
#include "localservices/AppListService.h"
#include "localservices/DetailService.h"
#include "localservices/DownloadFileService.h"
#include "localservices/FaultService.h"
#include "localservices/ForumService.h"
#include "localservices/ImageService.h"
#include "localservices/InstallManifestService.h"
#include "localservices/MakerPagesService.h"
#include "localservices/OnlineConfigService.h"
#include "localservices/PlaySources.h"
#include "localservices/ResolverService.h"
#include "localservices/SampleFileService.h"
#include "localservices/StoreCatalogueService.h"
#include "localservices/StoreFormService.h"
#include "localservices/StorePictures.h"
#include "localservices/StoreService.h"
#include "localservices/VideoCatalogue.h"
#include "localservices/VersionService.h"
#include "localservices/VideoFileService.h"
#include "localservices/VideoIndexService.h"
#include "localservices/WeatherService.h"
#include "localservices/WebPageService.h"
#include "localservices/WebSearchService.h"

#include "foundation/Log.h"

#include <httplib.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <thread>

namespace localservices {

namespace {

constexpr const char* kHost = "127.0.0.1";
// Largest piece asked of a producer per call (64 KiB); a 100000-byte stream goes out as 65536
// bytes and then 34464 bytes.
constexpr std::size_t kStreamPiece = 64 * 1024;

// Copies the method, path, query parameters, headers and body into the router's own request type,
// so services never see library types; repeated parameters or headers stay as separate pairs.
ServiceRequest serviceRequest(const httplib::Request& in)
{
    ServiceRequest out;
    out.method = in.method;
    out.path = in.path;
    for (const auto& [key, value] : in.params)
        out.query.emplace_back(key, value);
    for (const auto& [key, value] : in.headers)
        out.headers.emplace_back(key, value);
    out.body = in.body;
    return out;
}

// The single range of a "Range: bytes=A-", "bytes=A-B" or "bytes=-N" header, clamped to the length.
// Other forms (several ranges, other units, malformed text) are ignored and the whole body is sent.
enum class RangeKind { Whole, Part, Unsatisfiable };

// Fills the inclusive first and last only when it answers Part. With length 1000: "bytes=-200"
// gives 800-999, "bytes=500-" gives 500-999, and "bytes=900-2000" is clamped to 900-999.
// "bytes=1000-" and "bytes=-0" are Unsatisfiable, while "bytes=5-3" and "bytes=a-" fall back to
// Whole.
RangeKind parseRange(const std::string& header, std::uint64_t length, std::uint64_t& first, std::uint64_t& last)
{
    constexpr std::string_view unit = "bytes=";
    if (!header.starts_with(unit) || header.find(',') != std::string::npos)
        return RangeKind::Whole;
    const std::string rangeText = header.substr(unit.size());
    const auto dash = rangeText.find('-');
    if (dash == std::string::npos)
        return RangeKind::Whole;
    auto number = [](std::string_view text, std::uint64_t& value) {
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        // Accepts only a non-empty run of digits that fills the whole text; "12x", an empty text
        // and a value beyond 64 bits all fail.
        return !text.empty() && error == std::errc() && end == text.data() + text.size();
    };
    const std::string_view from = std::string_view(rangeText).substr(0, dash);
    const std::string_view to = std::string_view(rangeText).substr(dash + 1);
    std::uint64_t a = 0;
    std::uint64_t b = 0;
    if (from.empty()) {
        if (!number(to, b))
            return RangeKind::Whole;
        if (b == 0 || length == 0)
            return RangeKind::Unsatisfiable;
        // A suffix longer than the body takes the whole body: "bytes=-5000" on 1000 bytes gives
        // 0-999.
        first = length - std::min(b, length);
        last = length - 1;
        return RangeKind::Part;
    }
    if (!number(from, a) || (!to.empty() && (!number(to, b) || b < a)))
        return RangeKind::Whole;
    if (a >= length)
        return RangeKind::Unsatisfiable;
    first = a;
    last = to.empty() ? length - 1 : std::min(b, length - 1);
    return RangeKind::Part;
}

// A reply with a producer is streamed, either chunked with no range handling or at its stated
// length with ranges served from the producer; a plain body is sliced in memory. Ranges apply only
// to a 200 reply when the request has a Range header.
void applyResponse(const httplib::Request& request, ServiceResponse reply, httplib::Response& out)
{
    for (auto& [key, value] : reply.headers)
        out.set_header(key.c_str(), value);
    const bool streamed = static_cast<bool>(reply.producer);
    const std::uint64_t length = streamed ? reply.streamLength : reply.body.size();
    if (streamed && reply.chunked) {
        out.status = reply.status;
        auto producer = std::move(reply.producer);
        out.set_chunked_content_provider(reply.contentType.c_str(),
            [producer, length](std::size_t offset, httplib::DataSink& sink) {
                // offset counts the bytes already sent; once it reaches the stated length, the
                // chunked stream is closed.
                if (offset >= length) {
                    sink.done();
                    return true;
                }
                const std::string piece = producer(offset, std::min<std::uint64_t>(length - offset, kStreamPiece));
                // An empty piece or a failed write returns false, which ends the transfer early.
                return !piece.empty() && sink.write(piece.data(), piece.size());
            });
        return;
    }
    std::uint64_t first = 0;
    // Whole-body defaults apply when no range does; length 0 gives 0-0 here, but count below still
    // comes out 0.
    std::uint64_t last = length == 0 ? 0 : length - 1;
    RangeKind range = RangeKind::Whole;
    if (reply.status == 200 && request.has_header("Range"))
        range = parseRange(request.get_header_value("Range"), length, first, last);

    if (range == RangeKind::Unsatisfiable) {
        out.status = 416;
        out.set_header("Content-Range", "bytes */" + std::to_string(length));
        return;
    }
    out.status = range == RangeKind::Part ? 206 : reply.status;
    if (range == RangeKind::Part) {
        out.set_header("Content-Range",
            "bytes " + std::to_string(first) + "-" + std::to_string(last) + "/" + std::to_string(length));
    }
    // Only a 200 reply advertises ranges, matching the condition under which a Range header is
    // read above.
    if (reply.status == 200)
        out.set_header("Accept-Ranges", "bytes");
    // Inclusive span: 800-999 gives 200 bytes.
    const std::uint64_t count = range == RangeKind::Part ? last - first + 1 : length;
    if (streamed && count > 0) {
        auto producer = std::move(reply.producer);
        out.set_content_provider(static_cast<std::size_t>(count), reply.contentType.c_str(),
            [producer, first](std::size_t offset, std::size_t size, httplib::DataSink& sink) {
                // The library's offset counts within the range, so it is shifted by first: for
                // range 800-999, the first call asks the producer for offset 800.
                const std::string piece = producer(first + offset, std::min(size, kStreamPiece));
                return !piece.empty() && sink.write(piece.data(), piece.size());
            });
        return;
    }
    // A zero-byte stream gets no provider and sends an empty body; a plain body is cut to the
    // range here.
    if (streamed)
        reply.body.clear();
    else if (range == RangeKind::Part)
        reply.body = reply.body.substr(static_cast<std::size_t>(first), static_cast<std::size_t>(count));
    out.set_content(std::move(reply.body), reply.contentType.c_str());
}

} // namespace

// Declared only in the header, so the HTTP library's types appear in this file alone.
struct LocalServices::Server {
    httplib::Server http;
    std::thread thread;
};

// Members initialise in declaration order: m_options is moved in first and read by later
// initialisers, and m_version takes a reference to m_onlineConfig, which is built before it. Every
// route is on m_router before any server exists.
LocalServices::LocalServices(Options options)
    : m_options(std::move(options))
    , m_onlineConfig(std::make_unique<OnlineConfigService>(m_options.configPath))
    , m_videoIndex(std::make_unique<VideoIndexService>(VideoCatalogue::shared()))
    , m_images(std::make_unique<ImageService>(VideoCatalogue::shared()))
    , m_version(std::make_unique<VersionService>(*m_onlineConfig))
    , m_adverts(std::make_unique<AdvertService>(m_options.configPath))
    , m_detail(std::make_unique<DetailService>(PlaySources::shared()))
    , m_resolver(std::make_unique<ResolverService>(PlaySources::shared()))
    , m_videos(std::make_unique<VideoFileService>(m_options.clipsPath, m_options.configPath))
    , m_downloads(std::make_unique<DownloadFileService>(m_options.downloadRate))
    , m_store(std::make_unique<StoreService>())
    , m_storeCatalogue(std::make_unique<StoreCatalogueService>())
    , m_storeForms(std::make_unique<StoreFormService>())
    , m_webSearch(std::make_unique<WebSearchService>(VideoCatalogue::shared()))
    , m_appLists(std::make_unique<AppListService>())
    , m_installManifest(std::make_unique<InstallManifestService>())
    , m_forum(std::make_unique<ForumService>())
    , m_appDeals(std::make_unique<AppDealsService>())
    , m_weather(std::make_unique<WeatherService>())
{
    SampleFileService::addRoutes(m_router);
    m_onlineConfig->addRoutes(m_router);
    m_videoIndex->addRoutes(m_router);
    m_images->addRoutes(m_router);
    StorePictures::shared().addRoutes(m_router);
    m_version->addRoutes(m_router);
    m_adverts->addRoutes(m_router);
    WebPageService::addRoutes(m_router);
    MakerPagesService::addRoutes(m_router);
    FaultService::addRoutes(m_router);
    m_detail->addRoutes(m_router);
    m_resolver->addRoutes(m_router);
    m_videos->addRoutes(m_router);
    m_store->addRoutes(m_router);
    m_storeCatalogue->addRoutes(m_router);
    m_storeForms->addRoutes(m_router);
    m_webSearch->addRoutes(m_router);
    m_appLists->addRoutes(m_router);
    m_installManifest->addRoutes(m_router);
    m_forum->addRoutes(m_router);
    m_appDeals->addRoutes(m_router);
    m_weather->addRoutes(m_router);
}

LocalServices::~LocalServices()
{
    stop();
}

std::string LocalServices::baseAddress() const
{
    return std::string("http://") + kHost + ":" + std::to_string(m_port);
}

bool LocalServices::start(int port)
{
    // A second start while running is refused; stop() clears m_server, so start can run again
    // afterwards.
    if (m_server) {
        ns::log("local services: already running");
        return false;
    }
    auto server = std::make_unique<Server>();
    // One request per connection: an idle kept-alive connection would hold a server thread, and stop()
    // would wait for it to time out.
    server->http.set_keep_alive_max_count(1);
    // Runs on the library's worker threads and captures this; stop(), also called by the
    // destructor, joins those threads before the object goes away.
    auto handler = [this](const httplib::Request& request, httplib::Response& response) {
        applyResponse(request, m_router.dispatch(serviceRequest(request)), response);
        // Ranges are answered above; the HTTP library would otherwise cut the reply a second time (and
        // mishandles a range past the end). The request object is the library's own, not a constant.
        const_cast<httplib::Request&>(request).ranges.clear();
    };
    // Registered on the library server before the catch-all patterns, which match any path.
    m_downloads->addRoutes(server->http);
    server->http.Get(".*", handler);
    server->http.Post(".*", handler);

    int bound = -1;
    // Port 0 asks the library for any free port and returns it (non-positive on failure); a fixed
    // port either binds or leaves bound at -1.
    if (port == 0)
        bound = server->http.bind_to_any_port(kHost);
    else if (server->http.bind_to_port(kHost, port))
        bound = port;
    if (bound <= 0) {
        ns::log("local services: cannot bind " + std::string(kHost) + ":" + std::to_string(port));
        return false;
    }
    m_port = bound;
    // Paired with the releases at the start of stop(); a failed bind returns before this, so
    // nothing is left held.
    m_adverts->holdSlowAnswers();
    m_videos->holdSlowAnswers();
    m_downloads->holdSlowAnswers();
    httplib::Server& http = server->http;
    // The lambda holds a reference into the heap Server; moving the unique_ptr into m_server below
    // leaves that object in place, so the reference stays valid.
    server->thread = std::thread([&http] { http.listen_after_bind(); });
    // stop() only takes effect once the loop runs, so wait for it before answering.
    while (!http.is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Set only after the loop runs, so a failed start leaves m_server null and the destructor's
    // stop() does nothing.
    m_server = std::move(server);
    return true;
}

void LocalServices::stop()
{
    // Returns at once when start never succeeded or stop already ran, so the destructor's call is
    // harmless.
    if (!m_server)
        return;
    // A slow answer would hold its server thread, and so the stop, for its whole delay.
    m_adverts->releaseSlowAnswers();
    m_videos->releaseSlowAnswers();
    m_downloads->releaseSlowAnswers();
    // Ends the listen loop; the join then waits for listen_after_bind to return, and reset frees
    // the library server only after no thread uses it.
    m_server->http.stop();
    if (m_server->thread.joinable())
        m_server->thread.join();
    m_server.reset();
}

} // namespace localservices
