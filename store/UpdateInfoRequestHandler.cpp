/*
 * Sends the update request and publishes its records under kResultKey. startContentRequest turns a
 * non-empty postData into the update body before the base queues the request. Both completion
 * handlers publish a parsed list or an empty array, then hand control back to the base. records
 * and resultOf convert between the published array and a record vector.
 */
#include "store/UpdateInfoRequestHandler.h"

#include "models/AppUpdateInfo.h"
#include "store/AppUpdateInfoParser.h"
#include "store/StoreRequestBody.h"
#include "store/UpVerInfoParser.h"
#include "uikit/Device.h"

std::shared_ptr<UpdateInfoRequestHandler> UpdateInfoRequestHandler::initWithURL(const std::string& url)
{
    if (!ContentServiceRequest::initWithURL(url))
        return nullptr;
    setValue(ns::Value(), kResultKey);
    return self<UpdateInfoRequestHandler>();
}

void UpdateInfoRequestHandler::startContentRequest()
{
    // The body is built at start, so setPostData and the parser choice may come in any order
    // before it; an empty postData leaves the base's GET as it is.
    if (!postData().empty())
        setStoreRequestBody(*this, updateInfoRequestBody(postData(), ui::Device::currentDevice().systemVersion()));
    ContentServiceRequest::startContentRequest();
}

void UpdateInfoRequestHandler::requestDone(const std::shared_ptr<http::Request>& request)
{
    // Every reply publishes a list: one without a body, or without "_items", an empty one.
    if (isOriginalDelegateUnchanged()) {
        // Nothing is published once the waiting object has changed, but the base still finishes
        // the request either way; m_parserMutID picks the first-version reading over the
        // all-versions one.
        setValue(resultOf(m_parserMutID ? AppUpdateInfoParser::getAppUpdateInfo(responseData())
                                        : UpVerInfoParser::getUpVerInfo(responseData())),
            kResultKey);
    }
    ContentServiceRequest::requestDone(request);
}

void UpdateInfoRequestHandler::requestWentWrong(const std::shared_ptr<http::Request>& request)
{
    if (isOriginalDelegateUnchanged())
        setValue(ns::Array {}, kResultKey);
    ContentServiceRequest::requestWentWrong(request);
}

std::vector<ns::Ref<AppUpdateInfo>> UpdateInfoRequestHandler::records(const ns::Value& result)
{
    std::vector<ns::Ref<AppUpdateInfo>> records;
    for (const ns::Value& element : result.asArray()) {
        if (auto record = element.asObject<AppUpdateInfo>())
            records.push_back(std::move(record));
    }
    return records;
}

ns::Value UpdateInfoRequestHandler::resultOf(const std::vector<ns::Ref<AppUpdateInfo>>& records)
{
    ns::Array result;
    // Each record becomes one object element, in order, so records() reads the same list back.
    result.reserve(records.size());
    for (const auto& record : records)
        result.emplace_back(record);
    return ns::Value(std::move(result));
}
