#pragma once
// Inside the client: the one network thread and its libcurl multi handle, which carry every transfer of
// Request, URLConnection and their synchronous forms. Not for use outside platform/http.
//
// The thread starts on first use and lives until the end of the process calls end(). A transfer's observer is
// called on the network thread only, and must not block; it hands work to a run loop or a waiting thread. Bodies
// bound for a file are written on the network thread.
//
// Time-outs read the real clock. A reply read whole must end within the transfer's time-out, counted
// from the start of the attempt, however steadily it trickles. A download (see TransferOptions) may take
// long: it ends when nothing has moved for the time-out (waiting for the connection or the reply counts
// as nothing moving), or when it moves slower than its low-speed floor for the time-out. Either way it
// ends with a TimedOut error. A transfer's clock starts when the network thread takes it up, which start()
// asks for at once: the transport runs every transfer it is given side by side (no limit per host or in
// all), so time a request spends waiting, in a Queue say, never counts against it.
//
// The simulated phone's network switch (device::Network) holds for every address, loopback included:
// while it is off, a new transfer ends at once with notConnectedError() and nothing is sent; switching it
// off ends every running transfer with the same error (also when it is switched on again before the
// network thread looks). Any thread may call start(), cancel() and resume().

#include "foundation/Value.h"
#include "http/Error.h"
#include "http/Headers.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <functional>
#include <optional>
#include <string>

namespace http {

struct TransferOptions {
    std::string url;
    std::string method = "GET";
    Headers headers;
    ns::Data body;
    double timeoutSeconds = 10;
    // A download is bounded by its progress, not by its length (see the file comment).
    bool isDownload = false;
    std::uint32_t lowSpeedBytesPerSecond = 1024;
    int retriesOnTimeout = 0;
    bool followRedirects = false;
    std::uint64_t resumeOffset = 0;   // above 0: "Range: bytes=<offset>-"
    std::string destinationPath;      // 2xx bodies go to this file (206 from the offset, else from 0)
    // Asked on the network thread once the final head is complete, before the body goes to the file:
    // false keeps the body out of the file (in memory, bounded by maxBodySize). Unset: every 2xx body goes.
    std::function<bool(int status, const Headers& headers)> acceptsBodyInFile;
    bool streamBody = false;          // bodies go to the observer piece by piece
    std::uint64_t maxBodySize = 0;    // bound on a body kept in memory (0: none)
};

struct TransferHead {
    int status = 0;
    Headers headers;
    std::string url;
};

struct TransferOutcome {
    TransferHead head;
    ns::Data body;                 // the body kept in memory (none for file and stream transfers)
    std::uint64_t bytesReceived = 0;
    std::optional<Error> error;
};

class TransferObserver {
public:
    virtual ~TransferObserver() = default;
    // The final reply's status and fields (again after a retry).
    virtual void transferReceivedHead(const TransferHead& head) {}
    virtual void transferWillRedirect(const std::string& url) {}
    // A piece of a streamed body. Answers false when the receiver is full: the transfer then pauses
    // after this piece until resume() is called for it.
    virtual bool transferReceivedData(const char* bytes, std::size_t length) { return true; }
    // Body bytes so far and expected in all (both counting a resumed offset); total 0 when unknown.
    virtual void transferProgressed(std::uint64_t received, std::uint64_t total) {}
    // Exactly once, last.
    virtual void transferEnded(TransferOutcome&& outcome) = 0;
};

// The pieces of a streamed body waiting for the run loop that delivers them: the network thread adds,
// the loop takes. Past a high-water mark the transfer pauses until the loop has taken what waits, so a
// slow receiver never makes the client hold more than that. Any thread.
class PendingBody {
public:
    static constexpr std::size_t kHighWater = 8 * 1024 * 1024;

    // Network thread: keeps the piece. `needsDelivery` is set when nothing was waiting, so the loop must
    // be asked to take; answers false when the transfer must pause.
    bool add(const char* bytes, std::size_t length, bool& needsDelivery);
    // Delivering loop: what waits, in arrival order; a transfer paused for it goes on.
    ns::Data take(std::uint64_t transferId);

private:
    std::mutex m_lock; // guards the members below
    ns::Data m_data;
    bool m_deliveryAsked = false;
    bool m_transferPaused = false;
};

class Transport {
public:
    static Transport& shared();

    // Queues the transfer on the network thread; answers its id.
    std::uint64_t start(TransferOptions options, std::shared_ptr<TransferObserver> observer);
    // Runs the transfer while the calling thread waits, and answers its outcome. The transfer's id is
    // stored in `id` (when given) for the time of the wait, so that another thread can cancel it.
    TransferOutcome runSynchronously(TransferOptions options, std::atomic<std::uint64_t>* id = nullptr);
    // Ends the transfer; its observer then receives transferEnded with a Cancelled error (unless it
    // had ended already).
    void cancel(std::uint64_t id);
    // Continues a transfer paused because its observer was full.
    void resume(std::uint64_t id);
    // At the process's end: every transfer still under way ends as cancelled, and the network thread is
    // joined. A transfer started later ends at once, cancelled, on the starting thread. Once; later calls do
    // nothing.
    void end();

    Transport(const Transport&) = delete;
    Transport& operator=(const Transport&) = delete;

private:
    struct Impl;
    Transport();
    std::unique_ptr<Impl> m_impl;
};

} // namespace http
