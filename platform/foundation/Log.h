#pragma once
// The plain system log: one line per call, no levels. Any thread may log.

#include <string>
#include <string_view>
#include <vector>

namespace ns {

// Writes one line to the current sink (standard error unless a capture is active). Control characters in the
// text (line breaks, tabs, escape and the rest of C0, DEL) are written as visible escapes ("\n", "\t",
// "\x1b"), so one call is always exactly one line, whatever outside text it quotes. Captures record the
// escaped line.
void log(std::string_view line);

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
