#include "foundation/Log.h"

#include <cstdio>
#include <mutex>

namespace ns {

namespace {

std::mutex& logLock()
{
    static std::mutex lock;
    return lock;
}

LogCapture* g_capture = nullptr; // guarded by logLock()

// The line with every control character (C0 and DEL) written as a visible escape, so that text from outside
// can never start a line of its own or move the terminal's cursor. Other bytes pass as they are.
std::string escapeLogControls(std::string_view line)
{
    std::string escaped;
    escaped.reserve(line.size());
    for (const char c : line) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte != 0x7f) {
            escaped += c;
            continue;
        }
        switch (c) {
        case '\n': escaped += "\\n"; break;
        case '\r': escaped += "\\r"; break;
        case '\t': escaped += "\\t"; break;
        default: {
            static constexpr char kHexDigits[] = "0123456789abcdef";
            escaped += "\\x";
            escaped += kHexDigits[byte >> 4];
            escaped += kHexDigits[byte & 0xf];
        }
        }
    }
    return escaped;
}

} // namespace

void log(std::string_view line)
{
    const std::string escaped = escapeLogControls(line);
    std::lock_guard guard(logLock());
    if (g_capture) {
        g_capture->m_lines.push_back(escaped);
        return;
    }
    std::fprintf(stderr, "%s\n", escaped.c_str());
}

LogCapture::LogCapture()
{
    std::lock_guard guard(logLock());
    m_outer = g_capture;
    g_capture = this;
}

LogCapture::~LogCapture()
{
    std::lock_guard guard(logLock());
    if (g_capture == this)
        g_capture = m_outer;
}

std::vector<std::string> LogCapture::lines() const
{
    std::lock_guard guard(logLock());
    return m_lines;
}

bool LogCapture::contains(std::string_view fragment) const
{
    std::lock_guard guard(logLock());
    for (const auto& line : m_lines)
        if (line.find(fragment) != std::string::npos)
            return true;
    return false;
}

void LogCapture::clear()
{
    std::lock_guard guard(logLock());
    m_lines.clear();
}

} // namespace ns
