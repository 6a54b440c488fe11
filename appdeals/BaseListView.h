#pragma once
// The request hand-off of the app lists: a subclass makes the request of the next load in the
// SetRequestAddress hook and reads its result in the FinishRequestData hook; the base observes the
// request's two notices, hands the request to the plain request queue and brings the result to the main
// thread. A result of a request that a later one replaced is dropped. The base hooks only log.
//
// Threads: main thread, except the two notice handlers, which run on the queue's thread and only stop
// observing the request and hand its result to the main thread.

#include "core/UIThemeViews.h"
#include "foundation/Value.h"

#include <cstdint>
#include <optional>
#include <utility>

class Request;

class BaseListView : public UIViewTheme {
public:
    ns::Ref<ui::View> initWithFrame(const ui::Rect& frame) override;

    // Drops the earlier request, asks the hook for the next one and hands it over (nothing when the hook
    // makes none). A refresh stamps requestTime.
    void beginAppsRequest();
    // The hook that sets currentRequest up.
    virtual void SetRequestAddress();
    // The hook that reads a result: the records (null on failure) and 1 for a result, 0 for a failure.
    virtual void FinishRequestData(const ns::Value& records, std::int32_t loaded);

    const ns::Ref<Request>& currentRequest() const { return m_currentRequest; }

    std::int32_t CurrentPageNum = 0;
    bool isRefresh = true;
    // Clock time of the start of the last refresh request; unset before the first.
    std::optional<double> requestTime;

protected:
    void setCurrentRequest(ns::Ref<Request> request) { m_currentRequest = std::move(request); }

private:
    void onRequestFinish(const ns::Ref<Request>& request);
    void onRequestError(const ns::Ref<Request>& request);

    ns::Ref<Request> m_currentRequest;
};
