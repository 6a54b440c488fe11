#include "localservices/ServiceResponse.h"

namespace localservices {

ServiceResponse ServiceResponse::text(int status, std::string text)
{
    ServiceResponse response;
    response.status = status;
    response.body = std::move(text);
    return response;
}

ServiceResponse ServiceResponse::content(std::string contentType, std::string body)
{
    ServiceResponse response;
    response.contentType = std::move(contentType);
    response.body = std::move(body);
    return response;
}

} // namespace localservices
