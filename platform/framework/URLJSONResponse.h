#pragma once
// A response that reads the reply body as JSON. rootObject() is the document's value: a dictionary, an
// array or a scalar. A body that is not exactly one JSON value (malformed, truncated, empty, not UTF-8)
// or whose value is null is refused with an error text and leaves rootObject() null. Main thread.

#include "framework/URLResponse.h"

namespace fw {

class URLJSONResponse : public URLResponse {
public:
    std::optional<std::string> processResponse(const ns::Ref<URLRequest>& request, const ns::Data& data) override;

    const ns::Value& rootObject() const { return m_rootObject; }

private:
    ns::Value m_rootObject;
};

} // namespace fw
