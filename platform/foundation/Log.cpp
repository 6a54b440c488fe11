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

} // namespace

void log(std::string_view line)
{
    std::lock_guard guard(logLock());
    if (g_capture) {
        g_capture->m_lines.emplace_back(line);
        return;
    }
    std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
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
