#include "appdeals/BaseListView.h"

#include "foundation/Clock.h"
#include "foundation/Log.h"
#include "foundation/Notification.h"
#include "foundation/NotificationCenter.h"
#include "foundation/ObserveNotification.h"
#include "foundation/RunLoop.h"
#include "services/Request.h"
#include "services/RequestManager.h"

#include <utility>

ns::Ref<ui::View> BaseListView::initWithFrame(const ui::Rect& frame)
{
    if (!UIViewTheme::initWithFrame(frame))
        return nullptr;
    isRefresh = true;
    return self<BaseListView>();
}

void BaseListView::beginAppsRequest()
{
    if (m_currentRequest) {
        stopObserving(ns::Value { ns::Ref<ns::Object>(m_currentRequest) });
        m_currentRequest = nullptr;
    }
    SetRequestAddress();
    const ns::Ref<Request> request = m_currentRequest;
    if (!request)
        return;
    if (isRefresh)
        requestTime = ns::Clock::now();
    // Observe before handing over: the queue may report at once.
    const ns::Value object { ns::Ref<ns::Object>(request) };
    const auto me = self<BaseListView>();
    ns::observeNotification(me, kNotificationRequestComplete, &BaseListView::requestFinish, object);
    ns::observeNotification(me, kNotificationRequestError, &BaseListView::requestError, object);
    RequestManager::getInstance().addHttpRequst(request);
}

void BaseListView::SetRequestAddress()
{
    ns::log("需要重载");
}

void BaseListView::FinishRequestData(const ns::Value&, std::int32_t)
{
    ns::log("需要重载处理数据");
}

void BaseListView::stopObserving(const ns::Value& request)
{
    auto& center = ns::NotificationCenter::defaultCenter();
    center.removeObserver(this, kNotificationRequestComplete, request);
    center.removeObserver(this, kNotificationRequestError, request);
}

void BaseListView::requestFinish(const ns::Notification& notice)
{
    stopObserving(notice.object());
    ns::RunLoop::main()->post([weak = ns::Weak<BaseListView>(self<BaseListView>()), request = notice.object().asObject<Request>()] {
        if (const auto me = weak.lock())
            me->onRequestFinish(request);
    });
}

void BaseListView::requestError(const ns::Notification& notice)
{
    stopObserving(notice.object());
    ns::RunLoop::main()->post([weak = ns::Weak<BaseListView>(self<BaseListView>()), request = notice.object().asObject<Request>()] {
        if (const auto me = weak.lock())
            me->onRequestError(request);
    });
}

void BaseListView::onRequestFinish(const ns::Ref<Request>& request)
{
    // A request that a later one replaced says nothing.
    if (!m_currentRequest || request != m_currentRequest)
        return;
    FinishRequestData(m_currentRequest->dataSource(), 1);
    isRefresh = false;
    m_currentRequest = nullptr;
}

void BaseListView::onRequestError(const ns::Ref<Request>& request)
{
    if (!m_currentRequest || request != m_currentRequest)
        return;
    FinishRequestData(ns::Value(), 0);
}
