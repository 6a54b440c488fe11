#pragma once
// Browsing the local network for the services of one type in a domain ("_name._tcp." in "local."). The
// simulated phone's network offers no services of any type, so here a search that starts finds nothing: it
// runs, reporting no service found or removed, until stop() ends it or the browser goes.
//
// What the delegate hears, always later through the main run loop, never inside the call that caused it:
// - a search asked for while one runs, or for a text that is not a service type ("_" and a name of 1 to 15
//   letters, digits and "-", then "._tcp" or "._udp", the final "." optional): didNotSearch with an error
//   dictionary whose kErrorCodeKey holds kActivityInProgress or kBadArgument (a running search goes on);
// - stop() of a running search: netServiceBrowserDidStopSearch. stop() without a search reports nothing.
// didFindService and didRemoveService are the reports of a network that offers services.
// The delegate is not retained; a browser released before a report is delivered sends it to no one.
//
// Main thread only.

#include "foundation/Object.h"
#include "foundation/Value.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace sys {

class NetService;
class NetServiceBrowser;

class NetServiceBrowserDelegate {
public:
    virtual ~NetServiceBrowserDelegate() = default;
    // moreComing: further reports follow at once (a list may wait for the last one before it redraws).
    virtual void didFindService(const ns::Ref<NetServiceBrowser>& browser, const ns::Ref<NetService>& service, bool moreComing) {}
    virtual void didRemoveService(const ns::Ref<NetServiceBrowser>& browser, const ns::Ref<NetService>& service, bool moreComing) {}
    virtual void didNotSearch(const ns::Ref<NetServiceBrowser>& browser, const ns::Dictionary& errorDict) {}
    virtual void netServiceBrowserDidStopSearch(const ns::Ref<NetServiceBrowser>& browser) {}
};

class NetServiceBrowser : public ns::Object {
public:
    // The key of the error code in didNotSearch's dictionary, and the codes.
    static constexpr const char* kErrorCodeKey = "NSNetServicesErrorCode";
    static constexpr std::int64_t kActivityInProgress = -72003;
    static constexpr std::int64_t kBadArgument = -72004;

    ns::Ref<NetServiceBrowser> init();

    ns::Ref<NetServiceBrowserDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(const ns::Ref<NetServiceBrowserDelegate>& delegate) { m_delegate = delegate; }

    void searchForServicesOfType(std::string_view type, std::string_view domain);
    void stop();

private:
    using Report = std::function<void(NetServiceBrowserDelegate&, const ns::Ref<NetServiceBrowser>&)>;
    // Delivers the report to the delegate of the moment through the main run loop, while the browser lives.
    void post(Report report);
    void refuseSearch(std::int64_t code);

    ns::Weak<NetServiceBrowserDelegate> m_delegate;
    bool m_searching = false;
};

} // namespace sys
