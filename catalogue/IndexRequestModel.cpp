#include "catalogue/IndexRequestModel.h"

#include "catalogue/PlayerObject.h"
#include "device/Settings.h"
#include "foundation/URLEscaping.h"
#include "foundation/XMLParser.h"
#include "framework/URLRequest.h"
#include "framework/URLRequestCachePolicy.h"
#include "framework/URLXMLResponse.h"
#include "system/DeviceReachability.h"

namespace {

constexpr std::string_view kPlaceholder = "%@";

// Notes the name of the document's first element and stops there.
class IndexReplyRootNameReader : public ns::XMLParserDelegate {
public:
    void didStartElement(ns::XMLParser& parser, const std::string& elementName, const std::string&,
        const std::string&, const ns::Value&) override
    {
        rootName = elementName;
        parser.abortParsing();
    }

    std::string rootName;
};

// The XML response of index requests. It accepts only a document with an index reply's shape, a
// "response" root holding a "result" element: a well-formed page of another kind (a captive portal's
// sign-in page, a proxy's notice) then fails the load, and the URL cache, which keeps only replies
// their response accepted, never serves it again as the index's answer.
class IndexReplyXMLResponse : public fw::URLXMLResponse {
public:
    std::optional<std::string> processResponse(const ns::Ref<fw::URLRequest>& request, const ns::Data& data) override
    {
        if (auto error = URLXMLResponse::processResponse(request, data))
            return error;
        const ns::Value& result = rootObject()["result"];
        if (rootElementName(data) != "response" || !(result.isDictionary() || result.isArray()))
            return std::string("The reply is not an index reply.");
        return std::nullopt;
    }

private:
    static std::string rootElementName(const ns::Data& data)
    {
        auto reader = std::make_shared<IndexReplyRootNameReader>();
        auto parser = ns::alloc<ns::XMLParser>()->initWithData(data);
        parser->setDelegate(reader);
        (void)parser->parse(); // stopped at the root on purpose
        return reader->rootName;
    }
};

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
    auto response = ns::alloc<IndexReplyXMLResponse>();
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
