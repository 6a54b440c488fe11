/*
 * Parses the body into rootObject, overwriting it even on failure. A null result, from bad input
 * or a literal null, becomes an error text.
 */
#include "framework/URLJSONResponse.h"

#include "foundation/JSON.h"

namespace fw {

std::optional<std::string> URLJSONResponse::processResponse(const ns::Ref<URLRequest>& request, const ns::Data& data)
{
    (void)request;
    m_rootObject = ns::JSON::parse(std::span<const std::uint8_t>(data));
    if (m_rootObject.isNull())
        return std::string("The reply is not a JSON document.");
    return std::nullopt;
}

} // namespace fw
