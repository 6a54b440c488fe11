#pragma once
// The store's category list: a GET of the caller's address whose reply is a property list, a dictionary
// whose "category" array holds one dictionary per category: "id" and "appcount" (numbers or decimal texts,
// read as signed 32-bit values), "name" and "icon" (texts). Replies are kept as the store's cached lists
// keep them (StoreReplyCache.h).
//
// The result is an ns::Value array of ns::Ref<CategoryObject>, in reply order, published once in the
// key-value observable property "resultGameCategoryArr" (kGameResultKey) when isGameCategory is set, else
// "resultCategoryArray" (kResultKey); the other property stays unset. isGameCategory is read when the
// result is published, so it must not change after the start.
//
// Use (main thread):
//   auto request = ns::alloc<CategoryRequestHandler>()->initWithURL(storeServiceURL(kGameCategoryServicePath));
//   request->setIsGameCategory(true);
//   request->setOriginalDelegate(self);
//   request->addObserver(self, CategoryRequestHandler::kGameResultKey, ns::KeyValueObservingOptions::New, className());
//   request->startContentRequest();
//
// Exactly one result per started request while the waiting object is recorded, lives and keeps its class:
// the categories, or an empty array when the request failed or the reply is not a property-list
// dictionary (no body, an HTML page, another kind of root), which also empties the permanent response
// store. A "category" that is missing or not an array gives an empty list; an element that is not a
// dictionary is passed over. Nothing is published otherwise.
//
// Main thread.

#include "core/ContentServiceRequest.h"

#include <memory>
#include <optional>
#include <string>

class CategoryRequestHandler : public ContentServiceRequest {
public:
    static constexpr const char* kResultKey = "resultCategoryArray";
    static constexpr const char* kGameResultKey = "resultGameCategoryArr";

    // Both result properties start unset (null); isGameCategory starts false.
    std::shared_ptr<CategoryRequestHandler> initWithURL(const std::string& url);

    bool isGameCategory() const { return m_isGameCategory; }
    void setIsGameCategory(bool games) { m_isGameCategory = games; }

    // Uses the store's reply cache, then queues the GET through the base.
    void startContentRequest() override;

    void requestDone(const std::shared_ptr<http::Request>& request) override;
    void requestWentWrong(const std::shared_ptr<http::Request>& request) override;

    // The categories of a reply body; nothing when it is not a property-list dictionary.
    static std::optional<ns::Array> categoryList(const ns::Data& body);

private:
    void publish(ns::Array categories);

    bool m_isGameCategory = false;
};
