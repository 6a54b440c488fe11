/*
 * Builds the maker's HTML pages from fixed Chinese text and the store records. page() wraps a
 * title and a body into one document; appsPage lists every catalogue app with an icon address
 * built from the request's host, and microblogPage answers only the one known account. Both are
 * static and keep no state of their own.
 */
#include "localservices/MakerPagesService.h"

#include "localservices/StoreRecords.h"

#include <array>
#include <string>

namespace localservices {

namespace {

constexpr const char* kHtmlType = "text/html; charset=utf-8";

constexpr std::array<const char*, 3> kMicroblogPosts {
    "新版本上线：离线缓存更稳定，暂停的下载随时可以继续。",
    "本周片库更新了二十部新片，周末在家追剧吧！",
    "感谢大家的反馈，平板版的软件管理已经在路上。",
};

std::string page(const std::string& title, const std::string& body)
{
    return "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>" + title + "</title></head>\n<body>\n" + body
        + "</body></html>\n";
}

} // namespace

void MakerPagesService::addRoutes(Router& router)
{
    router.addExact("GET", kAppsPagePath, [](const ServiceRequest& request) { return appsPage(request); });
    // The handler passes request.subpath as the account, which microblogPage compares whole
    // against kMicroblogAccount.
    router.addPrefix("GET", kMicroblogPrefix, [](const ServiceRequest& request) { return microblogPage(request.subpath); });
}

ServiceResponse MakerPagesService::appsPage(const ServiceRequest& request)
{
    const std::string base = "http://" + request.host();
    std::string body = "<p>" + std::string(StoreRecords::kMakerName) + "出品的 iPhone 应用，在商店里都能找到。</p>\n<ul>\n";
    for (const StoreApp& app : StoreRecords::shared().apps()) {
        const std::string icon = app.versions.empty() ? std::string() : base + app.versions.front().iconPath;
        body += "<li><img src=\"" + icon + "\" width=\"57\" height=\"57\" alt=\"\"> <b>" + app.name + "</b> " + app.category
            + "：" + app.description + "</li>\n";
    }
    body += "</ul>\n";
    return ServiceResponse::content(kHtmlType, page(std::string(StoreRecords::kMakerName) + "的应用", body));
}

ServiceResponse MakerPagesService::microblogPage(std::string_view account)
{
    // Any other account still gets a full HTML page, but with status 404.
    if (account != kMicroblogAccount) {
        ServiceResponse reply = ServiceResponse::content(kHtmlType, page("微博", "<p>这个用户不存在。</p>\n"));
        reply.status = 404;
        return reply;
    }
    std::string body = "<p>星澜视界官方微博 · 关注 128 · 粉丝 8.6万</p>\n";
    for (const char* post : kMicroblogPosts)
        body += "<p>" + std::string(post) + "</p>\n";
    return ServiceResponse::content(kHtmlType, page("星澜视界的微博", body));
}

} // namespace localservices
