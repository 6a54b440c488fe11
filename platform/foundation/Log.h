#pragma once
// The plain system log: one line per call, no levels. Any thread may log.

#include <string>
#include <string_view>
#include <vector>

namespace ns {

// Writes one line to the current sink (standard error, or the file logToFile named, unless a capture is
// active). Control characters in the text (line breaks, tabs, escape and the rest of C0, DEL) are written as
// visible escapes ("\n", "\t", "\x1b"), so one call is always exactly one line, whatever outside text it quotes.
// Captures record the escaped line.
void log(std::string_view line);

// From now on the lines go to the file at the path, started afresh (made when missing, emptied otherwise), each
// line written through as it is logged; naming the file that is already the sink again keeps it as it is. False,
// with the sink unchanged, when the file cannot be opened for writing.
[[nodiscard]] bool logToFile(const std::string& path);
// From now on the lines go to standard error, as at the start (a file sink is closed).
void logToStandardError();

// While alive, every logged line is recorded here instead of being written out. Captures nest; the
// innermost one receives the lines. Meant for tests.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> lines() const;
    // True when some recorded line contains the fragment.
    bool contains(std::string_view fragment) const;
    void clear();

private:
    friend void log(std::string_view line);
    std::vector<std::string> m_lines; // guarded by the log's lock
    LogCapture* m_outer = nullptr;
};

} // namespace ns
