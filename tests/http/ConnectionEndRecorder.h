#pragma once
// A URL connection delegate for the HTTP client's tests that notes how the connection ended.

#include "http/Error.h"
#include "http/URLConnectionDelegate.h"

#include <memory>
#include <optional>

namespace http_tests {

class ConnectionEndRecorder : public http::URLConnectionDelegate {
public:
    void didFailWithError(const std::shared_ptr<http::URLConnection>&, const http::Error& failure) override
    {
        error = failure;
        ended = true;
    }
    void connectionDidFinishLoading(const std::shared_ptr<http::URLConnection>&) override { ended = true; }

    bool ended = false;
    std::optional<http::Error> error;
};

} // namespace http_tests
