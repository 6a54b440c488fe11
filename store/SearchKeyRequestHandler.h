#pragma once
// The store's suggested search keys: a GET of the caller's address whose reply is UTF-8 text, the keys
// separated by ";". Not cached.
//
// The result is an ns::Value array of texts, published once in the key-value observable property
// "resultSearchKeyArray" (kResultKey): the body split on every ";" (a final ";" gives a last, empty key),
// or an empty array when the request failed, the reply has no body, its text is blank (spaces and tabs
// only) or not UTF-8, or the reply is no key list at all: a status other than 2xx, or a page declared as
// HTML ("Content-Type: text/html"), whose text would otherwise come out as keys.
//
// Use (main thread): as the other store calls (ContentServiceRequest.h), observing kResultKey.
// Exactly one result per started request while the waiting object is recorded, lives and keeps its class;
// nothing otherwise.
//
// Main thread.

#include "core/ContentServiceRequest.h"

#include <memory>
#include <string>

class SearchKeyRequestHandler : public ContentServiceRequest {
public:
    static constexpr const char* kResultKey = "resultSearchKeyArray";

    // The result property starts unset (null).
    std::shared_ptr<SearchKeyRequestHandler> initWithURL(const std::string& url);

    void requestDone(const std::shared_ptr<http::Request>& request) override;
    void requestWentWrong(const std::shared_ptr<http::Request>& request) override;

    // The keys of a key-list body: the rules above on the body alone.
    static ns::Array searchKeys(const ns::Data& body);

private:
    bool isKeyList() const;
};
