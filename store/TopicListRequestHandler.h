#pragma once
// The store's topic list: a GET of the caller's address whose reply is a MessagePack topic list
// (TopicListParser.h). Replies are kept as the store's cached lists keep them (StoreReplyCache.h).
//
// The result is published once in the key-value observable property "resultTopicListDic" (kResultKey):
// {"ListArray": ordinary topics, "ADArray": advertised topics} (TopicListParser's dictionary), or an empty
// dictionary when the request failed or the reply is not a MessagePack map (no body, an HTML page, another
// kind of root), which also empties the permanent response store.
//
// Use (main thread): as the other store calls (ContentServiceRequest.h), observing kResultKey.
// Exactly one result per started request while the waiting object is recorded, lives and keeps its class;
// nothing otherwise.
//
// Main thread.

#include "core/ContentServiceRequest.h"

#include <memory>
#include <string>

class TopicListRequestHandler : public ContentServiceRequest {
public:
    static constexpr const char* kResultKey = "resultTopicListDic";

    // The result property starts unset (null).
    std::shared_ptr<TopicListRequestHandler> initWithURL(const std::string& url);

    // Uses the store's reply cache, then queues the GET through the base.
    void startContentRequest() override;

    void requestDone(const std::shared_ptr<http::Request>& request) override;
    void requestWentWrong(const std::shared_ptr<http::Request>& request) override;
};
