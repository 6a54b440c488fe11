/*
 * Installs the core's form-POST sender: each address and body becomes a Request queued on
 * RequestManager.
 */
#include "services/PlainQueueRegistration.h"

#include "core/PlainRequestSender.h"
#include "services/Request.h"
#include "services/RequestManager.h"

void registerPlainRequestQueue()
{
    PlainRequestSender::registerPostForm([](const std::string& address, const std::string& body) -> ns::Ref<ns::Object> {
        auto request = ns::alloc<Request>()->init();
        request->setPostRequest(address, body);
        RequestManager::getInstance().addHttpRequst(request);
        // Returned as soon as it is queued; its end notice arrives later on the queue's thread.
        return request;
    });
}
