#include "appdeals/AlbumImageListRequestView.h"

#include "foundation/NotificationCenter.h"
#include "foundation/ObserveNotification.h"
#include "foundation/Thread.h"
#include "foundation/Value.h"
#include "services/RequestManager.h"
#include "services/Topic.h"
#include "services/TopicRequest.h"

#include <vector>

namespace {

// The request a queue notice is about: its object.
ns::Ref<Request> noticeRequest(const ns::Notification& notification)
{
    return notification.object().isObject() ? notification.object().asObject<Request>() : nullptr;
}

} // namespace

AlbumImageListRequestView::~AlbumImageListRequestView()
{
    ns::NotificationCenter::defaultCenter().removeObserver(this);
}

void AlbumImageListRequestView::RequestImageList()
{
    if (m_currentRequest) {
        stopObserving(m_currentRequest);
        m_currentRequest.reset();
    }
    if (!urladdress)
        return;
    auto request = std::static_pointer_cast<Request>(ns::alloc<TopicRequest>()->init());
    request->setGetRequest(*urladdress);
    m_currentRequest = request;
    const auto me = self<AlbumImageListRequestView>();
    ns::observeNotification(me, kNotificationRequestComplete,
        [](AlbumImageListRequestView& view, const ns::Notification& notification) { view.requestFinish(noticeRequest(notification)); },
        ns::Value(request));
    ns::observeNotification(me, kNotificationRequestError,
        [](AlbumImageListRequestView& view, const ns::Notification& notification) { view.requestError(noticeRequest(notification)); },
        ns::Value(request));
    RequestManager::getInstance().addHttpRequst(request);
}

void AlbumImageListRequestView::stopObserving(const ns::Ref<Request>& request)
{
    auto& center = ns::NotificationCenter::defaultCenter();
    center.removeObserver(this, kNotificationRequestComplete, ns::Value(request));
    center.removeObserver(this, kNotificationRequestError, ns::Value(request));
}

void AlbumImageListRequestView::requestFinish(const ns::Ref<Request>& request)
{
    if (!request)
        return;
    stopObserving(request);
    ns::Weak<AlbumImageListRequestView> weak = self<AlbumImageListRequestView>();
    ns::performOnMainThread([weak, request] {
        if (auto view = weak.lock())
            view->onRequestFinish(request);
    }, ns::Wait::No);
}

void AlbumImageListRequestView::requestError(const ns::Ref<Request>& request)
{
    if (!request)
        return;
    stopObserving(request);
    ns::Weak<AlbumImageListRequestView> weak = self<AlbumImageListRequestView>();
    ns::performOnMainThread([weak, request] {
        if (auto view = weak.lock())
            view->onRequestError(request);
    }, ns::Wait::No);
}

void AlbumImageListRequestView::onRequestFinish(const ns::Ref<Request>& request)
{
    if (!request || request != m_currentRequest)
        return;
    FinishRequestData(request->dataSource(), kRequestSucceeded);
    m_currentRequest.reset();
}

void AlbumImageListRequestView::onRequestError(const ns::Ref<Request>& request)
{
    // The failed request stays current until the next RequestImageList.
    if (request && request == m_currentRequest)
        FinishRequestData(ns::Value(), 0);
}

void AlbumImageListRequestView::FinishRequestData(const ns::Value& data, std::int32_t flag)
{
    if (flag != kRequestSucceeded || !data.isArray())
        return;
    std::vector<ns::Ref<Topic>> topics;
    for (const auto& element : data.asArray())
        if (auto topic = element.isObject() ? element.asObject<Topic>() : nullptr)
            topics.push_back(topic);
    RefreshByArray(topics);
}
