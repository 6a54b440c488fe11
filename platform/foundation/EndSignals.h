#pragma once
// The signals that end the process the way the application's own quit does: SIGINT (Ctrl-C at a terminal),
// SIGTERM (a service manager) and SIGHUP (a closed terminal). While an EndSignalWatch lives, such a signal kills
// nothing: it asks for the end (requestProcessEnd) and wakes the main loop, whose runner (the console) returns as
// for its quit; the application terminates and the end of the process (ProcessEnd.h) runs on the main thread, as
// after any quit, and the process exits as after a quit. A Ctrl-C once the end was asked for or has begun ends
// the process at once, by the signal, as a person pressing it again expects; SIGTERM and SIGHUP then change
// nothing. SIGPIPE is left as it is.
//
// The handler only does what a signal handler may: it sets the flag and writes a byte to a pipe (or, for that
// second Ctrl-C, restores the signal's default and raises it). The watch, made on the main thread, blocks the
// three signals there, so that every thread started afterwards has them blocked (no wait of theirs is broken off
// by one), and takes them on a thread of its own that does nothing else: it reads the pipe and wakes the main
// loop. When the watch goes (on the main thread, as the application loop ends) that thread ends and the main
// thread takes the signals again; the handlers stay for the rest of the process, so that a signal during the
// end is taken as above.
//
// Threads: made and destroyed on the main thread, one watch at a time.

#include <signal.h>

#include <atomic>
#include <thread>

namespace ns {

class EndSignalWatch {
public:
    EndSignalWatch();
    ~EndSignalWatch();
    EndSignalWatch(const EndSignalWatch&) = delete;
    EndSignalWatch& operator=(const EndSignalWatch&) = delete;

private:
    void watch();

    sigset_t m_maskBefore; // the main thread's, given back when the watch goes
    std::atomic<bool> m_stopping { false };
    std::thread m_watcher; // last: started once everything above is set up
};

} // namespace ns
