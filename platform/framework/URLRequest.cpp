/*
 * Builds a request, keeps its delegates weakly, derives its cache key, and hands sending and
 * cancelling to a URLRequestQueue. send() always goes to the main queue, while cancel() goes to
 * the queue stored in m_queue, which that queue sets when it takes the request. The queue is a
 * friend and uses tellDelegates to deliver each callback to the delegates still alive.
 */
#include "framework/URLRequest.h"

#include "framework/URLCache.h"
#include "framework/URLRequestDelegate.h"
#include "framework/URLRequestQueue.h"

#include <algorithm>

namespace fw {

namespace {

// Same object, whichever base the references point at.
bool sameObject(const ns::Weak<URLRequestDelegate>& a, const ns::Weak<URLRequestDelegate>& b)
{
    // Compares owners rather than pointers, so two references to one object still match when they
    // point at different bases.
    return !a.owner_before(b) && !b.owner_before(a);
}

} // namespace

ns::Ref<URLRequest> URLRequest::requestWithURL(const std::string& urlPath, const ns::Ref<URLRequestDelegate>& delegate)
{
    return ns::alloc<URLRequest>()->initWithURL(urlPath, delegate);
}

ns::Ref<URLRequest> URLRequest::init()
{
    return self<URLRequest>();
}

ns::Ref<URLRequest> URLRequest::initWithURL(const std::string& urlPath, const ns::Ref<URLRequestDelegate>& delegate)
{
    m_urlPath = urlPath;
    addDelegate(delegate);
    return self<URLRequest>();
}

std::vector<ns::Ref<URLRequestDelegate>> URLRequest::delegates() const
{
    std::vector<ns::Ref<URLRequestDelegate>> live;
    for (const auto& weak : m_delegates) {
        if (auto delegate = weak.lock())
            live.push_back(std::move(delegate));
    }
    return live;
}

void URLRequest::addDelegate(const ns::Ref<URLRequestDelegate>& delegate)
{
    if (!delegate || hasDelegate(delegate))
        return;
    // Expired entries are pruned on each add, so the list does not fill with destroyed delegates.
    std::erase_if(m_delegates, [](const ns::Weak<URLRequestDelegate>& weak) { return weak.expired(); });
    m_delegates.emplace_back(delegate);
}

void URLRequest::removeDelegate(const ns::Ref<URLRequestDelegate>& delegate)
{
    ns::Weak<URLRequestDelegate> weak = delegate;
    // Expired entries are dropped along with the matching one.
    std::erase_if(m_delegates,
        [&](const ns::Weak<URLRequestDelegate>& other) { return other.expired() || sameObject(other, weak); });
}

bool URLRequest::hasDelegate(const ns::Ref<URLRequestDelegate>& delegate) const
{
    if (!delegate)
        return false;
    ns::Weak<URLRequestDelegate> weak = delegate;
    return std::any_of(m_delegates.begin(), m_delegates.end(),
        [&](const ns::Weak<URLRequestDelegate>& other) { return !other.expired() && sameObject(other, weak); });
}

std::string URLRequest::cacheKey() const
{
    // A key given to setCacheKey wins over the derived one.
    if (m_cacheKey)
        return *m_cacheKey;
    // For a POST with a body, the body bytes are appended to the address before the digest. Two
    // posts to one address with different bodies therefore get different keys. A POST without a
    // body is keyed like a GET.
    if (m_httpMethod == "POST" && !m_httpBody.empty()) {
        std::string keyed = m_urlPath;
        keyed.append(m_httpBody.begin(), m_httpBody.end());
        return URLCache::keyForURL(keyed);
    }
    return URLCache::keyForURL(m_urlPath);
}

bool URLRequest::send()
{
    return URLRequestQueue::mainQueue().sendRequest(self<URLRequest>());
}

void URLRequest::cancel()
{
    // Only a loading request is cancelled, and nothing happens if the queue that took it is gone.
    if (!m_isLoading)
        return;
    if (auto queue = m_queue.lock())
        queue->cancelRequest(self<URLRequest>());
}

void URLRequest::tellDelegates(const std::function<void(URLRequestDelegate&, const ns::Ref<URLRequest>&)>& message)
{
    // The request is held for the whole walk, so a delegate that drops its last reference cannot
    // destroy it midway. delegates() is a snapshot of strong references, so delegates added or
    // removed during the walk do not change who hears this message.
    auto request = self<URLRequest>();
    for (const auto& delegate : delegates())
        message(*delegate, request);
}

} // namespace fw
