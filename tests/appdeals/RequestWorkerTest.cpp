// The worker's hold on its manager: it reports through a weak handle, so a manager released while its worker
// runs is gone at once (no cycle between the manager's worker list and the worker keeps it), and the
// worker's end then calls nothing. The main loop stands in for the manager's thread.

#include "services/Request.h"
#include "services/RequestManager.h"
#include "services/RequestWorker.h"

#include "foundation/NotificationCenter.h"
#include "foundation/RunLoop.h"
#include "support/HTTPTestServer.h"
#include "support/MainLoopFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using testing_support::HTTPTestServer;

// A request that notes its finish hook, which runs just before the worker reports.
class FinishNotingRequest : public Request {
public:
    bool finished = false;
    void requestFinish() override { finished = true; }
};

class RequestWorkerTest : public testing_support::MainLoopFixture {
protected:
    RequestWorkerTest()
    {
        m_server.get("/apps", [](const HTTPTestServer::Request&) { return HTTPTestServer::reply("[]"); });
        auto count = [this](const ns::Notification&) { ++m_notices; };
        auto& center = ns::NotificationCenter::defaultCenter();
        m_complete = center.addObserverForName(RequestManager::kNotificationRequestComplete, {}, count);
        m_error = center.addObserverForName(RequestManager::kNotificationRequestError, {}, count);
    }

    HTTPTestServer m_server;
    int m_notices = 0;

private:
    ns::NotificationCenter::Observation m_complete;
    ns::NotificationCenter::Observation m_error;
};

TEST_F(RequestWorkerTest, AManagerReleasedWhileItsWorkerRunsIsGoneAndHearsNothing)
{
    struct Case {
        const char* what;
        bool withAddress;
    };
    for (const Case& c : { Case { "a request that finishes", true }, Case { "a request that cannot be sent", false } }) {
        SCOPED_TRACE(c.what);
        auto request = ns::alloc<FinishNotingRequest>();
        request->init();
        if (c.withAddress)
            request->setGetRequest(m_server.url("/apps"));
        auto manager = ns::alloc<RequestManager>();
        ns::Weak<RequestManager> managerLeft = manager;
        auto worker = ns::alloc<RequestWorker>()->initWithRequest(request, manager);
        worker->startWorking();

        manager.reset();
        EXPECT_TRUE(managerLeft.expired()) << "the running worker keeps its manager alive";

        if (c.withAddress) {
            ASSERT_TRUE(spinUntil([&] { return request->finished; }, "the reply to be whole"));
        }
        ns::RunLoop::main()->runPending();
        EXPECT_EQ(m_notices, 0) << "a report reached a manager that was released";
    }
}

} // namespace
