/*
 * Builds the app-deals service's requests from a base address in the device settings plus a fixed
 * path, in two shapes. jsonRead makes GETs with a JSON response, and formPost makes POSTs with a
 * form body and a data response. The public builders choose the path, the query or body, the cache
 * settings and the tag. Once the framework has answered, tagOf, listInReply and textInReply read
 * the request back, returning empty results instead of failing on a missing or mistyped reply.
 */
#include "services/AppDealsRequests.h"

#include "device/Settings.h"
#include "foundation/Digest.h"
#include "foundation/URLEscaping.h"
#include "framework/URLDataResponse.h"
#include "framework/URLJSONResponse.h"
#include "framework/URLRequest.h"

namespace {

std::string escaped(const std::string& value)
{
    return ns::stringByAddingPercentEscapesForComponent(value);
}

} // namespace

std::string AppDealsRequests::addressOf(std::string_view path)
{
    // No separator is added, so each path must begin with a slash.
    return device::Settings::shared().serviceAddress(kServiceAddressKey) + std::string(path);
}

std::string AppDealsRequests::categoryPath(std::int32_t page)
{
    // Page 1, zero, negative pages and anything above 4 all fall through to the limited-time list.
    switch (page) {
    case 2:
        return kSalesPath;
    case 3:
    case 4:
        return kFreePath;
    default:
        return kLimitedPath;
    }
}

ns::Ref<fw::URLRequest> AppDealsRequests::jsonRead(const std::string& address, const ns::Ref<fw::URLRequestDelegate>& delegate)
{
    auto request = fw::URLRequest::requestWithURL(address, delegate);
    request->setResponse(ns::alloc<fw::URLJSONResponse>());
    return request;
}

ns::Ref<fw::URLRequest> AppDealsRequests::formPost(std::string_view path, const std::string& body, const char* tag,
    const ns::Ref<fw::URLRequestDelegate>& delegate)
{
    auto request = fw::URLRequest::requestWithURL(addressOf(path), delegate);
    request->setHttpMethod("POST");
    request->setContentType(kFormContentType);
    request->setValue("utf-8", "Accept-Charset");
    request->setCharsetForMultipart(fw::URLRequest::kUTF8StringEncoding);
    request->setHttpBody(ns::Data(body.begin(), body.end()));
    // Form posts change state on the service, so a cached reply must never answer them.
    request->setCachePolicy(fw::kURLRequestCachePolicyNone);
    request->setCacheExpirationAge(fw::kURLCacheNeverExpires);
    request->setResponse(ns::alloc<fw::URLDataResponse>());
    // The tag lets a delegate that sent several kinds of request tell the replies apart through
    // tagOf.
    request->setUserInfo(ns::Value(std::string(tag)));
    return request;
}

ns::Ref<fw::URLRequest> AppDealsRequests::categoriesRead(std::int32_t page, const ns::Ref<fw::URLRequestDelegate>& delegate)
{
    const std::string address = addressOf(categoryPath(page));
    auto request = jsonRead(address, delegate);
    // The key is the MD5 of the full address, so each distinct path is cached separately. Pages 3
    // and 4 share the free path and so share one entry.
    request->setCacheKey(ns::md5Hex(address));
    request->setCachePolicy(fw::kURLRequestCachePolicyNetwork);
    // 86400 seconds, which is one day.
    request->setCacheExpirationAge(kCategoriesExpiry);
    return request;
}

ns::Ref<fw::URLRequest> AppDealsRequests::followsRead(const std::string& udid, const ns::Ref<fw::URLRequestDelegate>& delegate)
{
    // The identifier is escaped so that it stays a single query value.
    auto request = jsonRead(addressOf(kFollowsPath) + "?udid=" + escaped(udid), delegate);
    request->setCachePolicy(fw::kURLRequestCachePolicyNone);
    request->setCacheExpirationAge(fw::kURLCacheNeverExpires);
    request->setUserInfo(ns::Value(std::string(kFollowsReadTag)));
    return request;
}

ns::Ref<fw::URLRequest> AppDealsRequests::unfollowPost(const std::string& applicationId, const std::string& udid,
    const ns::Ref<fw::URLRequestDelegate>& delegate)
{
    // Each value is escaped on its own and joined with literal & and =, so only the three named
    // fields reach the service.
    const std::string body = "application_id=" + escaped(applicationId) + "&udid=" + escaped(udid) + "&edit=delete";
    return formPost(kFollowsPath, body, kUnfollowTag, delegate);
}

ns::Ref<fw::URLRequest> AppDealsRequests::downloadPost(const std::string& applicationId, const ns::Ref<fw::URLRequestDelegate>& delegate)
{
    return formPost(kDownloadsPath, "application_id=" + escaped(applicationId), kDownloadTag, delegate);
}

ns::Ref<fw::URLRequest> AppDealsRequests::noticePost(const std::string& udid, const std::string& type, const std::string& value,
    const ns::Ref<fw::URLRequestDelegate>& delegate)
{
    const std::string body = "udid=" + escaped(udid) + "&type=" + escaped(type) + "&value=" + escaped(value);
    return formPost(kNoticePath, body, kNoticeTag, delegate);
}

std::string AppDealsRequests::tagOf(const ns::Ref<fw::URLRequest>& request)
{
    // A null request, or user info that is not text, gives an empty tag.
    if (!request || !request->userInfo().isText())
        return {};
    return request->userInfo().asText();
}

std::vector<ns::Value> AppDealsRequests::listInReply(const ns::Ref<fw::URLRequest>& request, std::string_view key)
{
    std::vector<ns::Value> entries;
    // dynamic_pointer_cast yields null for a data response, so a form post's request gives an
    // empty list here.
    const auto response = request ? std::dynamic_pointer_cast<fw::URLJSONResponse>(request->response()) : nullptr;
    if (!response || !response->rootObject().isDictionary())
        return entries;
    const ns::Value* list = response->rootObject().find(key);
    if (!list || !list->isArray())
        return entries;
    for (const ns::Value& entry : list->asArray())
        if (entry.isDictionary())
            entries.push_back(entry);
    return entries;
}

std::string AppDealsRequests::textInReply(const ns::Ref<fw::URLRequest>& request)
{
    const auto response = request ? std::dynamic_pointer_cast<fw::URLDataResponse>(request->response()) : nullptr;
    if (!response)
        return {};
    // The bytes are copied unchanged, with no charset conversion.
    return std::string(response->data().begin(), response->data().end());
}
