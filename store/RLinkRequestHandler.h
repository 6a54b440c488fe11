#pragma once
// The reference-link call: when a store download starts, the download engine fetches the record's
// reference link once (a GET of the address given at creation, with the "User-Agent" the engine adds) so
// that the store counts the download. The reply is never read and nothing is published; the request keeps
// itself alive until its transfer ends, so the engine may let go of it at once.
//
//   auto ping = ns::alloc<RLinkRequestHandler>()->initWithURL(item->refrenceLink);
//   ping->addRequestHeader("User-Agent", item->httpAgent);
//   ping->startContentRequest();
//
// Main thread.

#include "core/ContentServiceRequest.h"

#include <memory>
#include <string>

class RLinkRequestHandler : public ContentServiceRequest {
public:
    std::shared_ptr<RLinkRequestHandler> initWithURL(const std::string& url);
};
