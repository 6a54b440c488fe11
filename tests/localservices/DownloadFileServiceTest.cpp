// The download files: their content, the pace of their bodies, every fault on the wire (status, headers,
// framing and the bytes against DownloadContent), resuming a dropping file in steps, the record of asks,
// a stop of the services ending stalled and paced replies, and the program's --download-rate.
//
// The replies are read off a plain socket, so the tests see exactly what was sent: a chunked body's
// framing, a body shorter than its Content-Length, a connection that closes or stays open.

#include "ServicesFixture.h"

#include "foundation/Digest.h"
#include "localservices/DownloadContent.h"
#include "localservices/DownloadFileService.h"
#include "localservices/DownloadPace.h"
#include "localservices/DownloadReply.h"
#include "localservices/VideoFileService.h"
#include "support/ChildProcess.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

using localservices::DownloadContent;
using localservices::DownloadPace;
using localservices::DownloadReply;
using localservices::LocalServices;

namespace downloadtest {

// One reply as it came off the wire.
struct WireReply {
    // Parsed from the status line; stays 0 when no complete header block arrived.
    int status = 0;
    // Header names in lower case.
    std::map<std::string, std::string> headers;
    // The body bytes as sent (chunk framing included).
    std::string body;

    // A missing header reads "(none)", which differs from an empty value, so a test can demand
    // that a header is absent.
    std::string header(const std::string& name) const
    {
        const auto found = headers.find(name);
        return found == headers.end() ? std::string("(none)") : found->second;
    }
};

// One request on a connection of its own ("Connection: close"), its reply read off the socket.
class WireConnection {
public:
    // The constructor both connects and sends; a failed connect or a short send leaves m_sent
    // false, and readSome then marks the connection failed without reading.
    WireConnection(int port, const std::string& method, const std::string& target, const std::string& range = {})
        : m_socket(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0))
    {
        // A guard only: a reply that never comes fails the read instead of hanging the test.
        timeval limit { 30, 0 };
        setsockopt(m_socket, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof(limit));
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<std::uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // With "Connection: close" the server ends the connection after its reply, so readToEnd
        // can take the close as the end of the body.
        std::string request = method + " " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n";
        if (!range.empty())
            request += "Range: " + range + "\r\n";
        request += "\r\n";
        // MSG_NOSIGNAL makes a send on a closed peer return an error instead of raising SIGPIPE in
        // the test program.
        m_sent = connect(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0
            && send(m_socket, request.data(), request.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(request.size());
    }
    ~WireConnection() { close(m_socket); }
    WireConnection(const WireConnection&) = delete;
    WireConnection& operator=(const WireConnection&) = delete;

    // Reads until the header block and `count` body bytes are in; false when the connection ended first.
    bool readBody(std::size_t count)
    {
        // The count is measured from the end of the header block, so it counts body bytes as they
        // came off the wire, chunk framing included.
        while (!m_closed && (m_headEnd == std::string::npos || m_received.size() - m_headEnd < count))
            readSome();
        // For example, with the header block ending at byte 120 and 1000 bytes received, 880 body
        // bytes are in, so readBody(900) returns false.
        return m_headEnd != std::string::npos && m_received.size() - m_headEnd >= count;
    }
    // Reads until the server closes the connection; false when the read failed instead (no close came).
    bool readToEnd()
    {
        while (!m_closed)
            readSome();
        // A zero recv is an orderly close; a negative one, such as the receive timeout running
        // out, sets m_failed.
        return !m_failed;
    }

    // True when nothing more is waiting on the connection: no bytes and no close (a look, not a wait).
    bool quiet() const
    {
        pollfd watched { m_socket, POLLIN, 0 };
        // A zero timeout makes poll return at once. A pending close also counts as readable, so a
        // peer that has closed is not quiet.
        return !m_closed && poll(&watched, 1, 0) == 0;
    }

    WireReply reply() const
    {
        WireReply out;
        if (m_headEnd == std::string::npos)
            return out;
        const std::string head = m_received.substr(0, m_headEnd);
        out.body = m_received.substr(m_headEnd);
        std::size_t lineEnd = head.find("\r\n");
        // The code is the three characters after "HTTP/1.1 ": "HTTP/1.1 206 Partial Content" gives
        // 206.
        out.status = std::atoi(head.substr(9, 3).c_str());
        // Each header line lies between one CRLF and the next, starting after the status line.
        while (lineEnd != std::string::npos && lineEnd + 2 < head.size()) {
            const std::size_t next = head.find("\r\n", lineEnd + 2);
            const std::string line = head.substr(lineEnd + 2, next == std::string::npos ? std::string::npos : next - lineEnd - 2);
            const std::size_t colon = line.find(':');
            std::string name = line.substr(0, colon);
            std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
            // The value starts at the first non-space after the colon; a line without a colon is
            // kept with an empty value.
            out.headers[name] = colon == std::string::npos ? std::string() : line.substr(line.find_first_not_of(' ', colon + 1));
            lineEnd = next;
        }
        return out;
    }

private:
    void readSome()
    {
        char buffer[64 * 1024];
        // Nothing is read when the request never went out; -1 makes the branch below record a
        // failure.
        const ssize_t count = m_sent ? recv(m_socket, buffer, sizeof(buffer), 0) : -1;
        // Zero is the peer's close, and a negative count is an error or the receive timeout; both
        // end the reading loops.
        if (count <= 0) {
            m_closed = true;
            m_failed = count < 0;
            return;
        }
        m_received.append(buffer, static_cast<std::size_t>(count));
        if (m_headEnd == std::string::npos) {
            // The header end is searched for only until it is found; m_headEnd then points at the
            // first body byte.
            const std::size_t end = m_received.find("\r\n\r\n");
            if (end != std::string::npos)
                m_headEnd = end + 4;
        }
    }

    int m_socket;
    bool m_sent = false;
    bool m_closed = false;
    bool m_failed = false;
    std::string m_received;
    std::size_t m_headEnd = std::string::npos;
};

// The whole reply: the request, then everything until the server closes.
WireReply exchangeDownload(int port, const std::string& method, const std::string& target, const std::string& range = {})
{
    WireConnection connection(port, method, target, range);
    // A missing close is reported, but the reply that did arrive is still returned for the
    // caller's checks.
    EXPECT_TRUE(connection.readToEnd()) << target << ": the server never closed the connection";
    return connection.reply();
}

// The data of a chunked body; nothing when its framing is broken or its last chunk is missing.
std::optional<std::string> unchunk(std::string_view body)
{
    std::string out;
    while (true) {
        // Each chunk opens with a hex size line. A missing or empty size line rejects the body,
        // and so does anything after the digits, chunk extensions included.
        const std::size_t lineEnd = body.find("\r\n");
        if (lineEnd == std::string_view::npos || lineEnd == 0)
            return std::nullopt;
        std::size_t size = 0;
        for (char c : body.substr(0, lineEnd)) {
            if (!std::isxdigit(static_cast<unsigned char>(c)))
                return std::nullopt;
            // For example, the size line "1f4" gives 1 * 256 + 15 * 16 + 4 = 500.
            size = size * 16 + static_cast<std::size_t>(std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : std::tolower(c) - 'a' + 10);
        }
        body.remove_prefix(lineEnd + 2);
        // The chunk data must be followed by its own CRLF.
        if (body.size() < size + 2 || body.substr(size, 2) != "\r\n")
            return std::nullopt;
        if (size == 0)
            return body.size() == 2 ? std::optional(out) : std::nullopt;
        out.append(body.substr(0, size));
        body.remove_prefix(size + 2);
    }
}

std::string downloadPath(const std::string& address)
{
    return std::string(DownloadReply::kPrefix) + address;
}

} // namespace downloadtest

using downloadtest::WireConnection;
using downloadtest::downloadPath;
using downloadtest::exchangeDownload;

TEST(DownloadContentTest, AnyPieceIsThePieceOfTheWholeAndNamesDiffer)
{
    // The reference: the first 4096 bytes of "a.mp4".
    const std::string whole = DownloadContent::bytes("a.mp4", 0, 4096);
    struct Piece {
        std::uint64_t offset;
        std::size_t length;
    };
    // Each piece must equal the same slice of the reference, including a zero-length piece and the
    // last byte alone, so the content depends only on the name and the absolute offset.
    for (const Piece piece : std::vector<Piece> { { 0, 1 }, { 7, 9 }, { 8, 8 }, { 13, 1000 }, { 4095, 1 }, { 3, 0 } }) {
        EXPECT_EQ(DownloadContent::bytes("a.mp4", piece.offset, piece.length), whole.substr(piece.offset, piece.length))
            << piece.offset << "+" << piece.length;
    }
    EXPECT_NE(DownloadContent::bytes("b.mp4", 0, 4096), whole);
    EXPECT_NE(DownloadContent::bytes("a.mp4", 4096, 4096), whole) << "the bytes do not repeat from one word group to the next";
    const std::set<char> values(whole.begin(), whole.end());
    EXPECT_GT(values.size(), 200u) << "the bytes look like noise, not a pattern a wrong offset would still match";
    EXPECT_EQ(DownloadContent::sha1Hex("a.mp4", 0), "da39a3ee5e6b4b0d3255bfef95601890afd80709") << "no bytes";
}

TEST(DownloadPaceTest, ChunksAndDueTimes)
{
    struct Case {
        std::uint64_t rate;
        std::size_t chunkBytes;
        std::uint64_t sent;
        double dueSeconds;
    };
    // A chunk is a twentieth of the rate, at least one byte and at most kLargestChunk: 100,000 /
    // 20 = 5,000 and 1,310,700 / 20 = 65,535, while 8,000,000 / 20 is held to kLargestChunk. A
    // chunk is due after the bytes sent divided by the rate: 20,000 / 100,000 = 0.2 s.
    const std::vector<Case> cases = {
        { 0, DownloadPace::kLargestChunk, 30'000'000, 0 }, // unpaced: everything at once
        { 10, 1, 5, 0.5 }, // a rate below a byte a chunk still moves a byte at a time
        { 100'000, 5'000, 20'000, 0.2 },
        { 1'310'700, 65'535, 1'310'700, 1.0 },
        { 8'000'000, DownloadPace::kLargestChunk, 30'000'000 - DownloadPace::kLargestChunk, 3.741808 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rate);
        const DownloadPace pace(c.rate);
        EXPECT_EQ(pace.rate(), c.rate);
        EXPECT_EQ(pace.chunkBytes(), c.chunkBytes);
        EXPECT_EQ(pace.dueAfter(0).count(), 0.0) << "the first chunk goes at once";
        EXPECT_NEAR(pace.dueAfter(c.sent).count(), c.dueSeconds, 1e-6);
    }
}

class DownloadFileServiceTest : public ServicesFixture {
protected:
    // File size of most cases below; the expected Content-Range totals are written out against it.
    static constexpr std::uint64_t kSize = 300'000;

    // Sends to the fixture's services, with the download prefix put before the address.
    downloadtest::WireReply exchangeHere(const std::string& method, const std::string& address, const std::string& range = {})
    {
        return exchangeDownload(services().port(), method, downloadPath(address), range);
    }
};

TEST_F(DownloadFileServiceTest, EveryFaultOnTheWire)
{
    const std::string size = std::to_string(kSize);
    const std::string none = "(none)";
    struct Case {
        std::string method;
        std::string address;
        std::string range;
        int status;
        std::string contentLength;
        std::string contentRange;
        std::string acceptRanges;
        std::string contentType;
        std::string transferEncoding;
        std::string location;
        // The file bytes the body carries: [first, first + count); a body without file bytes is `text`.
        std::uint64_t first;
        std::uint64_t count;
        std::string text;
    };
    const std::string html = "text/html; charset=utf-8";
    const std::string text = "text/plain; charset=utf-8";
    const std::string fewBytes(localservices::VideoFileService::kFewBytesBody);
    // Each row gives a request, its expected status and headers ("(none)" means absent), then the
    // file bytes or text the body must carry. For example, bytes=299990-999999 ends past the file
    // and is held to 299990-299999, ten bytes. long-length declares 1000 bytes more than it sends:
    // 301000 for the whole file, and 2000 for the 1000 bytes from 299000.
    const std::vector<Case> cases = {
        { "GET", "ok/" + size + "/a.mp4", "", 200, size, none, "bytes", "video/mp4", none, none, 0, kSize, "" },
        { "GET", "ok/" + size + "/a.mp4", "bytes=100000-", 206, "200000", "bytes 100000-299999/300000", "bytes", "video/mp4", none, none, 100000, 200000, "" },
        { "GET", "ok/" + size + "/a.mp4", "bytes=10-19", 206, "10", "bytes 10-19/300000", "bytes", "video/mp4", none, none, 10, 10, "" },
        { "GET", "ok/" + size + "/a.mp4", "bytes=299990-999999", 206, "10", "bytes 299990-299999/300000", "bytes", "video/mp4", none, none, 299990, 10, "" },
        { "GET", "ok/" + size + "/a.mp4", "bytes=300000-", 416, "0", "bytes */300000", "bytes", text, none, none, 0, 0, "" },
        // A form of Range the service does not take is answered with the whole file.
        { "GET", "ok/" + size + "/a.mp4", "bytes=-5", 200, size, none, "bytes", "video/mp4", none, none, 0, kSize, "" },
        { "HEAD", "ok/" + size + "/a.mp4", "", 200, size, none, "bytes", "video/mp4", none, none, 0, 0, "" },
        { "GET", "ok/0/empty.mp4", "", 200, "0", none, "bytes", "video/mp4", none, none, 0, 0, "" },
        { "GET", "ok/0/empty.mp4", "bytes=0-", 416, "0", "bytes */0", "bytes", text, none, none, 0, 0, "" },
        { "GET", "norange/" + size + "/a.mp4", "bytes=100000-", 200, size, none, "none", "video/mp4", none, none, 0, kSize, "" },
        { "GET", "gone-on-resume/" + size + "/a.mp4", "", 200, size, none, "bytes", "video/mp4", none, none, 0, kSize, "" },
        { "GET", "gone-on-resume/" + size + "/a.mp4", "bytes=0-", 404, "", none, none, html, none, none, 0, 0, "" },
        { "GET", "few-bytes/" + size + "/a.mp4", "bytes=5-", 200, "12", none, "none", "video/mp4", none, none, 0, 0, fewBytes },
        { "GET", "loop/" + size + "/a.mp4", "", 302, "6", none, none, text, none, downloadPath("loop/" + size + "/a.mp4?hop=1"), 0, 0, "moved\n" },
        { "GET", "loop/" + size + "/a.mp4?hop=4", "", 302, "6", none, none, text, none, downloadPath("loop/" + size + "/a.mp4?hop=5"), 0, 0, "moved\n" },
        { "GET", "other-scheme/" + size + "/a.mp4", "", 302, "6", none, none, text, none, "ftp://127.0.0.1/a.mp4", 0, 0, "moved\n" },
        { "GET", "long-length/" + size + "/a.mp4", "", 200, "301000", none, "bytes", "video/mp4", none, none, 0, kSize, "" },
        { "GET", "long-length/" + size + "/a.mp4", "bytes=299000-", 206, "2000", "bytes 299000-299999/300000", "bytes", "video/mp4", none, none, 299000, 1000, "" },
        { "GET", "chunked/" + size + "/a.mp4", "", 200, none, none, "bytes", "video/mp4", "chunked", none, 0, kSize, "" },
        { "GET", "chunked/" + size + "/a.mp4", "bytes=250000-", 206, none, "bytes 250000-299999/300000", "bytes", "video/mp4", "chunked", none, 250000, 50000, "" },
        { "GET", "chunked/" + size + "/a.mp4", "bytes=300000-", 416, "0", "bytes */300000", "bytes", text, none, none, 0, 0, "" },
        { "HEAD", "chunked/" + size + "/a.mp4", "", 200, none, none, "bytes", "video/mp4", "chunked", none, 0, 0, "" },
        // The largest size: a HEAD costs nothing.
        { "HEAD", "ok/999999999999/a.mp4", "", 200, "999999999999", none, "bytes", "video/mp4", none, none, 0, 0, "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.method + " " + c.address + " " + c.range);
        const auto reply = exchangeHere(c.method, c.address, c.range);
        // ASSERT inside the loop: a wrong status makes the header checks meaningless and ends the
        // test at the first wrong case.
        ASSERT_EQ(reply.status, c.status);
        // An empty expected length skips the check; only the 404 row leaves it empty.
        if (!c.contentLength.empty()) {
            EXPECT_EQ(reply.header("content-length"), c.contentLength);
        }
        EXPECT_EQ(reply.header("content-range"), c.contentRange);
        EXPECT_EQ(reply.header("accept-ranges"), c.acceptRanges);
        EXPECT_EQ(reply.header("content-type"), c.contentType);
        EXPECT_EQ(reply.header("transfer-encoding"), c.transferEncoding);
        EXPECT_EQ(reply.header("location"), c.location);
        // The file name is the last path segment, such as "a.mp4", and it picks the
        // DownloadContent bytes.
        const std::string name = c.address.substr(c.address.rfind('/') + 1);
        // A chunked body is unframed before it is compared; broken framing gives no value, which
        // the ASSERT below reports.
        const std::optional<std::string> body = c.transferEncoding == "chunked" ? downloadtest::unchunk(reply.body) : reply.body;
        if (c.method == "HEAD") {
            EXPECT_EQ(reply.body, "");
        } else if (c.count > 0) {
            ASSERT_TRUE(body) << "a chunked body ends with its last chunk";
            // Comparing with == inside EXPECT_TRUE reports a mismatch without printing both
            // bodies, which can run to hundreds of kilobytes.
            EXPECT_TRUE(*body == DownloadContent::bytes(name, c.first, static_cast<std::size_t>(c.count))) << "the file's bytes";
        } else if (c.status == 404) {
            EXPECT_TRUE(reply.body.starts_with("<!DOCTYPE html>")) << reply.body;
        } else {
            // For the 416 rows the expected text is empty, so their body must be empty.
            EXPECT_EQ(body, c.text);
        }
    }
}

TEST_F(DownloadFileServiceTest, AddressesOutsideTheFilesAnswerNotFound)
{
    // A name of 64 characters is taken; the same name one character longer is among the refused
    // addresses below.
    const std::string longest(64, 'n');
    EXPECT_EQ(exchangeHere("HEAD", "ok/10/" + longest).status, 200);
    EXPECT_EQ(exchangeHere("HEAD", "ok/10/a-b_c.D9").status, 200);
    // Each address breaks one rule: a missing or empty name, an empty, non-numeric, negative or
    // 13-digit size (the 12-digit size above passes), an unknown or upper-case kind, a leading
    // dot, an extra segment, an encoded dot or slash, a name too long, or nothing at all.
    for (const std::string& address : std::vector<std::string> { "ok/10", "ok/10/", "ok//a", "nothing/10/a", "OK/10/a", "ok/x/a", "ok/-1/a",
             "ok/1234567890123/a", "ok/10/.a", "ok/10/a/b", "ok/10/%2E%2E", "ok/10/a%2Fb",
             "ok/10/" + longest + "n", "" }) {
        SCOPED_TRACE(address);
        const auto reply = exchangeHere("GET", address);
        EXPECT_EQ(reply.status, 404);
        EXPECT_EQ(reply.header("content-type"), "text/plain; charset=utf-8");
    }
}

// A dropping file comes whole to a client that resumes where each reply broke off, a mebibyte at a time.
TEST_F(DownloadFileServiceTest, ADroppingFileComesWholeInSteps)
{
    // Two full drops and then a remainder: the replies cover [0, kDropLimit), [kDropLimit, 2 *
    // kDropLimit), and then the last 500,000 bytes.
    constexpr std::uint64_t size = 2 * DownloadReply::kDropLimit + 500'000;
    const std::string address = "drop/" + std::to_string(size) + "/d.bin";
    std::string file;
    std::vector<int> statuses;
    // Five requests at most, so a service that never delivers the whole file ends the loop instead
    // of the test hanging.
    while (file.size() < size && statuses.size() < 5) {
        // Each request resumes at the number of bytes received so far; the first asks without a
        // Range.
        const std::string range = file.empty() ? "" : "bytes=" + std::to_string(file.size()) + "-";
        const auto reply = exchangeHere("GET", address, range);
        statuses.push_back(reply.status);
        // Every reply declares the whole rest of the file, though the connection ends after at
        // most kDropLimit body bytes.
        EXPECT_EQ(reply.header("content-length"), std::to_string(size - file.size())) << "the whole rest is declared";
        EXPECT_LE(reply.body.size(), DownloadReply::kDropLimit);
        file += reply.body;
    }
    // Exactly three replies: the first whole-file 200, then two resumed 206 replies.
    EXPECT_EQ(statuses, (std::vector<int> { 200, 206, 206 }));
    // The hash of the assembled file must match the hash of the expected bytes, so a lost or
    // repeated byte at any step fails.
    EXPECT_EQ(ns::sha1Hex(std::string_view(file)), DownloadContent::sha1Hex("d.bin", size));
}

TEST_F(DownloadFileServiceTest, TheAsksAreRecordedWithThePaceOfTheirBodies)
{
    LocalServices::Options options;
    options.downloadRate = 100'000;
    LocalServices paced(options);
    // A second instance, with a services-wide rate; it is reached through its own port().
    ASSERT_TRUE(paced.start(0));

    struct Case {
        LocalServices& server;
        std::string method;
        std::string target;
        std::string range;
        int status;
        std::uint64_t rate;
        std::size_t chunkBytes;
        std::uint64_t chunks;
        std::uint64_t bytesSent;
    };
    // For example, 40,000 bytes at rate 200,000 go in chunks of 200,000 / 20 = 10,000, four of
    // them, and the range from 30000 leaves one chunk of 10,000. HEAD, the redirect and a refused
    // rate send no chunks, and a refused rate is recorded as 0.
    const std::vector<Case> cases = {
        { services(), "GET", downloadPath("ok/200000/r.bin"), "", 200, 0, DownloadPace::kLargestChunk, 4, 200'000 },
        { services(), "GET", downloadPath("ok/40000/r.bin?rate=200000"), "", 200, 200'000, 10'000, 4, 40'000 },
        { services(), "GET", downloadPath("chunked/40000/r.bin?rate=200000"), "bytes=30000-", 206, 200'000, 10'000, 1, 10'000 },
        { services(), "HEAD", downloadPath("ok/40000/r.bin"), "", 200, 0, DownloadPace::kLargestChunk, 0, 0 },
        { services(), "GET", downloadPath("loop/40000/r.bin"), "", 302, 0, DownloadPace::kLargestChunk, 0, 0 },
        { services(), "GET", downloadPath("ok/40000/r.bin?rate=fast"), "", 400, 0, DownloadPace::kLargestChunk, 0, 0 },
        { services(), "GET", downloadPath("ok/40000/r.bin?rate=1234567890123"), "", 400, 0, DownloadPace::kLargestChunk, 0, 0 },
        // The services' own rate, unless the request names one.
        { paced, "GET", downloadPath("ok/20000/r.bin"), "", 200, 100'000, 5'000, 4, 20'000 },
        { paced, "GET", downloadPath("ok/200000/r.bin?rate=0"), "", 200, 0, DownloadPace::kLargestChunk, 4, 200'000 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target + " " + c.range);
        EXPECT_EQ(exchangeDownload(c.server.port(), c.method, c.target, c.range).status, c.status);
    }
    // Each exchange waits for its connection to close, so each server records its asks in the
    // order of the rows, and all rows for services() come before those for paced.
    std::vector<localservices::DownloadAsk> asks = services().downloads().asks();
    const std::vector<localservices::DownloadAsk> pacedAsks = paced.downloads().asks();
    asks.insert(asks.end(), pacedAsks.begin(), pacedAsks.end());
    ASSERT_EQ(asks.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.target + " " + c.range);
        EXPECT_EQ(asks[i].method, c.method);
        const auto querySign = c.target.find('?');
        // The path is recorded without its query, and the query without its '?'.
        EXPECT_EQ(asks[i].path, c.target.substr(0, querySign));
        EXPECT_EQ(asks[i].query, querySign == std::string::npos ? "" : c.target.substr(querySign + 1));
        EXPECT_EQ(asks[i].range, c.range);
        EXPECT_EQ(asks[i].rate, c.rate);
        EXPECT_EQ(asks[i].chunkBytes, c.chunkBytes);
        EXPECT_EQ(asks[i].chunks, c.chunks);
        EXPECT_EQ(asks[i].bytesSent, c.bytesSent);
    }

    // The path is recorded decoded, the query as asked.
    EXPECT_EQ(exchangeDownload(services().port(), "GET", downloadPath("ok/10/r%2Ebin?rate=0&note=a%20b")).status, 200);
    // back() is the ask that was just made.
    const auto escaped = services().downloads().asks().back();
    EXPECT_EQ(escaped.path, downloadPath("ok/10/r.bin"));
    EXPECT_EQ(escaped.query, "rate=0&note=a%20b");
}

// At their pace or with their stall, the replies here would outlast the test: unless the stop ends them,
// the fixture's watchdog ends the test program.
TEST_F(DownloadFileServiceTest, AStopEndsStalledAndPacedRepliesAtOnce)
{
    // All three requests go out before any reading, so the three replies are in progress together.
    WireConnection stalled(services().port(), "GET", downloadPath("stall/400000/s.bin"));
    WireConnection paced(services().port(), "GET", downloadPath("ok/100000/p.bin?rate=1000"));
    WireConnection pacedChunks(services().port(), "GET", downloadPath("chunked/100000/p.bin?rate=1000"));
    // The stalled reply sends the first half of its 400,000 bytes and then neither sends more nor
    // closes.
    ASSERT_TRUE(stalled.readBody(200'000));
    // At rate 1000 a chunk is 50 bytes, so one chunk shows that the paced body has begun; the
    // chunked reply needs only one byte.
    ASSERT_TRUE(paced.readBody(50));
    ASSERT_TRUE(pacedChunks.readBody(1));
    EXPECT_TRUE(stalled.quiet()) << "the stalled reply holds its connection open";

    // Only the stop can end these replies now; readToEnd is true on the server's close and false
    // if the 30-second receive limit runs out first.
    services().stop();
    ASSERT_TRUE(stalled.readToEnd());
    ASSERT_TRUE(paced.readToEnd());
    ASSERT_TRUE(pacedChunks.readToEnd());

    EXPECT_EQ(stalled.reply().header("content-length"), "400000");
    EXPECT_TRUE(stalled.reply().body == DownloadContent::bytes("s.bin", 0, 200'000)) << "the first half, and no more";
    const auto pacedReply = paced.reply();
    EXPECT_LT(pacedReply.body.size(), 100'000u) << "the reply broke off";
    // What did arrive must still be the file's own opening bytes.
    EXPECT_TRUE(pacedReply.body == DownloadContent::bytes("p.bin", 0, pacedReply.body.size()));
    EXPECT_FALSE(downloadtest::unchunk(pacedChunks.reply().body)) << "no last chunk: the reply broke off";

    // The three asks came at once: the server may have taken them in any order.
    const auto asks = services().downloads().asks();
    ASSERT_EQ(asks.size(), 3u);
    auto askFor = [&](const std::string& address) {
        const auto found = std::find_if(asks.begin(), asks.end(), [&](const auto& ask) { return ask.path == downloadPath(address); });
        // A default ask stands in when no ask matches, so the checks below fail rather than read
        // past the end.
        return found == asks.end() ? localservices::DownloadAsk {} : *found;
    };
    EXPECT_EQ(askFor("stall/400000/s.bin").bytesSent, 200'000u) << "the stalled reply sent its first half";
    const auto pacedAsk = askFor("ok/100000/p.bin");
    // 1000 / 20 = 50 bytes a chunk.
    EXPECT_EQ(pacedAsk.chunkBytes, 50u) << "a twentieth of the rate a chunk";
    // The break comes between chunks: seven chunks mean 350 bytes recorded and 350 received.
    EXPECT_EQ(pacedAsk.bytesSent, pacedAsk.chunks * 50) << "whole chunks only";
    EXPECT_EQ(pacedAsk.bytesSent, pacedReply.body.size());
}

class DownloadProgramTest : public testing_support::MainLoopFixture {
protected:
    static std::vector<std::string> command(std::vector<std::string> arguments)
    {
        // The services program's path goes first, as the program name.
        arguments.insert(arguments.begin(), ZELVANO_SERVICES_PROGRAM);
        return arguments;
    }
};

TEST_F(DownloadProgramTest, TakesADownloadRate)
{
    testing_support::ChildProcess program(command({ "--download-rate", "1000000" }));
    ASSERT_TRUE(program.started());
    // The first line of output carries the port the program listens on.
    ASSERT_TRUE(spinUntil([&] { return program.output().find('\n') != std::string::npos; }, "the first line"));
    const std::string prefix = "listening on http://127.0.0.1:";
    const std::string line = program.output().substr(0, program.output().find('\n'));
    ASSERT_TRUE(line.starts_with(prefix)) << line;
    // stoi reads the digits after the prefix and stops at the first character that is not one.
    const auto reply = exchangeDownload(std::stoi(line.substr(prefix.size())), "GET", downloadPath("ok/1000/a.mp4"));
    EXPECT_EQ(reply.status, 200);
    EXPECT_TRUE(reply.body == DownloadContent::bytes("a.mp4", 0, 1000));
    program.terminate();
    // After terminate the program must end by itself with status 0.
    ASSERT_TRUE(spinUntil([&] { return program.hasExited(); }, "the program to end"));
    EXPECT_EQ(program.exitStatus(), 0);

    // A missing value, a non-number, a negative number and an over-large number are each refused
    // with exit status 2.
    for (const auto& arguments : std::vector<std::vector<std::string>> {
             { "--download-rate" }, { "--download-rate", "x" }, { "--download-rate", "-1" }, { "--download-rate", "1234567890123" } }) {
        testing_support::ChildProcess refused(command(arguments));
        ASSERT_TRUE(refused.started());
        ASSERT_TRUE(spinUntil([&] { return refused.hasExited(); }, "the program to refuse its arguments"));
        EXPECT_EQ(refused.exitStatus(), 2) << arguments.back();
    }
}
