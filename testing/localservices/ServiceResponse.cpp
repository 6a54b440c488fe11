/*
 * Builders of in-memory replies. text sets the status and body and keeps the plain-text type.
 * content sets the type and body and keeps status 200. The proxy error page is a content reply, so
 * it also answers 200.
 */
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

ServiceResponse ServiceResponse::proxyErrorPage()
{
    return content("text/html; charset=utf-8",
        "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>502 Bad Gateway</title></head>\n"
        "<body><h1>Bad Gateway</h1><hr><p>The service is not answering.</body></html>\n");
}

} // namespace localservices
