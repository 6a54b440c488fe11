/*
 * Fetches the topic list through the store reply cache and publishes the parsed dictionary under
 * kResultKey. A reply that cannot be read clears the permanent cache and publishes an empty
 * dictionary. A failed request also publishes an empty dictionary.
 */
#include "store/TopicListRequestHandler.h"

#include "store/StoreReplyCache.h"
#include "store/TopicListParser.h"

std::shared_ptr<TopicListRequestHandler> TopicListRequestHandler::initWithURL(const std::string& url)
{
    if (!ContentServiceRequest::initWithURL(url))
        return nullptr;
    // The result starts as null until a reply or a failure replaces it.
    setValue(ns::Value(), kResultKey);
    return self<TopicListRequestHandler>();
}

void TopicListRequestHandler::startContentRequest()
{
    // The cache settings are applied before the base starts the load, so that this load uses them.
    useStoreReplyCache(*this);
    ContentServiceRequest::startContentRequest();
}

void TopicListRequestHandler::requestDone(const std::shared_ptr<http::Request>& request)
{
    // The result is set only while the original delegate is still in place. The base handling
    // below runs either way.
    if (isOriginalDelegateUnchanged()) {
        ns::Value topics = TopicListParser::getTopicListDic(responseData());
        if (topics.isNull()) {
            // An unreadable body empties the permanent store, so the damaged copy is not served
            // from the cache again.
            clearStoreReplyCache(*this);
            topics = ns::Dictionary {};
        }
        setValue(std::move(topics), kResultKey);
    }
    // The result is set before the base class's completion handling runs.
    ContentServiceRequest::requestDone(request);
}

void TopicListRequestHandler::requestWentWrong(const std::shared_ptr<http::Request>& request)
{
    if (isOriginalDelegateUnchanged())
        setValue(ns::Dictionary {}, kResultKey);
    ContentServiceRequest::requestWentWrong(request);
}
