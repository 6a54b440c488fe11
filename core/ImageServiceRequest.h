#pragma once
// The image request of the asynchronous image views: an HTTP client request for a picture, cached for 3
// days in the permanent store of a response cache under Caches, with a 30 s time-out and 3 retries on
// time-out, run on the cache manager's shared queue at normal priority.
//
// The image view makes itself the delegate (setDelegate) and implements ImageServiceRequestDelegate;
// setImgRequest makes that protocol's requestDone and requestWentWrong the request's finish and fail
// callbacks. A failed load calls requestWentWrong and changes nothing else. Only a body that reads as a
// picture is stored in the cache: an error page or a cut picture is handed to the view once and
// fetched again next time.
//
// Main thread: set up, start, and every callback.

#include "http/Request.h"
#include "http/RequestDelegate.h"

#include <memory>
#include <string>

namespace http {
class DownloadCache;
}

// What the delegate of an image request answers: the end of the load, whole or failed.
class ImageServiceRequestDelegate : public http::RequestDelegate {
public:
    virtual void requestDone(const std::shared_ptr<http::Request>& request) = 0;
    virtual void requestWentWrong(const std::shared_ptr<http::Request>& request) = 0;
};

class ImageServiceRequest : public http::Request {
public:
    static constexpr double kSecondsToCache = 259200; // 3 days
    static constexpr double kTimeOutSeconds = 30;
    static constexpr int kRetriesOnTimeout = 3;

    ImageServiceRequest() = default;

    std::shared_ptr<ImageServiceRequest> initWithURL(const std::string& url);

    // Sets the callbacks, the cache and its settings, and queues the request on the shared queue. Makes
    // the response cache first when none was given.
    void setImgRequest();

    std::shared_ptr<http::DownloadCache> imgCache() const { return m_imgCache; }
    void setImgCache(const std::shared_ptr<http::DownloadCache>& cache) { m_imgCache = cache; }

protected:
    bool acceptsBodyForCache(const ns::Data& body) const override;

private:
    std::shared_ptr<http::DownloadCache> m_imgCache;
};

