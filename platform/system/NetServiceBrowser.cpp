/*
 * Checks and tracks a browse search. searchForServicesOfType either refuses with an error code or
 * marks the search running, and stop() ends it. Every delegate report goes through post(), which
 * queues it on the main run loop and drops it if the browser is gone by then. m_searching is the
 * only state, and no found or removed service is ever reported here.
 */
#include "system/NetServiceBrowser.h"

#include "foundation/RunLoop.h"

#include <utility>

namespace sys {

namespace {

    // The longest name allowed after the leading underscore.
    constexpr std::size_t kMaximumServiceNameLength = 15;

    bool isServiceNameCharacter(char c)
    {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
    }

    // "_name._tcp" or "_name._udp", with or without the final ".".
    bool isServiceType(std::string_view type)
    {
        // Drops the optional final dot, so "_http._tcp." and "_http._tcp" are treated the same.
        if (type.ends_with('.'))
            type.remove_suffix(1);
        // Splits at the last dot, so "_a.b._tcp" leaves the name "_a.b", which fails on its dot.
        const auto dot = type.rfind('.');
        if (dot == std::string_view::npos)
            return false;
        const std::string_view protocol = type.substr(dot + 1);
        const std::string_view name = type.substr(0, dot);
        if (protocol != "_tcp" && protocol != "_udp")
            return false;
        // size() - 1 leaves out the underscore: "_" alone fails, and "_" followed by 16 characters
        // fails.
        if (name.size() < 2 || name.size() - 1 > kMaximumServiceNameLength || name.front() != '_')
            return false;
        for (char c : name.substr(1)) {
            if (!isServiceNameCharacter(c))
                return false;
        }
        return true;
    }

} // namespace

ns::Ref<NetServiceBrowser> NetServiceBrowser::init()
{
    return self<NetServiceBrowser>();
}

void NetServiceBrowser::searchForServicesOfType(std::string_view type, std::string_view domain)
{
    // Checked before the type, so a malformed type sent during a running search reports
    // kActivityInProgress.
    if (m_searching) {
        refuseSearch(kActivityInProgress);
        return;
    }
    if (!isServiceType(type)) {
        // m_searching stays false, so the caller can retry with a valid type.
        refuseSearch(kBadArgument);
        return;
    }
    // Whatever the domain, the simulated phone's network holds no service to report.
    m_searching = true;
}

void NetServiceBrowser::stop()
{
    // Without a running search, stop() posts nothing.
    if (!m_searching)
        return;
    m_searching = false;
    post([](NetServiceBrowserDelegate& delegate, const ns::Ref<NetServiceBrowser>& browser) {
        delegate.netServiceBrowserDidStopSearch(browser);
    });
}

void NetServiceBrowser::refuseSearch(std::int64_t code)
{
    ns::Dictionary errorDict;
    // The code is stored as an ns::Value under kErrorCodeKey.
    errorDict.insert_or_assign(kErrorCodeKey, ns::Value(code));
    post([errorDict = std::move(errorDict)](NetServiceBrowserDelegate& delegate, const ns::Ref<NetServiceBrowser>& browser) {
        delegate.didNotSearch(browser, errorDict);
    });
}

void NetServiceBrowser::post(Report report)
{
    ns::RunLoop::main()->post([weak = ns::Weak<NetServiceBrowser>(self<NetServiceBrowser>()), report = std::move(report)] {
        auto browser = weak.lock();
        if (!browser)
            return;
        // The delegate is looked up at delivery time, so one set after the call still hears the
        // report; if there is none, the report is dropped.
        if (auto delegate = browser->delegate())
            report(*delegate, browser);
    });
}

} // namespace sys
