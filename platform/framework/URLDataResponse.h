#pragma once
// A response that keeps the reply body as it came. Any body, empty ones included, is accepted.
// Main thread.

#include "framework/URLResponse.h"

namespace fw {

class URLDataResponse : public URLResponse {
public:
    std::optional<std::string> processResponse(const ns::Ref<URLRequest>& request, const ns::Data& data) override;

    // The last accepted body.
    const ns::Data& data() const { return m_data; }

private:
    ns::Data m_data;
};

} // namespace fw
