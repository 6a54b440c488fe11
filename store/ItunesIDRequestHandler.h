#pragma once
// The store's id lookup: asks the app-store service for the store app id of each of a list of bundle
// identifiers (POST "/dromlet1.1/getitunesid.aspx", StoreServiceURLs.h) and publishes the answer once in
// the key-value observable property "resultItunesDic" (kResultKey).
//
// Use (main thread), in any order before the start:
//   auto request = ns::alloc<ItunesIDRequestHandler>()->initWithURL(itunesIDServiceURL());
//   request->setOriginalDelegate(self);
//   request->addObserver(self, ItunesIDRequestHandler::kResultKey, ns::KeyValueObservingOptions::New, className());
//   request->setPostData("com.a.one,com.b.two");   // bundle identifiers joined by ","
//   request->startContentRequest();
// The observer is told on the main thread with the change's "new" value: an ns::Value dictionary from
// bundle identifier (text) to the store app id (a positive integer). Then it checks context and key path,
// removes its observation and clears the waiting object with setOriginalDelegate(nullptr).
//
// Exactly one result per started request while the waiting object is recorded, lives and keeps its class:
// the reply's ids, or an empty dictionary when the reply has no body, is not a MessagePack map, or the
// request failed (no connection, time-out, client error). Nothing is published otherwise. An empty
// postData sends a GET without a body to the same address; the reply is read alike.
//
// Main thread.

#include "core/ContentServiceRequest.h"

#include <memory>
#include <string>

class ItunesIDRequestHandler : public ContentServiceRequest {
public:
    static constexpr const char* kResultKey = "resultItunesDic";

    // The result property starts empty (null).
    std::shared_ptr<ItunesIDRequestHandler> initWithURL(const std::string& url);

    // With postData: POST with "Content-Type: application/octet-stream" and the id-lookup body; then
    // queued through the base.
    void startContentRequest() override;

    void requestDone(const std::shared_ptr<http::Request>& request) override;
    void requestWentWrong(const std::shared_ptr<http::Request>& request) override;

    // The published dictionary (null before publication).
    ns::Value resultItunesDic() const { return valueForKey(kResultKey); }
};
