#pragma once
// The lines a person types at a terminal, read on a thread of their own so that the main thread can sleep
// in its run loop until either a line or other work arrives (no polling). The reader waits (poll) on the
// input and on a wake-up pipe of its own; each complete line goes into a queue under a lock, and the
// `arrived` callback is called on the reader thread (the console posts an empty task to the main loop
// with it, which wakes the loop).
//
// Lines end with "\n"; a "\r" before it ("\r\n", as some terminals and files send) is not part of the line.
// A line longer than kLongestLine is dropped whole: the queue gets one TooLong entry in its place, as soon
// as the line is known to be too long, and nothing of it is ever handed on as a line, however it goes on.
// At the end of the input, a last line without "\n" is handed on as it stands; then the input has ended.
//
// Threads: made, read (next, ended) and destroyed on one thread (the main thread). The destructor stops the
// reader thread and joins it, so the reader never outlives its owner.

#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace console {

class TerminalInput {
public:
    static constexpr std::size_t kLongestLine = 64 * 1024;

    struct Line {
        enum class Kind { Text, TooLong };
        Kind kind = Kind::Text;
        std::string text; // empty for TooLong
    };

    // Starts reading the descriptor (which stays open: the caller owns it).
    TerminalInput(int descriptor, std::function<void()> arrived);
    ~TerminalInput();
    TerminalInput(const TerminalInput&) = delete;
    TerminalInput& operator=(const TerminalInput&) = delete;

    // The oldest line not yet taken; nothing when none waits.
    std::optional<Line> next();
    // Whether a line waits to be taken.
    bool hasLine() const;
    // Whether the input has ended (end of file or a read error) and every line of it has been taken.
    bool ended() const;

private:
    void read();
    // Splits what was read into lines (reader thread); answers whether it queued any entry.
    bool take(const char* bytes, std::size_t count);
    // Queues a complete line, or its TooLong entry when it is too long (reader thread, lock held).
    void queueLine(std::string line);

    const int m_descriptor;
    const std::function<void()> m_arrived;
    int m_wakeRead = -1;
    int m_wakeWrite = -1;

    mutable std::mutex m_mutex; // guards the members below
    // The line read so far, and whether the rest of a too long line is being skipped.
    std::string m_partial;
    bool m_skippingLongLine = false;
    std::deque<Line> m_lines;
    bool m_inputEnded = false;

    std::thread m_reader; // last: started once everything above is set up
};

} // namespace console
