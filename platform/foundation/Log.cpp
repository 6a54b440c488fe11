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

// The file sink and its path; no file while the lines go to standard error. Guarded by logLock().
struct LogFile {
    std::FILE* file = nullptr;
    std::string path;
};

// Never destroyed: threads may still log while the process exits.
LogFile& logFile()
{
    static auto* file = new LogFile;
    return *file;
}

void closeLogFile()
{
    if (logFile().file)
        std::fclose(logFile().file);
    logFile() = {};
}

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
    std::FILE* sink = logFile().file ? logFile().file : stderr;
    std::fprintf(sink, "%s\n", escaped.c_str());
    // Written through, so that the file holds every line up to a crash and can be followed while the app runs.
    std::fflush(sink);
}

bool logToFile(const std::string& path)
{
    std::lock_guard guard(logLock());
    if (logFile().file && logFile().path == path)
        return true;
    // "e": the file is not handed to programs the process starts.
    std::FILE* file = std::fopen(path.c_str(), "we");
    if (!file)
        return false;
    closeLogFile();
    logFile() = { file, path };
    return true;
}

void logToStandardError()
{
    std::lock_guard guard(logLock());
    closeLogFile();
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
