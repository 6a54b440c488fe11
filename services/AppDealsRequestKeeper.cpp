/*
 * Tracks the requests an app-deals screen sends and the one that started loading last. When the
 * keeper is destroyed, it cancels those still loading.
 */
#include "services/AppDealsRequestKeeper.h"

#include "foundation/Format.h"
#include "foundation/Log.h"
#include "framework/URLRequest.h"

#include <algorithm>

AppDealsRequestKeeper::~AppDealsRequestKeeper()
{
    m_loadingRequest = nullptr;
    for (const auto& sent : m_sent)
        if (auto request = sent.lock(); request && request->isLoading())
            request->cancel();
}

bool AppDealsRequestKeeper::sendRequest(const ns::Ref<fw::URLRequest>& request)
{
    // A null request is neither remembered nor sent.
    if (!request)
        return false;
    // Requests that have ended are forgotten, so a long-lived screen keeps a short list.
    std::erase_if(m_sent, [](const ns::Weak<fw::URLRequest>& sent) { return sent.expired(); });
    m_sent.push_back(request);
    return request->send();
}

void AppDealsRequestKeeper::requestDidStart(const ns::Ref<fw::URLRequest>& request)
{
    m_loadingRequest = request;
}

void AppDealsRequestKeeper::requestDidEnd(const ns::Ref<fw::URLRequest>& request)
{
    // Only the last started request clears it, so an older request that ends late leaves a newer
    // one in place.
    if (request && request == m_loadingRequest)
        m_loadingRequest = nullptr;
}

void AppDealsRequestKeeper::requestDidFail(const ns::Ref<fw::URLRequest>& request, const std::string& error,
    std::string_view screen)
{
    requestDidEnd(request);
    // find gives npos when there is no query, and substr then keeps the whole path. For example,
    // "/free/follows?udid=abc" is logged as "/free/follows".
    const std::string address = request ? request->urlPath().substr(0, request->urlPath().find('?')) : std::string();
    ns::log(ns::format("%@: the request %@ failed: %@", std::string(screen), address, error));
}
