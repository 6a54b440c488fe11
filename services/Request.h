#pragma once
// Which request base: this one serves the app-deals service's JSON feeds ("AppDealsServiceAddress") and plain
// form posts such as the push registration ("PushRegistrationAddress"), on the plain request queue's thread.
// App-store calls use ContentServiceRequest (core/ContentServiceRequest.h); the video index's documents use
// IndexRequestModel (catalogue/IndexRequestModel.h).
//
// One request of the plain request queue (RequestManager): a system URL request (a GET, or a form POST
// made unique by a random query value), the bytes received for it, and a finish hook in which a
// subclass parses those bytes into dataSource().
//
// Life: the client sets it up, hands it to RequestManager::addHttpRequst and observes
// "Notification_Request_Complete" and "Notification_Request_Error" with the request as object; exactly
// one of them arrives, on the queue's thread. dataSource() is read after the completion notice.
//
// Threads: set up on one thread before handing it over; from then on the queue's thread feeds and
// finishes it; the client reads the result once the notice has arrived.

#include "foundation/Object.h"
#include "foundation/Value.h"
#include "http/URLRequest.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class Request : public ns::Object {
public:
    // Seconds without progress after which a request fails.
    static constexpr double kTimeoutSeconds = 20;

    Request() = default;

    // A signed 32-bit random number, the value of the "random" query that makes a form POST unique. Any thread.
    static std::int32_t randomQueryValue();

    // An empty buffer, no URL request, no result.
    std::shared_ptr<Request> init();

    // A GET of the address as it stands (no escaping), ignoring any locally cached data, 20 s time-out.
    // Replaces an earlier set-up.
    void setGetRequest(const std::string& url);
    // A form POST to "<address>?random=<signed 32-bit random number>" (the address must carry no query of
    // its own), ignoring cached data, 20 s time-out, with "Content-Type"
    // "application/x-www-form-urlencoded", "Content-Length" the body's UTF-8 byte count, and those bytes
    // as the body. Replaces an earlier set-up.
    void setPostRequest(const std::string& url, const std::string& postData);

    // Appends received bytes to currentData().
    void pushData(const ns::Data& bytes);
    // The finish hook: runs on the queue's thread after the last byte arrived, before the completion
    // notice. Does nothing here; subclasses parse currentData() into the data source.
    virtual void requestFinish();

    // Every byte received, in arrival order; never cleared.
    const ns::Data& currentData() const { return m_currentData; }
    // The URL request; nothing until set up.
    const std::optional<http::URLRequest>& urlRequest() const { return m_urlRequest; }
    // The parsed result; null until a subclass's requestFinish sets it.
    const ns::Value& dataSource() const { return m_dataSource; }

protected:
    void setDataSource(ns::Value value) { m_dataSource = std::move(value); }

private:
    ns::Data m_currentData;
    std::optional<http::URLRequest> m_urlRequest;
    ns::Value m_dataSource;
};

