#pragma once
// The store's update request: asks the app-store service for the download records of a list of store app
// ids (POST "/dromlet1.1/getappdownload.aspx", StoreServiceURLs.h) and publishes them once in the
// key-value observable property "resultUpdateInfoArray" (kResultKey).
//
// The result is an ns::Value array whose elements are objects, each an ns::Ref<AppUpdateInfo> (read one
// with element.asObject<AppUpdateInfo>(), or the whole list with records()). Two readings of the reply:
//   parserMutID true:  the first version of each app, at most one record per app (AppUpdateInfoParser);
//   parserMutID false: every version and every download variant (UpVerInfoParser). The default.
//
// Use (main thread), in any order before the start:
//   auto request = ns::alloc<UpdateInfoRequestHandler>()->initWithURL(updateInfoServiceURL());
//   request->setParserMutID(true);
//   request->setOriginalDelegate(self);
//   request->addObserver(self, UpdateInfoRequestHandler::kResultKey, ns::KeyValueObservingOptions::New, className());
//   request->setPostData("284882215,389801252");   // store app ids in decimal joined by ","
//   request->startContentRequest();
// The observer is told on the main thread with the change's "new" value; it checks context and key path,
// removes its observation and clears the waiting object with setOriginalDelegate(nullptr).
//
// Exactly one result per started request while the waiting object is recorded, lives and keeps its class:
// the records read, or an empty array when the reply has no body, is not a MessagePack map, holds no
// "_items", or the request failed (no connection, time-out, client error). Nothing is published otherwise.
// An empty postData sends a GET without a body to the same address; the reply is read alike.
//
// Main thread.

#include "core/ContentServiceRequest.h"

#include <memory>
#include <string>
#include <vector>

class AppUpdateInfo;

class UpdateInfoRequestHandler : public ContentServiceRequest {
public:
    static constexpr const char* kResultKey = "resultUpdateInfoArray";

    // The result property starts empty (null); parserMutID starts false.
    std::shared_ptr<UpdateInfoRequestHandler> initWithURL(const std::string& url);

    bool parserMutID() const { return m_parserMutID; }
    void setParserMutID(bool firstVersionOnly) { m_parserMutID = firstVersionOnly; }

    // With postData: POST with "Content-Type: application/octet-stream" and the update body (the ids and
    // the device's system version); then queued through the base.
    void startContentRequest() override;

    void requestDone(const std::shared_ptr<http::Request>& request) override;
    void requestWentWrong(const std::shared_ptr<http::Request>& request) override;

    // The published array (null before publication).
    ns::Value resultUpdateInfoArray() const { return valueForKey(kResultKey); }

    // The records of a published array, in order; elements that are not records are left out.
    static std::vector<ns::Ref<AppUpdateInfo>> records(const ns::Value& result);
    // The array that publishes the records.
    static ns::Value resultOf(const std::vector<ns::Ref<AppUpdateInfo>>& records);

private:
    bool m_parserMutID = false;
};
