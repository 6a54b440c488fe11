#include "core/ContentServiceRequest.h"

#include "core/CacheManager.h"
#include "http/DownloadCache.h"

#include <typeinfo>

std::shared_ptr<ContentServiceRequest> ContentServiceRequest::initWithURL(const std::string& url)
{
    if (!http::Request::initWithURL(url))
        return nullptr;
    return self<ContentServiceRequest>();
}

void ContentServiceRequest::setOriginalDelegate(const ns::Ref<ns::Object>& delegate)
{
    m_originalDelegate = delegate;
    if (delegate)
        m_originalClass = delegate->dynamicType();
    else
        m_originalClass.reset();
}

bool ContentServiceRequest::isOriginalDelegateUnchanged() const
{
    const ns::Ref<ns::Object> delegate = m_originalDelegate.lock();
    return delegate && m_originalClass && delegate->dynamicType() == *m_originalClass;
}

void ContentServiceRequest::startContentRequest()
{
    auto me = self<ContentServiceRequest>();
    if (!me)
        return;
    m_selfHold = me;
    // The callbacks below are members of this class, so the request must be its own delegate for them
    // to run (and for the hold to be given up).
    setDelegate(me);
    setDidFinishSelector(&ContentServiceRequest::requestDone);
    setDidFailSelector(&ContentServiceRequest::requestWentWrong);
    setQueuePriority(http::kQueuePriorityHigh);
    CacheManager::shareInstance().addServiceRequest(me);
}

void ContentServiceRequest::requestDone(const std::shared_ptr<http::Request>&)
{
    releaseHold();
}

void ContentServiceRequest::requestWentWrong(const std::shared_ptr<http::Request>&)
{
    releaseHold();
}

void ContentServiceRequest::releaseHold()
{
    // The hold may be the last reference: let it go only as the very last step.
    std::shared_ptr<ContentServiceRequest> hold = std::move(m_selfHold);
    hold.reset();
}

