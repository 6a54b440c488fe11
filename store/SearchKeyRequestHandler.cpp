/*
 * Fetches suggested search keys and publishes them once as an array of texts. The completion and
 * failure callbacks set the result only while the original waiting object is unchanged, and then
 * hand over to the base class.
 */
#include "store/SearchKeyRequestHandler.h"

#include "foundation/Text.h"

#include <string_view>

std::shared_ptr<SearchKeyRequestHandler> SearchKeyRequestHandler::initWithURL(const std::string& url)
{
    if (!ContentServiceRequest::initWithURL(url))
        return nullptr;
    // Starting at null lets an observer tell a published array, even an empty one, from no answer
    // yet.
    setValue(ns::Value(), kResultKey);
    return self<SearchKeyRequestHandler>();
}

void SearchKeyRequestHandler::requestDone(const std::shared_ptr<http::Request>& request)
{
    if (isOriginalDelegateUnchanged())
        setValue(isKeyList() ? searchKeys(responseData()) : ns::Array {}, kResultKey);
    ContentServiceRequest::requestDone(request);
}

void SearchKeyRequestHandler::requestWentWrong(const std::shared_ptr<http::Request>& request)
{
    if (isOriginalDelegateUnchanged())
        setValue(ns::Array {}, kResultKey);
    ContentServiceRequest::requestWentWrong(request);
}

ns::Array SearchKeyRequestHandler::searchKeys(const ns::Data& body)
{
    // The body is viewed as text without a copy. Splitting keeps empty pieces, so "a;;b;" gives
    // "a", "", "b", "".
    const std::string_view text(reinterpret_cast<const char*>(body.data()), body.size());
    if (!ns::isValidUTF8(text) || ns::trimWhitespace(text).empty())
        return {};
    ns::Array keys;
    for (std::string& key : ns::split(text, ";"))
        keys.emplace_back(std::move(key));
    return keys;
}

bool SearchKeyRequestHandler::isKeyList() const
{
    const int status = responseStatusCode();
    if (status < 200 || status > 299)
        return false;
    // A missing header reads as empty and counts as a key list. The type is lowercased and
    // trimmed, so " Text/HTML; charset=utf-8" is still refused.
    const std::string contentType = ns::lowercase(responseHeader("Content-Type").value_or(""));
    return !ns::hasPrefix(ns::trim(contentType), "text/html");
}
