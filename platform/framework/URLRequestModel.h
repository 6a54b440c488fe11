#pragma once
// A model whose content comes from URL requests: it is the delegate of the requests it sends, keeps the
// request in flight, and remembers the cache key and the load time of its last first-page reply (a page
// loaded with "more" changes neither).
//
// A subclass overrides load() to build and send its request with this model as its delegate (calling
// setLoadingMore() first), and overrides requestDidFinishLoad() to read the reply, then calls this
// class's version, which records the key and time, and tells the model's delegates. The other request
// callbacks tell the delegates of the start, failure or cancellation. A reply served from the URL cache
// finishes inside the send, so the delegates then hear modelDidFinishLoad without modelDidStartLoad.
//
// reset() forgets the key and the load time (the cache keeps the reply); invalidate(erase) also drops
// the reply from the URL cache (erase) or makes it count as expired there, then forgets the key.
// Destroying the model cancels the request it has in flight. Main thread only.

#include "foundation/Value.h"
#include "framework/Model.h"
#include "framework/URLRequestDelegate.h"

#include <optional>
#include <string>

namespace fw {

class URLRequestModel : public Model, public URLRequestDelegate {
public:
    ~URLRequestModel() override;

    bool isLoaded() const override { return m_loadedTime.has_value(); }
    bool isLoading() const override { return m_loadingRequest != nullptr; }
    bool isLoadingMore() const override { return m_isLoadingMore; }
    bool isOutdated() const override { return m_isOutdated; }

    void cancel() override;
    void invalidate(bool erase) override;
    void reset() override;

    // The request in flight, if any.
    const ns::Ref<URLRequest>& loadingRequest() const { return m_loadingRequest; }
    // The cache key of the last first-page reply.
    const std::optional<std::string>& cacheKey() const { return m_cacheKey; }
    void setCacheKey(std::optional<std::string> key) { m_cacheKey = std::move(key); }
    // When the last first-page reply was received (its storing time when it came from the cache).
    const std::optional<ns::Date>& loadedTime() const { return m_loadedTime; }
    void setLoadedTime(std::optional<ns::Date> time) { m_loadedTime = std::move(time); }

    void requestDidStartLoad(const ns::Ref<URLRequest>& request) override;
    void requestDidFinishLoad(const ns::Ref<URLRequest>& request) override;
    void didFailLoadWithError(const ns::Ref<URLRequest>& request, const std::string& error) override;
    void requestDidCancelLoad(const ns::Ref<URLRequest>& request) override;

protected:
    // Whether the load being started fetches a further page; load() sets it before sending.
    void setLoadingMore(bool more) { m_isLoadingMore = more; }

private:
    // Drops the request in flight when it is the one that ended.
    void endLoad(const ns::Ref<URLRequest>& request);

    ns::Ref<URLRequest> m_loadingRequest;
    bool m_isLoadingMore = false;
    bool m_isOutdated = false;
    std::optional<std::string> m_cacheKey;
    std::optional<ns::Date> m_loadedTime;
};

} // namespace fw
