#include "foundation/EndSignals.h"

#include "foundation/Log.h"
#include "foundation/ProcessEnd.h"
#include "foundation/RunLoop.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <string>

namespace ns {

namespace {

constexpr int kEndSignals[] = { SIGINT, SIGTERM, SIGHUP };

// The pipe from the handler to the watching thread, made once before the handlers and never closed: a handler may
// write to it at any moment of the process.
std::atomic<int> wakeRead { -1 };
std::atomic<int> wakeWrite { -1 };
// The signal that asked for the end first, for the log.
std::atomic<int> askingSignal { 0 };

sigset_t endSignalSet()
{
    sigset_t set;
    sigemptyset(&set);
    for (const int signal : kEndSignals)
        sigaddset(&set, signal);
    return set;
}

const char* signalName(int signal)
{
    switch (signal) {
    case SIGINT:
        return "SIGINT";
    case SIGTERM:
        return "SIGTERM";
    case SIGHUP:
        return "SIGHUP";
    default:
        return "a signal";
    }
}

void endSignalHandler(int signal)
{
    const int savedErrno = errno;
    if (signal == SIGINT && (isProcessEndRequested() || isProcessEnding())) {
        // Ctrl-C again: the process ends now, by the signal, as soon as the handler returns (the signal is
        // blocked until then).
        ::signal(SIGINT, SIG_DFL);
        ::raise(SIGINT);
    } else {
        int none = 0;
        askingSignal.compare_exchange_strong(none, signal);
        requestProcessEnd();
        const char wake = 1;
        while (::write(wakeWrite.load(), &wake, 1) < 0 && errno == EINTR) {
        }
    }
    errno = savedErrno;
}

// Makes the pipe and installs the handlers, once for the process; false when the pipe cannot be made.
bool installHandlers()
{
    static const bool installed = [] {
        int pipe[2];
        if (::pipe2(pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
            log(std::string("EndSignals: no pipe for the end signals: ") + std::strerror(errno));
            return false;
        }
        wakeRead = pipe[0];
        wakeWrite = pipe[1];
        struct sigaction action {};
        action.sa_handler = endSignalHandler;
        action.sa_mask = endSignalSet();
        action.sa_flags = SA_RESTART;
        for (const int signal : kEndSignals)
            ::sigaction(signal, &action, nullptr);
        return true;
    }();
    return installed;
}

} // namespace

EndSignalWatch::EndSignalWatch()
{
    const sigset_t endSignals = endSignalSet();
    ::pthread_sigmask(SIG_BLOCK, &endSignals, &m_maskBefore);
    if (installHandlers())
        m_watcher = std::thread([this] { watch(); });
}

EndSignalWatch::~EndSignalWatch()
{
    if (m_watcher.joinable()) {
        m_stopping = true;
        const char wake = 0;
        while (::write(wakeWrite.load(), &wake, 1) < 0 && errno == EINTR) {
        }
        m_watcher.join();
    }
    ::pthread_sigmask(SIG_SETMASK, &m_maskBefore, nullptr);
}

void EndSignalWatch::watch()
{
    ::pthread_setname_np(::pthread_self(), "end signals");
    const sigset_t endSignals = endSignalSet();
    ::pthread_sigmask(SIG_UNBLOCK, &endSignals, nullptr);
    bool told = false;
    for (;;) {
        if (!told && isProcessEndRequested()) {
            told = true;
            log(std::string("EndSignals: ") + signalName(askingSignal.load()) + " asks the process to end");
            RunLoop::main()->post([] {});
        }
        if (m_stopping)
            return;
        pollfd wait { wakeRead.load(), POLLIN, 0 };
        if (::poll(&wait, 1, -1) < 0 && errno != EINTR)
            return;
        char drained[64];
        while (::read(wakeRead.load(), drained, sizeof drained) > 0) {
        }
    }
}

} // namespace ns
