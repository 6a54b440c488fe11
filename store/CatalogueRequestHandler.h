#pragma once
// The common frame of the store catalogue's seven request kinds (TopListRequestHandler,
// AppDetailRequestHandler, RecommandRequestHandler, AdRecommandRequestHandler, SearchRequestHandler,
// TopicRequestHandler, SameAuthorRequestHandler): one observed result property per kind, set exactly once
// per started request while the waiting object is recorded, lives and keeps its class (see
// ContentServiceRequest.h), and never otherwise.
//
// Use (main thread), as every store call:
//   auto request = ns::alloc<TopListRequestHandler>()->initWithURL(topListServiceURL(1, 0));
//   request->tracRankType = 1;                       // and the kind's own properties
//   request->setOriginalDelegate(self);
//   request->addObserver(self, TopListRequestHandler::kResultKey, ns::KeyValueObservingOptions::New, className());
//   request->startContentRequest();
//
// The result is what the kind reads from the reply, or the empty value of the kind (an empty dictionary,
// an empty AppDetailInfo, an empty array) on every failure: no connection, a time-out, a client error, a
// reply without a body, a reply that cannot be read.
//
// The cached kinds (top list, recommendations, adverts, topic apps) keep their replies in a response cache
// on the application's Caches folder (made on the first start, kept in contentCache()), stored permanently
// and fresh for kStoreReplySecondsToCache (StoreReplyCache.h): a fresh stored reply answers without asking the server, a stale one is
// re-validated with the server (a 304 serves it again), and when the load fails the stored one answers. A
// reply that cannot be read removes every permanently stored reply of that folder (a damaged stored reply is
// then not served again); the same-author kind, which stores nothing, clears it as well.
//
// Main thread.

#include "core/ContentServiceRequest.h"

#include <cstdint>
#include <memory>
#include <string>

class CatalogueRequestHandler : public ContentServiceRequest {
public:
    // What a reply read into: the result to publish, and whether the reply could not be read (the empty
    // result then stands in, and the permanently stored replies are removed).
    struct Reading {
        ns::Value result;
        bool unreadable = false;
    };

    // The rank tracking code given to the records (set by the caller before the start).
    std::int64_t tracRankType = 0;

    // The result property starts empty (null).
    std::shared_ptr<CatalogueRequestHandler> initWithURL(const std::string& url);

    // Sets up the response cache of a cached kind and the kind's method and body, makes the request its own
    // delegate and queues it through the base.
    void startContentRequest() override;
    void requestDone(const std::shared_ptr<http::Request>& request) override;
    void requestWentWrong(const std::shared_ptr<http::Request>& request) override;

    // The key path of the kind's result.
    virtual const char* resultKey() const = 0;
    // The published result (null before publication).
    ns::Value result() const { return valueForKey(resultKey()); }

protected:
    // Whether the kind keeps its replies in the response cache.
    virtual bool usesResponseCache() const = 0;
    // The kind's empty result.
    virtual ns::Value emptyResult() const = 0;
    // Reads a reply (the body may be empty).
    virtual Reading readReply(const ns::Data& body) const = 0;
    // Sets the kind's method, fields and body before the start; none by default (a GET).
    virtual void prepareRequest() {}
};
