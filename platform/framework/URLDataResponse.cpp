/*
 * Stores every body as the response's data and never answers an error.
 */
#include "framework/URLDataResponse.h"

namespace fw {

std::optional<std::string> URLDataResponse::processResponse(const ns::Ref<URLRequest>& request, const ns::Data& data)
{
    (void)request;
    m_data = data;
    return std::nullopt;
}

} // namespace fw
