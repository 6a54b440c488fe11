#pragma once
// What a RequestWorker reports to: the end of its request, finished or failed, exactly once. The worker
// holds its owner weakly (the owner keeps its workers), so an owner that is gone hears nothing and is
// never kept alive by a worker. Called on the thread the worker runs on (the owner's).

#include <memory>

class RequestWorker;

class RequestWorkerOwner {
public:
    virtual ~RequestWorkerOwner() = default;

    virtual void onRequestFinish(const std::shared_ptr<RequestWorker>& worker) = 0;
    virtual void onRequestError(const std::shared_ptr<RequestWorker>& worker) = 0;
};
