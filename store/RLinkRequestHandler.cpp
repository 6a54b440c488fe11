/*
 * Creates the reference-link request; it adds nothing to the base request.
 */
#include "store/RLinkRequestHandler.h"

std::shared_ptr<RLinkRequestHandler> RLinkRequestHandler::initWithURL(const std::string& url)
{
    if (!ContentServiceRequest::initWithURL(url))
        return nullptr;
    return self<RLinkRequestHandler>();
}
