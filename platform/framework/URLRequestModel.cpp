#include "framework/URLRequestModel.h"

#include "framework/URLCache.h"
#include "framework/URLRequest.h"

namespace fw {

URLRequestModel::~URLRequestModel()
{
    // This model can no longer be told (its weak references are gone); the request's other delegates
    // hear of the cancellation.
    if (auto request = std::move(m_loadingRequest))
        request->cancel();
}

void URLRequestModel::cancel()
{
    if (auto request = m_loadingRequest)
        request->cancel();
}

void URLRequestModel::invalidate(bool erase)
{
    if (m_cacheKey) {
        if (erase)
            URLCache::sharedCache().removeKey(*m_cacheKey);
        else
            URLCache::sharedCache().invalidateKey(*m_cacheKey);
        m_cacheKey.reset();
    }
    m_isOutdated = true;
}

void URLRequestModel::reset()
{
    m_cacheKey.reset();
    m_loadedTime.reset();
}

void URLRequestModel::requestDidStartLoad(const ns::Ref<URLRequest>& request)
{
    m_loadingRequest = request;
    didStartLoad();
}

void URLRequestModel::requestDidFinishLoad(const ns::Ref<URLRequest>& request)
{
    if (!m_isLoadingMore && request) {
        m_cacheKey = request->cacheKey();
        m_loadedTime = request->timestamp();
    }
    m_isOutdated = false;
    endLoad(request);
    didFinishLoad();
}

void URLRequestModel::didFailLoadWithError(const ns::Ref<URLRequest>& request, const std::string& error)
{
    endLoad(request);
    didFailLoad(error);
}

void URLRequestModel::requestDidCancelLoad(const ns::Ref<URLRequest>& request)
{
    endLoad(request);
    didCancelLoad();
}

void URLRequestModel::endLoad(const ns::Ref<URLRequest>& request)
{
    // A request that is not the one in flight (sent before a reset, say) leaves the state alone.
    if (request && m_loadingRequest && request != m_loadingRequest)
        return;
    m_loadingRequest.reset();
    m_isLoadingMore = false;
}

} // namespace fw
