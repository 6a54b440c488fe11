#include "http/Transport.h"

#include "device/Network.h"
#include "foundation/FileIO.h"
#include "foundation/Log.h"
#include "foundation/ProcessEnd.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <map>
#include <set>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <unistd.h>
#include <vector>

namespace http {

namespace {

using SteadyClock = std::chrono::steady_clock;

// Large receive buffers keep big downloads cheap on the network thread.
constexpr long kReceiveBufferSize = 1024 * 1024;
constexpr int kPollMilliseconds = 50;
// With no transfer under way the thread sleeps until a command wakes it (curl_multi_wakeup); the bound only
// keeps the wait finite.
constexpr int kIdlePollMilliseconds = 60 * 60 * 1000;
constexpr long kMaxRedirects = 10;

std::string trim(std::string_view text)
{
    auto begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string_view::npos)
        return {};
    auto end = text.find_last_not_of(" \t\r\n");
    return std::string(text.substr(begin, end - begin + 1));
}

std::optional<std::uint64_t> parseUnsigned(const std::string& text)
{
    std::uint64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return value;
}

// The one value of a Content-Length field. A reply may repeat the field (the values are then joined by
// ", ") as long as every value is the same; nothing when they differ, for the end of the body is then
// unknown.
std::optional<std::string> singleLengthValue(std::string_view joined)
{
    std::optional<std::string> value;
    for (;;) {
        auto comma = joined.find(',');
        auto piece = trim(joined.substr(0, comma));
        if (value && *value != piece)
            return std::nullopt;
        value = std::move(piece);
        if (comma == std::string_view::npos)
            return value;
        joined.remove_prefix(comma + 1);
    }
}

bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    return !CaseInsensitiveLess {}(a, b) && !CaseInsensitiveLess {}(b, a);
}

bool isRedirectStatus(int status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// The address a Location field names, resolved against the address that answered it.
std::string resolveLocation(const std::string& base, const std::string& location)
{
    CURLU* handle = curl_url();
    std::string resolved = location;
    if (handle && curl_url_set(handle, CURLUPART_URL, base.c_str(), 0) == CURLUE_OK
        && curl_url_set(handle, CURLUPART_URL, location.c_str(), 0) == CURLUE_OK) {
        char* text = nullptr;
        if (curl_url_get(handle, CURLUPART_URL, &text, 0) == CURLUE_OK && text) {
            resolved = text;
            curl_free(text);
        }
    }
    curl_url_cleanup(handle);
    return resolved;
}

// The client speaks HTTP only: any other scheme (file, gopher, dict...) would let an address from a
// reply read local files or send raw bytes to any port.
constexpr const char* kAllowedProtocols = "http,https";

// Null when the address is http or https (an address without a scheme is taken as http, as libcurl
// takes it); otherwise the error that refuses it.
std::optional<Error> unsupportedSchemeError(const std::string& url)
{
    CURLU* handle = curl_url();
    std::string scheme;
    if (handle && curl_url_set(handle, CURLUPART_URL, url.c_str(), CURLU_NON_SUPPORT_SCHEME | CURLU_GUESS_SCHEME) == CURLUE_OK) {
        char* text = nullptr;
        if (curl_url_get(handle, CURLUPART_SCHEME, &text, 0) == CURLUE_OK && text) {
            scheme = text;
            curl_free(text);
        }
    }
    curl_url_cleanup(handle);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return std::tolower(c); });
    if (scheme == "http" || scheme == "https")
        return std::nullopt;
    return Error { ErrorKind::ConnectionFailure,
        "unsupported address scheme" + (scheme.empty() ? std::string() : " \"" + scheme + "\"")
            + " (only http and https are allowed): " + url };
}

} // namespace

// The transfers whose cancel was asked for and not yet carried out on the network thread. A transfer opens its
// file only under this lock and only when it is not listed: a caller that cancels and then removes the file
// (the download engine deleting a video) therefore never sees the file made again behind it; a file opened
// before the cancel is removed by that caller, and the writes that follow go to the removed file.
class CancelsAsked {
public:
    static CancelsAsked& shared()
    {
        static auto* const asked = new CancelsAsked();
        return *asked;
    }
    void add(std::uint64_t id)
    {
        std::lock_guard guard(m_lock);
        m_ids.insert(id);
    }
    void remove(std::uint64_t id)
    {
        std::lock_guard guard(m_lock);
        m_ids.erase(id);
    }
    // Runs `open` unless the transfer's cancel was asked for; answers whether it ran.
    template <class Open>
    bool unlessCancelled(std::uint64_t id, Open&& open)
    {
        std::lock_guard guard(m_lock);
        if (m_ids.contains(id))
            return false;
        open();
        return true;
    }

private:
    std::mutex m_lock;
    std::set<std::uint64_t> m_ids; // guarded by m_lock
};

struct Transfer {
    std::uint64_t id = 0;
    TransferOptions options;
    std::shared_ptr<TransferObserver> observer;
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    int attemptsLeft = 0;
    std::uint64_t disconnectionsAtStart = 0; // the phone's network losses before the transfer began

    // The attempt in progress.
    TransferHead head;          // fields of the response being read
    std::string currentURL;
    bool finalHeadSeen = false;
    std::uint64_t base = 0;      // bytes counted before this reply's body (a resumed offset)
    std::uint64_t expected = 0;  // this reply's Content-Length
    std::uint64_t received = 0;
    bool progressUnreported = false; // body bytes taken since the observer last heard of progress
    ns::Data body;
    int fd = -1;
    std::uint64_t fileOffset = 0;
    bool paused = false;
    SteadyClock::time_point attemptStarted;
    SteadyClock::time_point lastActivity;
    curl_off_t lastDown = 0;
    curl_off_t lastUp = 0;
    std::optional<Error> abortError;

    ~Transfer()
    {
        closeFile();
        if (easy)
            curl_easy_cleanup(easy);
        curl_slist_free_all(headerList);
    }

    void closeFile()
    {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }

    void resetAttempt()
    {
        closeFile();
        head = {};
        currentURL = options.url;
        finalHeadSeen = false;
        base = 0;
        expected = 0;
        received = 0;
        progressUnreported = false;
        body.clear();
        paused = false;
        attemptStarted = SteadyClock::now();
        lastActivity = attemptStarted;
        lastDown = 0;
        lastUp = 0;
        abortError.reset();
        errorBuffer[0] = 0;
    }

    void touch() { lastActivity = SteadyClock::now(); }

    // A connection closed early can look like a clean end to libcurl: a reply whose fields never
    // ended, or a body shorter than its Content-Length, is a failure, not a reply.
    std::optional<Error> incompleteReplyError() const
    {
        if (!finalHeadSeen)
            return Error { ErrorKind::ConnectionFailure, "the reply ended inside its header block" };
        bool bodyExpected = options.method != "HEAD" && head.status != 204 && head.status != 304;
        if (bodyExpected && received < expected)
            return Error { ErrorKind::ConnectionFailure, "the reply's body ended after " + std::to_string(received)
                    + " of its " + std::to_string(expected) + " bytes" };
        return std::nullopt;
    }

    bool keepsBodyInMemory() const { return fd < 0 && !options.streamBody; }

    // The reply's fields are complete: decide where its body goes. False aborts the transfer.
    bool headComplete()
    {
        if (head.status >= 100 && head.status < 200)
            return true;
        auto location = headerValue(head.headers, "Location");
        if (options.followRedirects && isRedirectStatus(head.status) && location) {
            auto next = resolveLocation(currentURL, *location);
            if (auto refused = unsupportedSchemeError(next)) {
                abortError = Error { refused->kind, "refused redirect: " + refused->message };
                return false;
            }
            currentURL = next;
            observer->transferWillRedirect(next);
            return true;
        }
        finalHeadSeen = true;
        head.url = currentURL;
        if (auto length = head.headers.find("Content-Length"); length != head.headers.end()) {
            auto value = singleLengthValue(length->second);
            if (!value) {
                abortError = Error { ErrorKind::ConnectionFailure,
                    "malformed reply: its Content-Length fields differ (" + length->second + ")" };
                return false;
            }
            length->second = *value;
            expected = parseUnsigned(*value).value_or(0);
        }
        base = (head.status == 206) ? options.resumeOffset : 0;
        const bool fileTakesBody = !options.destinationPath.empty() && !options.streamBody && head.status >= 200
            && head.status < 300 && (!options.acceptsBodyInFile || options.acceptsBodyInFile(head.status, head.headers));
        if (fileTakesBody) {
            bool resume = head.status == 206 && options.resumeOffset > 0;
            int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (resume ? 0 : O_TRUNC);
            const bool opened = CancelsAsked::shared().unlessCancelled(id, [&] { fd = ::open(options.destinationPath.c_str(), flags, 0644); });
            if (!opened) {
                abortError = Error { ErrorKind::Cancelled, "The request was cancelled" };
                return false;
            }
            if (fd < 0 || (resume && ::ftruncate(fd, static_cast<off_t>(options.resumeOffset)) != 0)) {
                abortError = Error { ErrorKind::FileWriteFailure,
                    "cannot open " + options.destinationPath + ": " + std::strerror(errno) };
                closeFile();
                return false;
            }
            fileOffset = resume ? options.resumeOffset : 0;
        }
        if (keepsBodyInMemory() && options.maxBodySize > 0 && expected > options.maxBodySize) {
            abortError = Error { ErrorKind::BodyTooLarge, "the reply's body is larger than the request allows" };
            return false;
        }
        observer->transferReceivedHead(head);
        return true;
    }

    // Answers the bytes taken, or CURL_WRITEFUNC_PAUSE; anything else aborts.
    std::size_t takeBody(const char* bytes, std::size_t length)
    {
        if (!finalHeadSeen)
            return length;
        if (fd >= 0) {
            std::size_t done = 0;
            while (done < length) {
                auto written = ::pwrite(fd, bytes + done, length - done, static_cast<off_t>(fileOffset + done));
                if (written < 0 && errno == EINTR)
                    continue;
                if (written <= 0) {
                    abortError = Error { ErrorKind::FileWriteFailure,
                        "cannot write " + options.destinationPath + ": " + std::strerror(errno) };
                    return 0;
                }
                done += static_cast<std::size_t>(written);
            }
            fileOffset += length;
        } else if (options.streamBody) {
            if (paused)
                return CURL_WRITEFUNC_PAUSE;
            if (!observer->transferReceivedData(bytes, length))
                paused = true;
        } else {
            if (options.maxBodySize > 0 && body.size() + length > options.maxBodySize) {
                abortError = Error { ErrorKind::BodyTooLarge, "the reply's body is larger than the request allows" };
                return 0;
            }
            body.insert(body.end(), bytes, bytes + length);
        }
        received += length;
        progressUnreported = true;
        touch();
        return length;
    }

    // Tells the observer of the body bytes taken since it last heard. Called once per round of the network
    // loop and before the end, not per piece: libcurl hands a body over 16 KB at a time, and a report per
    // piece would wake the observer's run loop tens of thousands of times for a large download.
    void reportProgress()
    {
        if (!progressUnreported)
            return;
        progressUnreported = false;
        observer->transferProgressed(base + received, expected ? base + expected : 0);
    }

    std::size_t takeHeaderLine(const char* bytes, std::size_t length)
    {
        touch();
        std::string_view line(bytes, length);
        if (line.starts_with("HTTP/")) {
            head = {};
            auto space = line.find(' ');
            if (space != std::string_view::npos) {
                auto code = trim(line.substr(space + 1, 3));
                head.status = static_cast<int>(parseUnsigned(code).value_or(0));
            }
            return length;
        }
        if (trim(line).empty())
            return headComplete() ? length : 0;
        auto colon = line.find(':');
        if (colon == std::string_view::npos)
            return length;
        auto name = trim(line.substr(0, colon));
        auto value = trim(line.substr(colon + 1));
        auto [slot, inserted] = head.headers.emplace(name, value);
        if (!inserted)
            slot->second += ", " + value;
        return length;
    }
};

namespace {

std::size_t writeCallback(char* bytes, std::size_t size, std::size_t count, void* user)
{
    return static_cast<Transfer*>(user)->takeBody(bytes, size * count);
}

std::size_t headerCallback(char* bytes, std::size_t size, std::size_t count, void* user)
{
    return static_cast<Transfer*>(user)->takeHeaderLine(bytes, size * count);
}

int progressCallback(void* user, curl_off_t, curl_off_t downloaded, curl_off_t, curl_off_t uploaded)
{
    auto* transfer = static_cast<Transfer*>(user);
    if (downloaded != transfer->lastDown || uploaded != transfer->lastUp) {
        transfer->lastDown = downloaded;
        transfer->lastUp = uploaded;
        transfer->touch();
    }
    return 0;
}

} // namespace

struct Transport::Impl {
    std::mutex lock; // guards commands, nextId and ended
    std::vector<std::function<void()>> commands;
    std::uint64_t nextId = 1;
    bool ended = false; // end() was called: no command is taken any more
    bool stopping = false; // network thread only: run() returns after this round
    std::thread thread;
    CURLM* multi = nullptr;
    std::map<std::uint64_t, std::shared_ptr<Transfer>> transfers; // network thread only
    std::uint64_t disconnectionsSeen = 0;                         // network thread only

    // Queues the command for the network thread; false, and the command dropped, once the transport ended.
    // The last command ends it.
    bool post(std::function<void()> command, bool last = false)
    {
        {
            std::lock_guard guard(lock);
            if (ended)
                return false;
            commands.push_back(std::move(command));
            ended = last;
        }
        curl_multi_wakeup(multi);
        return true;
    }

    void run()
    {
        while (!stopping) {
            std::vector<std::function<void()>> pending;
            {
                std::lock_guard guard(lock);
                pending.swap(commands);
            }
            for (auto& command : pending)
                command();
            endTransfersCutOff();
            int running = 0;
            curl_multi_perform(multi, &running);
            for (const auto& [id, transfer] : transfers)
                transfer->reportProgress();
            int queued = 0;
            while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
                if (message->msg != CURLMSG_DONE)
                    continue;
                Transfer* transfer = nullptr;
                curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&transfer));
                if (transfer)
                    attemptEnded(transfer->id, message->data.result);
            }
            checkTimeouts();
            if (!stopping)
                curl_multi_poll(multi, nullptr, 0, transfers.empty() ? kIdlePollMilliseconds : kPollMilliseconds, nullptr);
        }
    }

    // The last command: every transfer still under way ends as cancelled, and the thread's loop returns.
    void stop()
    {
        std::vector<std::uint64_t> running;
        for (const auto& [id, transfer] : transfers)
            running.push_back(id);
        for (std::uint64_t id : running)
            cancel(id);
        stopping = true;
    }

    void add(const std::shared_ptr<Transfer>& transfer)
    {
        auto refuse = [&](Error error) {
            TransferOutcome outcome;
            outcome.error = std::move(error);
            transfer->observer->transferEnded(std::move(outcome));
        };
        if (auto refused = unsupportedSchemeError(transfer->options.url))
            return refuse(std::move(*refused));
        // Noted before the switch is read: a loss in between is then seen by endTransfersCutOff.
        transfer->disconnectionsAtStart = device::Network::disconnections();
        if (device::Network::kind() == device::NetworkKind::None)
            return refuse(notConnectedError());
        if (!configure(*transfer))
            return refuse(Error { ErrorKind::ConnectionFailure, "cannot set up a transfer for " + transfer->options.url });
        transfers.emplace(transfer->id, transfer);
        beginAttempt(*transfer);
    }

    // Ends, as a phone does, the transfers that were running when the phone lost its network, even when
    // it has come back since.
    void endTransfersCutOff()
    {
        const auto disconnections = device::Network::disconnections();
        const bool offline = device::Network::kind() == device::NetworkKind::None;
        if (!offline && disconnections == disconnectionsSeen)
            return;
        disconnectionsSeen = disconnections;
        std::vector<std::uint64_t> cutOff;
        for (const auto& [id, transfer] : transfers) {
            if (offline || transfer->disconnectionsAtStart != disconnections)
                cutOff.push_back(id);
        }
        for (auto id : cutOff) {
            curl_multi_remove_handle(multi, transfers.at(id)->easy);
            finish(id, notConnectedError());
        }
    }

    bool configure(Transfer& transfer)
    {
        transfer.easy = curl_easy_init();
        if (!transfer.easy)
            return false;
        CURL* easy = transfer.easy;
        const auto& options = transfer.options;
        curl_easy_setopt(easy, CURLOPT_URL, options.url.c_str());
        curl_easy_setopt(easy, CURLOPT_PRIVATE, &transfer);
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer.errorBuffer);
        curl_easy_setopt(easy, CURLOPT_BUFFERSIZE, kReceiveBufferSize);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, writeCallback);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
        curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, headerCallback);
        curl_easy_setopt(easy, CURLOPT_HEADERDATA, &transfer);
        curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, progressCallback);
        curl_easy_setopt(easy, CURLOPT_XFERINFODATA, &transfer);
        // The loopback services are always reached directly, whatever proxy the environment names.
        curl_easy_setopt(easy, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, kAllowedProtocols);
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, kAllowedProtocols);
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, options.followRedirects ? 1L : 0L);
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects);
        curl_easy_setopt(easy, CURLOPT_POSTREDIR, static_cast<long>(CURL_REDIR_POST_ALL));
        if (options.isDownload) {
            // libcurl counts the low-speed time in whole seconds.
            auto seconds = static_cast<long>(std::ceil(options.timeoutSeconds));
            curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, static_cast<long>(options.lowSpeedBytesPerSecond));
            curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, std::max(1L, seconds));
        }

        const auto& method = options.method;
        if (method == "GET") {
            curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
        } else if (method == "HEAD") {
            curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
        } else if (method == "POST") {
            curl_easy_setopt(easy, CURLOPT_POST, 1L);
        } else {
            curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, method.c_str());
        }
        if (method != "GET" && method != "HEAD" && (method == "POST" || !options.body.empty())) {
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(options.body.size()));
            curl_easy_setopt(easy, CURLOPT_POSTFIELDS, options.body.empty() ? "" : reinterpret_cast<const char*>(options.body.data()));
        }

        // The client computes the length of what it sends itself; a caller's own value is not trusted.
        for (const auto& [name, value] : options.headers) {
            if (equalsIgnoringCase(name, "Content-Length"))
                continue;
            std::string line = value.empty() ? name + ";" : name + ": " + value;
            transfer.headerList = curl_slist_append(transfer.headerList, line.c_str());
        }
        if (options.resumeOffset > 0) {
            std::string range = "Range: bytes=" + std::to_string(options.resumeOffset) + "-";
            transfer.headerList = curl_slist_append(transfer.headerList, range.c_str());
        }
        // No "Expect: 100-continue" round trip before a body.
        transfer.headerList = curl_slist_append(transfer.headerList, "Expect:");
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer.headerList);
        return true;
    }

    void beginAttempt(Transfer& transfer)
    {
        transfer.resetAttempt();
        if (curl_multi_add_handle(multi, transfer.easy) != CURLM_OK)
            finish(transfer.id, Error { ErrorKind::ConnectionFailure, "cannot start a transfer" });
    }

    void attemptEnded(std::uint64_t id, CURLcode result)
    {
        auto found = transfers.find(id);
        if (found == transfers.end())
            return;
        Transfer& transfer = *found->second;
        curl_multi_remove_handle(multi, transfer.easy);
        transfer.closeFile();
        if (transfer.abortError) {
            finish(id, *transfer.abortError);
            return;
        }
        if (result == CURLE_OPERATION_TIMEDOUT) {
            timedOut(transfer);
            return;
        }
        if (result != CURLE_OK) {
            std::string message = transfer.errorBuffer[0] ? transfer.errorBuffer : curl_easy_strerror(result);
            finish(id, Error { ErrorKind::ConnectionFailure, message });
            return;
        }
        finish(id, transfer.incompleteReplyError());
    }

    void timedOut(Transfer& transfer)
    {
        transfer.closeFile();
        if (transfer.attemptsLeft > 0) {
            --transfer.attemptsLeft;
            beginAttempt(transfer);
            return;
        }
        finish(transfer.id, Error { ErrorKind::TimedOut, "The request timed out" });
    }

    void checkTimeouts()
    {
        auto now = SteadyClock::now();
        std::vector<Transfer*> stalled;
        for (auto& [id, transfer] : transfers) {
            std::chrono::duration<double> waited = now - transfer->attemptStarted;
            if (transfer->options.isDownload) {
                if (transfer->paused)
                    continue;
                waited = now - transfer->lastActivity;
            }
            if (waited.count() >= transfer->options.timeoutSeconds)
                stalled.push_back(transfer.get());
        }
        for (auto* transfer : stalled) {
            curl_multi_remove_handle(multi, transfer->easy);
            timedOut(*transfer);
        }
    }

    // Ends the transfer and tells its observer.
    void finish(std::uint64_t id, std::optional<Error> error)
    {
        auto found = transfers.find(id);
        if (found == transfers.end())
            return;
        std::shared_ptr<Transfer> transfer = std::move(found->second);
        transfers.erase(found);
        transfer->reportProgress();
        TransferOutcome outcome;
        if (!error) {
            char* effective = nullptr;
            curl_easy_getinfo(transfer->easy, CURLINFO_EFFECTIVE_URL, &effective);
            if (effective)
                transfer->head.url = effective;
        }
        outcome.head = std::move(transfer->head);
        outcome.body = std::move(transfer->body);
        outcome.bytesReceived = transfer->received;
        outcome.error = std::move(error);
        auto observer = transfer->observer;
        transfer.reset();
        observer->transferEnded(std::move(outcome));
    }

    void cancel(std::uint64_t id)
    {
        auto found = transfers.find(id);
        if (found == transfers.end())
            return;
        curl_multi_remove_handle(multi, found->second->easy);
        finish(id, Error { ErrorKind::Cancelled, "The request was cancelled" });
    }

    void resume(std::uint64_t id)
    {
        auto found = transfers.find(id);
        if (found == transfers.end() || !found->second->paused)
            return;
        found->second->paused = false;
        found->second->touch();
        curl_easy_pause(found->second->easy, CURLPAUSE_CONT);
    }
};

Transport& Transport::shared()
{
    // Lives for the process, as its thread does.
    static Transport* transport = new Transport();
    return *transport;
}

Transport::Transport() : m_impl(std::make_unique<Impl>())
{
    curl_global_init(CURL_GLOBAL_ALL);
    m_impl->multi = curl_multi_init();
    // No limit per host or in all: a transfer waiting inside libcurl for a connection would spend its time-out
    // waiting (these are libcurl's defaults, kept on purpose).
    curl_multi_setopt(m_impl->multi, CURLMOPT_MAX_HOST_CONNECTIONS, 0L);
    curl_multi_setopt(m_impl->multi, CURLMOPT_MAX_TOTAL_CONNECTIONS, 0L);
    m_impl->thread = std::thread([impl = m_impl.get()] { impl->run(); });
    ns::atProcessEnd([this] { end(); });
}

void Transport::end()
{
    auto* impl = m_impl.get();
    if (impl->post([impl] { impl->stop(); }, true))
        impl->thread.join();
}

std::uint64_t Transport::start(TransferOptions options, std::shared_ptr<TransferObserver> observer)
{
    auto transfer = std::make_unique<Transfer>();
    {
        std::lock_guard guard(m_impl->lock);
        transfer->id = m_impl->nextId++;
    }
    auto id = transfer->id;
    transfer->attemptsLeft = std::max(0, options.retriesOnTimeout);
    transfer->options = std::move(options);
    transfer->observer = std::move(observer);
    auto* impl = m_impl.get();
    auto shared = std::shared_ptr<Transfer>(std::move(transfer));
    if (!m_impl->post([impl, shared] { impl->add(shared); })) {
        TransferOutcome outcome;
        outcome.error = Error { ErrorKind::Cancelled, "The request was cancelled" };
        shared->observer->transferEnded(std::move(outcome));
    }
    return id;
}

void Transport::cancel(std::uint64_t id)
{
    auto* impl = m_impl.get();
    CancelsAsked::shared().add(id);
    if (!m_impl->post([impl, id] {
            impl->cancel(id);
            CancelsAsked::shared().remove(id);
        }))
        CancelsAsked::shared().remove(id);
}

void Transport::resume(std::uint64_t id)
{
    auto* impl = m_impl.get();
    m_impl->post([impl, id] { impl->resume(id); });
}

bool PendingBody::add(const char* bytes, std::size_t length, bool& needsDelivery)
{
    std::lock_guard guard(m_lock);
    m_data.insert(m_data.end(), bytes, bytes + length);
    needsDelivery = !m_deliveryAsked;
    m_deliveryAsked = true;
    if (m_data.size() >= kHighWater)
        m_transferPaused = true;
    return !m_transferPaused;
}

ns::Data PendingBody::take(std::uint64_t transferId)
{
    ns::Data data;
    bool resume = false;
    {
        std::lock_guard guard(m_lock);
        data.swap(m_data);
        m_deliveryAsked = false;
        resume = m_transferPaused;
        m_transferPaused = false;
    }
    if (resume)
        Transport::shared().resume(transferId);
    return data;
}

namespace {

// Waits for a synchronous transfer on the calling thread.
class SynchronousObserver : public TransferObserver {
public:
    void transferEnded(TransferOutcome&& outcome) override
    {
        std::lock_guard guard(m_lock);
        m_outcome = std::move(outcome);
        m_ended = true;
        m_condition.notify_all();
    }

    TransferOutcome wait()
    {
        std::unique_lock lock(m_lock);
        m_condition.wait(lock, [this] { return m_ended; });
        return std::move(m_outcome);
    }

private:
    std::mutex m_lock;
    std::condition_variable m_condition;
    bool m_ended = false;
    TransferOutcome m_outcome;
};

} // namespace

TransferOutcome Transport::runSynchronously(TransferOptions options, std::atomic<std::uint64_t>* id)
{
    auto observer = std::make_shared<SynchronousObserver>();
    std::uint64_t started = start(std::move(options), observer);
    if (id)
        id->store(started);
    return observer->wait();
}

} // namespace http
