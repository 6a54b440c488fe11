#pragma once
// A GET of a small JSON document on the main loop, for the outside clients: the reply's value when it
// came whole with status 200, was at most kMaxBytes long and parsed as JSON; nothing on any failure. Made
// on the main thread; the completion runs there, at most once, and not after cancel().

#include "foundation/Object.h"
#include "foundation/Value.h"
#include "http/Headers.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace sdk {

class HTTPFetch;

class JSONFetch : public ns::Object {
public:
    using Completion = std::function<void(std::optional<ns::Value>)>;
    static constexpr std::size_t kMaxBytes = 1 << 20;

    // Starts the GET; null (and no completion) for an empty address.
    static ns::Ref<JSONFetch> start(const std::string& url, const http::Headers& headers, Completion completion);
    void cancel();

private:
    ns::Ref<HTTPFetch> m_fetch;
};

} // namespace sdk
