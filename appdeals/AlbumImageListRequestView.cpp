/*
 * Fetches the topic feed and passes the parsed topics to the banner's RefreshByArray.
 * m_currentRequest is the only state. It is set when a request is sent and compared in both ends,
 * so a stale reply is dropped. It is cleared on success or when the next request starts.
 */
#include "appdeals/AlbumImageListRequestView.h"

#include "foundation/NotificationCenter.h"
#include "foundation/ThreadCheck.h"
#include "foundation/Value.h"
#include "services/RequestEnds.h"
#include "services/Topic.h"
#include "services/TopicRequest.h"

#include <vector>

AlbumImageListRequestView::~AlbumImageListRequestView()
{
    // Removes this view as an observer before it is destroyed.
    ns::NotificationCenter::defaultCenter().removeObserver(this);
}

void AlbumImageListRequestView::RequestImageList()
{
    if (m_currentRequest) {
        // The old request's ends are unhooked first, so a late reply to it cannot reach this view.
        forgetRequestEnds(this, m_currentRequest);
        m_currentRequest.reset();
    }
    // With no address set, the previous request is still dropped and nothing new is sent.
    if (!urladdress)
        return;
    auto request = std::static_pointer_cast<Request>(ns::alloc<TopicRequest>()->init());
    request->setGetRequest(*urladdress);
    m_currentRequest = request;
    sendWatchingEnds(self<AlbumImageListRequestView>(), request, &AlbumImageListRequestView::onRequestFinish,
        &AlbumImageListRequestView::onRequestError);
}

void AlbumImageListRequestView::onRequestFinish(const ns::Ref<Request>& request)
{
    ns::checkMainThread();
    if (!request || request != m_currentRequest)
        return;
    FinishRequestData(request->dataSource(), kRequestSucceeded);
    m_currentRequest.reset();
}

void AlbumImageListRequestView::onRequestError(const ns::Ref<Request>& request)
{
    ns::checkMainThread();
    // The failed request stays current until the next RequestImageList.
    if (request && request == m_currentRequest)
        FinishRequestData(ns::Value(), 0);
}

void AlbumImageListRequestView::FinishRequestData(const ns::Value& data, std::int32_t flag)
{
    if (flag != kRequestSucceeded || !data.isArray())
        return;
    std::vector<ns::Ref<Topic>> topics;
    // Elements that are not objects, or that give no Topic, are skipped. If none are left,
    // RefreshByArray still runs with an empty list and changes no page.
    for (const auto& element : data.asArray())
        if (auto topic = element.isObject() ? element.asObject<Topic>() : nullptr)
            topics.push_back(topic);
    RefreshByArray(topics);
}
