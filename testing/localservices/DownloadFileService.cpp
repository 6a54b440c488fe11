/*
 * Serves the download addresses directly on the HTTP server. Each request is recorded, its rate is
 * read, and DownloadReply works out its reply before any byte is written. A reply that carries
 * file bytes goes to the server as a content provider that shares one Transfer. For each chunk,
 * sendChunk waits on the gate until the time DownloadPace sets, then fills the chunk from
 * DownloadContent, so a stop of the services ends the wait early. Each written chunk is counted in
 * the request's record, which asks() copies out under the same lock.
 */
#include "localservices/DownloadFileService.h"

#include "localservices/DownloadContent.h"
#include "localservices/DownloadPace.h"
#include "localservices/DownloadReply.h"

#include <httplib.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <memory>
#include <optional>

namespace localservices {

namespace {

constexpr std::size_t kMaxRateDigits = 12;

// The "rate" query value: the request's own pace, nothing when it has none; false when it is not 1 to 12
// digits.
bool readRate(const httplib::Request& request, std::optional<std::uint64_t>& rate)
{
    if (!request.has_param("rate"))
        return true;
    const std::string text = request.get_param_value("rate");
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Rejects an empty value, more than 12 digits, overflow or trailing characters; "0" is
    // accepted and means unpaced.
    if (text.empty() || text.size() > kMaxRateDigits || error != std::errc() || end != text.data() + text.size())
        return false;
    rate = value;
    return true;
}

} // namespace

// One reply's body on its way: one server thread asks for its chunks one after the other.
struct DownloadFileService::Transfer {
    // The buffer is sized to the pace's chunk once, and every chunk of this reply reuses it.
    Transfer(DownloadReply from, std::uint64_t rate, std::size_t askIndex)
        : reply(std::move(from))
        , pace(rate)
        , ask(askIndex)
        , buffer(pace.chunkBytes())
    {
    }

    const DownloadReply reply;
    const DownloadPace pace;
    const std::size_t ask;
    std::vector<char> buffer;
    // Set when the first chunk is asked for; every due time is counted from it.
    std::optional<std::chrono::steady_clock::time_point> started;
};

DownloadFileService::DownloadFileService(std::uint64_t defaultRate)
    : m_defaultRate(defaultRate)
{
}

void DownloadFileService::addRoutes(httplib::Server& server)
{
    server.Get(std::string(DownloadReply::kPrefix) + ".*",
        [this](const httplib::Request& request, httplib::Response& response) { answer(request, response); });
}

void DownloadFileService::answer(const httplib::Request& request, httplib::Response& response)
{
    // The server would cut a body with a range a second time: ranges are answered here. The request
    // object is the server's own, not a constant.
    const_cast<httplib::Request&>(request).ranges.clear();
    const std::optional<std::string> range = request.has_header("Range")
        ? std::optional<std::string>(request.get_header_value("Range"))
        : std::nullopt;
    std::optional<std::uint64_t> askedRate;
    const bool rateRead = readRate(request, askedRate);
    const std::uint64_t rate = askedRate.value_or(m_defaultRate);
    const auto querySign = request.target.find('?');
    // The request is recorded before the rate is checked, so a bad rate still shows in asks(),
    // with the default rate.
    const std::size_t ask = record({ request.method, request.path,
        querySign == std::string::npos ? std::string() : request.target.substr(querySign + 1), range.value_or(""), rate,
        DownloadPace(rate).chunkBytes() });
    if (!rateRead) {
        response.status = 400;
        response.set_content("bad rate\n", "text/plain; charset=utf-8");
        return;
    }

    // The address is the path after the prefix; a request without "hop" passes an empty string.
    DownloadReply reply = DownloadReply::forAddress(
        std::string_view(request.path).substr(DownloadReply::kPrefix.size()), range, request.get_param_value("hop"));
    // The headers DownloadReply built are sent as they are, whatever the status.
    response.status = reply.status;
    for (const auto& [name, value] : reply.headers)
        response.set_header(name.c_str(), value);
    // An empty body with a length goes as content: the server takes a provider of length 0 for one with no
    // length at all.
    if (reply.carriesFile && (reply.framing == DownloadReply::Framing::Chunked || reply.declaredLength > 0))
        sendBody(std::make_shared<Transfer>(std::move(reply), rate, ask), response);
    else
        response.set_content(reply.text, reply.contentType.c_str());
}

void DownloadFileService::sendBody(std::shared_ptr<Transfer> transfer, httplib::Response& response)
{
    const DownloadReply& reply = transfer->reply;
    if (reply.framing == DownloadReply::Framing::Chunked) {
        // The provider holds the shared Transfer, which keeps the reply and buffer alive while the
        // server asks for chunks. Reaching sendLimit ends the chunked body with sink.done()
        // instead of a closed connection.
        response.set_chunked_content_provider(reply.contentType, [this, transfer](std::size_t offset, httplib::DataSink& sink) {
            if (offset < transfer->reply.sendLimit)
                return sendChunk(*transfer, offset, sink.write);
            sink.done();
            return true;
        });
        return;
    }
    // The declared length may be larger than sendLimit; sendChunk then returns false at sendLimit,
    // and the body ends short.
    response.set_content_provider(static_cast<std::size_t>(reply.declaredLength), reply.contentType,
        [this, transfer](std::size_t offset, std::size_t, httplib::DataSink& sink) { return sendChunk(*transfer, offset, sink.write); });
}

bool DownloadFileService::sendChunk(Transfer& transfer, std::uint64_t offset, const std::function<bool(const char*, std::size_t)>& write)
{
    const DownloadReply& reply = transfer.reply;
    // Past sendLimit the body ends short; a stalled reply first holds this thread on the gate
    // until the services stop.
    if (offset >= reply.sendLimit) {
        if (reply.afterLimit == DownloadReply::AfterLimit::HoldUntilStop)
            m_gate.waitForRelease();
        return false;
    }
    const auto now = std::chrono::steady_clock::now();
    if (!transfer.started)
        transfer.started = now;
    // An unpaced chunk is due at once; the wait still ends the reply when the services stop.
    const auto due = *transfer.started + std::chrono::duration_cast<std::chrono::steady_clock::duration>(transfer.pace.dueAfter(offset));
    // A false wait ends the reply; per the comment above, this is how a stop of the services ends
    // it.
    if (!m_gate.wait(std::max(due - now, std::chrono::steady_clock::duration::zero())))
        return false;
    // The last chunk is cut to what is left below sendLimit.
    const auto length = static_cast<std::size_t>(std::min<std::uint64_t>(transfer.buffer.size(), reply.sendLimit - offset));
    // Body byte offset is file byte first + offset, so a 206 body carries the asked range.
    DownloadContent::fill(reply.name, reply.first + offset, std::span(transfer.buffer.data(), length));
    if (!write(transfer.buffer.data(), length))
        return false;
    // Counted only after the write succeeds.
    noteChunk(transfer.ask, length);
    return true;
}

std::size_t DownloadFileService::record(DownloadAsk ask)
{
    std::lock_guard lock(m_asksLock);
    m_asks.push_back(std::move(ask));
    // The returned index stays valid because records are only ever appended.
    return m_asks.size() - 1;
}

void DownloadFileService::noteChunk(std::size_t ask, std::size_t bytes)
{
    std::lock_guard lock(m_asksLock);
    m_asks[ask].chunks += 1;
    m_asks[ask].bytesSent += bytes;
}

std::vector<DownloadAsk> DownloadFileService::asks() const
{
    std::lock_guard lock(m_asksLock);
    // Returns a copy, so callers read it without holding the lock.
    return m_asks;
}

} // namespace localservices
