#pragma once
// What an app-deals screen keeps of its service requests. sendRequest sends a request and remembers it
// (weakly: the framework's queue keeps a request alive while it loads). loadingRequest is the request that
// last started loading: the screen reports starts and ends from its request-delegate operations, a new start
// replaces the previous one, and the end of that request clears it.
//
// The keeper is a member of its screen, so it is destroyed with it: it then cancels every request it sent
// that is still loading. The screen is gone by then and the requests hold their delegates weakly, so the
// cancellation reaches no screen. Main thread only.

#include "foundation/Object.h"

#include <string>
#include <string_view>
#include <vector>

namespace fw {
class URLRequest;
}

class AppDealsRequestKeeper {
public:
    AppDealsRequestKeeper() = default;
    ~AppDealsRequestKeeper();
    AppDealsRequestKeeper(const AppDealsRequestKeeper&) = delete;
    AppDealsRequestKeeper& operator=(const AppDealsRequestKeeper&) = delete;

    // Sends the request on the framework's main queue; answers true when the URL cache answered it.
    bool sendRequest(const ns::Ref<fw::URLRequest>& request);

    void requestDidStart(const ns::Ref<fw::URLRequest>& request);
    // The request finished, failed or was cancelled.
    void requestDidEnd(const ns::Ref<fw::URLRequest>& request);
    // The request failed: ends it and logs the failure under the screen's name, with the address without its
    // query (which may carry the device's identifier).
    void requestDidFail(const ns::Ref<fw::URLRequest>& request, const std::string& error, std::string_view screen);

    const ns::Ref<fw::URLRequest>& loadingRequest() const { return m_loadingRequest; }

private:
    ns::Ref<fw::URLRequest> m_loadingRequest;
    std::vector<ns::Weak<fw::URLRequest>> m_sent;
};
