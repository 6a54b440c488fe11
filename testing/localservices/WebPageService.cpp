#include "localservices/WebPageService.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace localservices {

namespace {

constexpr std::string_view kSuffix = ".html";
constexpr std::size_t kMaxNameLength = 64;

// A version in a page's name ("disk-timer-1.0") brings dots, but never one first nor two in a row.
bool isPageName(std::string_view name)
{
    return !name.empty() && name.size() <= kMaxNameLength && name.front() != '.' && name.find("..") == std::string_view::npos
        && std::all_of(name.begin(), name.end(), [](char c) {
               return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.';
           });
}

} // namespace

void WebPageService::addRoutes(Router& router)
{
    router.addPrefix("GET", kPrefix, [](const ServiceRequest& request) { return reply(request.subpath); });
}

ServiceResponse WebPageService::reply(std::string_view fileName)
{
    if (fileName.size() <= kSuffix.size() || fileName.substr(fileName.size() - kSuffix.size()) != kSuffix)
        return ServiceResponse::text(404, "no such page\n");
    const std::string_view name = fileName.substr(0, fileName.size() - kSuffix.size());
    if (!isPageName(name))
        return ServiceResponse::text(404, "no such page\n");
    // The name holds only letters, digits, "-", "_" and ".", so it needs no escaping in the page.
    const std::string title(name);
    return ServiceResponse::content("text/html; charset=utf-8",
        "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>" + title + "</title></head>\n<body><h1>" + title
            + "</h1><p>本页由本地服务提供。</p></body></html>\n");
}

} // namespace localservices
