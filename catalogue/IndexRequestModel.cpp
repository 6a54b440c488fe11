#include "catalogue/IndexRequestModel.h"

#include "catalogue/PlayerObject.h"
#include "device/Settings.h"
#include "foundation/URLEscaping.h"
#include "framework/URLRequest.h"
#include "framework/URLRequestCachePolicy.h"
#include "framework/URLXMLResponse.h"
#include "system/DeviceReachability.h"

namespace {

constexpr std::string_view kPlaceholder = "%@";

} // namespace

double IndexRequestModel::cacheExpirationAgeForNetwork()
{
    if (!sys::DeviceReachability::isNetworkAvailable())
        return fw::kURLCacheNeverExpires;
    return sys::DeviceReachability::isWiFiActive() ? kWiFiExpirationAge : kCellularExpirationAge;
}

std::string IndexRequestModel::indexServiceAddress()
{
    return device::Settings::shared().serviceAddress("IndexServiceAddress");
}

std::string IndexRequestModel::addressWithValues(std::string_view format, std::initializer_list<std::string_view> values)
{
    std::string address;
    auto value = values.begin();
    std::size_t from = 0;
    while (true) {
        const std::size_t at = format.find(kPlaceholder, from);
        address += ns::stringByAddingPercentEscapesUsingEncoding(format.substr(from, at - from));
        if (at == std::string_view::npos)
            break;
        if (value != values.end())
            address += ns::stringByAddingPercentEscapesForComponent(*value++);
        from = at + kPlaceholder.size();
    }
    return address;
}

void IndexRequestModel::sendIndexRequest(const std::string& address)
{
    auto request = fw::URLRequest::requestWithURL(address, self<IndexRequestModel>());
    request->setCharsetForMultipart(fw::URLRequest::kUTF8StringEncoding);
    request->setCachePolicy(fw::kURLRequestCachePolicyDefault);
    request->setCacheExpirationAge(cacheExpirationAgeForNetwork());
    auto response = ns::alloc<fw::URLXMLResponse>();
    response->setFeedMode(true);
    request->setResponse(response);
    request->send();
}

std::optional<std::vector<const ns::Value*>> IndexRequestModel::replyDocuments(const ns::Ref<fw::URLRequest>& request)
{
    auto response = request ? std::dynamic_pointer_cast<fw::URLXMLResponse>(request->response()) : nullptr;
    if (!response)
        return std::nullopt;
    return PlayerObject::documentsInReply(response->rootObject());
}
