#pragma once
// What a URL request hands the reply body to: a response reads the bytes into its own result (a tree,
// an object, the data) and answers an error text when it cannot, or nothing when the reply was
// understood. A request keeps a reply in the URL cache only when its response accepted it. The same
// call reads bodies coming from the network and from the cache. Main thread.

#include "foundation/Object.h"
#include "foundation/Value.h"

#include <optional>
#include <string>

namespace fw {

class URLRequest;

class URLResponse : public ns::Object {
public:
    // Reads the body of a 2xx reply to the request. A response is read again for each reply, so an
    // implementation replaces what an earlier reply left.
    [[nodiscard]] virtual std::optional<std::string> processResponse(
        const ns::Ref<URLRequest>& request, const ns::Data& data) = 0;
};

} // namespace fw
