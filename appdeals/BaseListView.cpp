/*
 * Runs one request at a time for a list: beginAppsRequest forgets the last request, lets the
 * subclass make the next and watches both of its ends. An end counts only when it belongs to the
 * current request.
 */
#include "appdeals/BaseListView.h"

#include "foundation/Clock.h"
#include "foundation/Log.h"
#include "foundation/ThreadCheck.h"
#include "services/RequestEnds.h"

ns::Ref<ui::View> BaseListView::initWithFrame(const ui::Rect& frame)
{
    if (!UIViewTheme::initWithFrame(frame))
        return nullptr;
    isRefresh = true;
    return self<BaseListView>();
}

void BaseListView::beginAppsRequest()
{
    ns::checkMainThread();
    if (m_currentRequest) {
        // The old request is forgotten so that its ends can no longer reach this view.
        forgetRequestEnds(this, m_currentRequest);
        m_currentRequest = nullptr;
    }
    SetRequestAddress();
    if (!m_currentRequest)
        return;
    if (isRefresh)
        requestTime = ns::Clock::now();
    sendWatchingEnds(self<BaseListView>(), m_currentRequest, &BaseListView::onRequestFinish, &BaseListView::onRequestError);
}

void BaseListView::SetRequestAddress()
{
    ns::log("需要重载");
}

void BaseListView::FinishRequestData(const ns::Value&, std::int32_t)
{
    ns::log("需要重载处理数据");
}

void BaseListView::onRequestFinish(const ns::Ref<Request>& request)
{
    ns::checkMainThread();
    // A request that a later one replaced says nothing.
    if (!m_currentRequest || request != m_currentRequest)
        return;
    FinishRequestData(m_currentRequest->dataSource(), 1);
    // After a success, later loads are not refreshes until someone sets the flag again; after a
    // failure, the flag and the request stay as they are.
    isRefresh = false;
    m_currentRequest = nullptr;
}

void BaseListView::onRequestError(const ns::Ref<Request>& request)
{
    ns::checkMainThread();
    if (!m_currentRequest || request != m_currentRequest)
        return;
    // A failure hands the hook a null value and 0.
    FinishRequestData(ns::Value(), 0);
}
