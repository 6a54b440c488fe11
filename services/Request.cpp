/*
 * Builds the URL request that a queued Request carries and gathers the bytes its connection
 * delivers; parsing is left to subclasses through requestFinish. init empties the buffer, the URL
 * request and the result, and set-up must come before the request is handed to the queue.
 */
#include "services/Request.h"

#include "foundation/Format.h"

#include <cstdint>
#include <limits>
#include <random>

std::int32_t Request::randomQueryValue()
{
    // One generator per thread, seeded once from the random device, so concurrent callers share no
    // state.
    thread_local std::mt19937 generator { std::random_device {}() };
    std::uniform_int_distribution<std::int32_t> distribution(
        std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max());
    return distribution(generator);
}

std::shared_ptr<Request> Request::init()
{
    m_currentData.clear();
    m_urlRequest.reset();
    m_dataSource = nullptr;
    return self<Request>();
}

void Request::setGetRequest(const std::string& url)
{
    m_urlRequest = http::URLRequest::requestWithURL(
        url, http::URLRequestCachePolicy::ReloadIgnoringLocalCacheData, kTimeoutSeconds);
}

void Request::setPostRequest(const std::string& url, const std::string& postData)
{
    // The random value gives repeated POSTs of the same form differing addresses, for example
    // address?random=-12345.
    http::URLRequest request = http::URLRequest::requestWithURL(ns::format("%@?random=%d", url, randomQueryValue()),
        http::URLRequestCachePolicy::ReloadIgnoringLocalCacheData, kTimeoutSeconds);
    request.httpMethod = "POST";
    request.setValueForHTTPHeaderField("application/x-www-form-urlencoded", "Content-Type");
    // The byte count of the body: a 7-byte body such as a=1&b=2 gives "7".
    request.setValueForHTTPHeaderField(ns::format("%d", postData.size()), "Content-Length");
    request.body.assign(postData.begin(), postData.end());
    m_urlRequest = std::move(request);
}

void Request::pushData(const ns::Data& bytes)
{
    m_currentData.insert(m_currentData.end(), bytes.begin(), bytes.end());
}

void Request::requestFinish()
{
}

