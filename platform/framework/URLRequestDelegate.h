#pragma once
// What a URL request tells its delegates, all on the main thread. Every operation is optional (the
// defaults do nothing). A request holds its delegates weakly: a delegate destroyed before the reply is
// simply not called.
//
// A request answered from the URL cache finishes inside URLRequest::send() with requestDidFinishLoad
// alone; requestDidStartLoad comes only for a request that goes to the network. Each send ends with
// exactly one of finish, failure or cancellation.

#include "foundation/Object.h"

#include <string>

namespace fw {

class URLRequest;

class URLRequestDelegate {
public:
    virtual ~URLRequestDelegate() = default;

    virtual void requestDidStartLoad(const ns::Ref<URLRequest>& request) { (void)request; }
    // The request's response has read the reply; its result (the response's root object) is ready.
    virtual void requestDidFinishLoad(const ns::Ref<URLRequest>& request) { (void)request; }
    // The transfer failed, the server answered with a status other than 2xx, or the response could not
    // read the reply. The error is a short readable text.
    virtual void didFailLoadWithError(const ns::Ref<URLRequest>& request, const std::string& error)
    {
        (void)request;
        (void)error;
    }
    virtual void requestDidCancelLoad(const ns::Ref<URLRequest>& request) { (void)request; }
};

} // namespace fw
