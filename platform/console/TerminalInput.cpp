/*
 * Reads lines from a descriptor on a reader thread that waits on both the input and a pipe of its
 * own; the destructor writes one byte into that pipe to stop the thread and joins it. take splits
 * each read into lines under the mutex, keeps an unfinished line in m_partial, and skips the rest
 * of an overlong line once its TooLong entry is queued. queueLine strips a trailing "\r" and
 * queues a Text or TooLong entry. The main thread drains the queue with next, and ended turns true
 * only after the reader has marked the end and the queue is empty.
 */
#include "console/TerminalInput.h"

#include "foundation/Log.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>
#include <utility>

namespace console {

TerminalInput::TerminalInput(int descriptor, std::function<void()> arrived)
    : m_descriptor(descriptor)
    , m_arrived(std::move(arrived))
{
    int wake[2];
    if (::pipe2(wake, O_CLOEXEC | O_NONBLOCK) != 0) {
        // Without a way to stop it, no reader is started: the input counts as ended.
        ns::log(std::string("console: cannot read the terminal: ") + std::strerror(errno));
        m_inputEnded = true;
        return;
    }
    m_wakeRead = wake[0];
    m_wakeWrite = wake[1];
    m_reader = std::thread([this] { read(); });
}

TerminalInput::~TerminalInput()
{
    if (m_reader.joinable()) {
        const char stop = 0;
        // One byte is enough, since the reader returns as soon as the pipe is readable; the write
        // is retried only when a signal interrupts it.
        while (::write(m_wakeWrite, &stop, 1) < 0 && errno == EINTR) {
        }
        m_reader.join();
    }
    if (m_wakeRead >= 0)
        ::close(m_wakeRead);
    if (m_wakeWrite >= 0)
        ::close(m_wakeWrite);
}

std::optional<TerminalInput::Line> TerminalInput::next()
{
    std::lock_guard lock(m_mutex);
    if (m_lines.empty())
        return std::nullopt;
    Line line = std::move(m_lines.front());
    m_lines.pop_front();
    return line;
}

bool TerminalInput::hasLine() const
{
    std::lock_guard lock(m_mutex);
    return !m_lines.empty();
}

bool TerminalInput::ended() const
{
    std::lock_guard lock(m_mutex);
    return m_inputEnded && m_lines.empty();
}

void TerminalInput::read()
{
    for (;;) {
        pollfd waits[2] = { { m_descriptor, POLLIN, 0 }, { m_wakeRead, POLLIN, 0 } };
        if (::poll(waits, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        // The stop is checked before the input, so a stop wins even when input is ready at the
        // same time.
        if (waits[1].revents != 0)
            return; // the owner stops the reader: it takes no more lines
        if (waits[0].revents == 0)
            continue;
        char buffer[4096];
        const ssize_t count = ::read(m_descriptor, buffer, sizeof buffer);
        if (count < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        // Zero is end of file; any other read error also ends the input.
        if (count <= 0)
            break;
        if (take(buffer, static_cast<std::size_t>(count)))
            m_arrived();
    }
    // The end of the input: what was typed after the last line end is a line too.
    {
        std::lock_guard lock(m_mutex);
        // The unfinished piece of a line already reported as TooLong is not queued.
        if (!m_skippingLongLine && !m_partial.empty())
            queueLine(std::exchange(m_partial, {}));
        m_inputEnded = true;
    }
    // Called outside the lock, so the callback can take the lock again without deadlocking.
    m_arrived();
}

bool TerminalInput::take(const char* bytes, std::size_t count)
{
    std::lock_guard lock(m_mutex);
    const std::size_t queuedBefore = m_lines.size();
    std::string_view rest(bytes, count);
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        const std::string_view piece = rest.substr(0, end);
        if (!m_skippingLongLine)
            m_partial.append(piece);
        if (end == std::string_view::npos) {
            // Too long already (a "\r" may still come before the line's end): it is dropped now, and the rest
            // of it is skipped as it arrives.
            if (!m_skippingLongLine && m_partial.size() > kLongestLine + 1) {
                m_lines.push_back({ Line::Kind::TooLong, {} });
                m_partial.clear();
                m_skippingLongLine = true;
            }
            break;
        }
        rest.remove_prefix(end + 1);
        // This "\n" ends the skipped line, whose TooLong entry is already queued, so nothing more
        // is added for it.
        if (m_skippingLongLine)
            m_skippingLongLine = false;
        else
            queueLine(std::exchange(m_partial, {}));
    }
    // m_arrived is called only when something new waits in the queue.
    return m_lines.size() != queuedBefore;
}

void TerminalInput::queueLine(std::string line)
{
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    if (line.size() > kLongestLine)
        m_lines.push_back({ Line::Kind::TooLong, {} });
    else
        m_lines.push_back({ Line::Kind::Text, std::move(line) });
}

} // namespace console
