/*
 * Runs the id lookup. The caller's post data becomes the lookup body at the start, and the reply
 * is read into a dictionary from bundle identifier to store id under kResultKey. An empty
 * dictionary is published on failure, and in both cases only while the waiting object is
 * unchanged.
 */
#include "store/ItunesIDRequestHandler.h"

#include "store/Identifier2ItunesIDParser.h"
#include "store/StoreRequestBody.h"

std::shared_ptr<ItunesIDRequestHandler> ItunesIDRequestHandler::initWithURL(const std::string& url)
{
    if (!ContentServiceRequest::initWithURL(url))
        return nullptr;
    setValue(ns::Value(), kResultKey);
    return self<ItunesIDRequestHandler>();
}

void ItunesIDRequestHandler::startContentRequest()
{
    // The lookup body is built only from non-empty post data; with none, the request keeps
    // whatever body it already had.
    if (!postData().empty())
        setStoreRequestBody(*this, itunesIDRequestBody(postData()));
    ContentServiceRequest::startContentRequest();
}

void ItunesIDRequestHandler::requestDone(const std::shared_ptr<http::Request>& request)
{
    // A reply without a body reads as an empty dictionary.
    if (isOriginalDelegateUnchanged())
        setValue(Identifier2ItunesIDParser::getItunesIDs(responseData()), kResultKey);
    ContentServiceRequest::requestDone(request);
}

void ItunesIDRequestHandler::requestWentWrong(const std::shared_ptr<http::Request>& request)
{
    if (isOriginalDelegateUnchanged())
        setValue(ns::Dictionary {}, kResultKey);
    // The base is called after publication, so observers see the empty result first.
    ContentServiceRequest::requestWentWrong(request);
}
