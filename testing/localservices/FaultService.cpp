#include "localservices/FaultService.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <thread>

namespace localservices {

namespace {

constexpr std::size_t kMaxFaultNumberDigits = 9;
constexpr auto kTrickleInterval = std::chrono::milliseconds(100);

bool isFaultNumber(std::string_view text)
{
    return !text.empty() && text.size() <= kMaxFaultNumberDigits
        && std::all_of(text.begin(), text.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

} // namespace

void FaultService::addRoutes(Router& router)
{
    router.addPrefix("GET", kPrefix, [](const ServiceRequest& request) { return reply(request.subpath); });
}

std::string FaultService::healthyBody(std::string_view number)
{
    return "healthy reply " + std::string(number) + "\n";
}

ServiceResponse FaultService::reply(std::string_view subpath)
{
    const auto slash = subpath.find('/');
    const std::string_view kind = subpath.substr(0, slash);
    const std::string_view number = slash == std::string_view::npos ? std::string_view() : subpath.substr(slash + 1);
    if (!isFaultNumber(number))
        return ServiceResponse::text(404, "no such fault\n");
    if (kind == "healthy")
        return ServiceResponse::text(200, healthyBody(number));
    if (kind == "trickle") {
        ServiceResponse response = ServiceResponse::text(200, std::string());
        response.streamLength = kTrickleLength;
        // The server asks for the next byte only after the last one was written, and stops asking once
        // the client has gone or the server stops; so one byte per call is one byte per interval.
        response.producer = [](std::uint64_t, std::size_t) {
            std::this_thread::sleep_for(kTrickleInterval);
            return std::string(1, 'x');
        };
        return response;
    }
    if (kind == "truncate") {
        // With an empty body the HTTP library keeps the declared length and sends nothing after the
        // header block; the connection then closes (one request per connection).
        ServiceResponse response = ServiceResponse::text(200, std::string());
        response.headers.emplace_back("Content-Length", std::to_string(kTruncatedLength));
        return response;
    }
    return ServiceResponse::text(404, "no such fault\n");
}

} // namespace localservices
