// A soak of the shared request queue against the local services: many requests, one in ten of them to a
// reply that trickles, is cut short in its body or closes inside its header block. Every request must end by its own time limit, with its finish
// callback when the reply was whole and its fail callback otherwise, and the faulty ones must not hold
// back the healthy ones.

#include "core/CacheManager.h"
#include "core/ContentServiceRequest.h"

#include "foundation/SharedInstance.h"
#include "http/Queue.h"
#include "localservices/FaultService.h"
#include "localservices/HeaderCutServer.h"
#include "localservices/LocalServices.h"
#include "support/MainLoopFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using localservices::FaultService;

constexpr int kSoakRequests = 200;
constexpr int kFaultEvery = 10;
constexpr double kSoakTimeOutSeconds = 1;
// Real seconds the whole soak may take: far more than the requests' own limits allow, so that only a
// request that never ends trips it.
constexpr double kSoakSpinLimitSeconds = 90;

enum class SoakReply { Healthy, Trickle, Truncate, CloseInHeaders };

SoakReply soakReply(int index)
{
    if (index % kFaultEvery != kFaultEvery - 1)
        return SoakReply::Healthy;
    const SoakReply faults[] = { SoakReply::Trickle, SoakReply::Truncate, SoakReply::CloseInHeaders };
    return faults[(index / kFaultEvery) % std::size(faults)];
}

struct SoakOutcome {
    int finished = 0;
    int failed = 0;
    std::string body;
};

// A plain GET on the shared queue with a short time-out that records how it ended.
class SoakRequest : public ContentServiceRequest {
public:
    std::shared_ptr<SoakRequest> initWithURL(const std::string& url, SoakOutcome& outcome)
    {
        if (!ContentServiceRequest::initWithURL(url))
            return nullptr;
        m_outcome = &outcome;
        return self<SoakRequest>();
    }

    void startContentRequest() override
    {
        setRequestMethod("GET");
        setTimeOutSeconds(kSoakTimeOutSeconds);
        ContentServiceRequest::startContentRequest();
    }

    void requestDone(const std::shared_ptr<http::Request>& request) override
    {
        ++m_outcome->finished;
        const ns::Data& data = responseData();
        m_outcome->body.assign(data.begin(), data.end());
        ContentServiceRequest::requestDone(request);
    }

    void requestWentWrong(const std::shared_ptr<http::Request>& request) override
    {
        ++m_outcome->failed;
        ContentServiceRequest::requestWentWrong(request);
    }

private:
    SoakOutcome* m_outcome = nullptr;
};

class SoakTest : public testing_support::MainLoopFixture {
protected:
    SoakTest()
        : m_services(localservices::LocalServices::Options {})
    {
    }
    ~SoakTest() override
    {
        // Before the services stop: whatever is still on the shared queue ends first.
        ns::resetSharedInstancesForTesting();
    }

    std::string address(int index) const
    {
        const std::string number = std::to_string(index);
        switch (soakReply(index)) {
        case SoakReply::Healthy:
            return m_services.baseAddress() + FaultService::kPrefix + "healthy/" + number;
        case SoakReply::Trickle:
            return m_services.baseAddress() + FaultService::kPrefix + "trickle/" + number;
        case SoakReply::Truncate:
            return m_services.baseAddress() + FaultService::kPrefix + "truncate/" + number;
        case SoakReply::CloseInHeaders:
            return m_headerCut.baseAddress() + "/" + number;
        }
        return {};
    }

    localservices::LocalServices m_services;
    localservices::HeaderCutServer m_headerCut;
    std::vector<SoakOutcome> m_outcomes = std::vector<SoakOutcome>(kSoakRequests);
};

TEST_F(SoakTest, EveryRequestEndsAndEveryHealthyOneSucceedsWhileOneInTenGoesWrong)
{
    ASSERT_TRUE(m_services.start());
    ASSERT_TRUE(m_headerCut.start());
    const auto queue = CacheManager::shareInstance().requestQueue();
    for (int i = 0; i < kSoakRequests; ++i)
        ns::alloc<SoakRequest>()->initWithURL(address(i), m_outcomes[i])->startContentRequest();

    ASSERT_TRUE(spinUntil([&] { return queue->requestsCount() == 0; }, "every soak request to end",
        kSoakSpinLimitSeconds));
    for (int i = 0; i < kSoakRequests; ++i) {
        const SoakOutcome& outcome = m_outcomes[i];
        EXPECT_EQ(outcome.finished + outcome.failed, 1) << "request " << i << " ended exactly once";
        if (soakReply(i) != SoakReply::Healthy) {
            EXPECT_EQ(outcome.failed, 1) << "faulty request " << i << " fails";
        } else {
            EXPECT_EQ(outcome.finished, 1) << "healthy request " << i << " succeeds";
            EXPECT_EQ(outcome.body, FaultService::healthyBody(std::to_string(i))) << "request " << i;
        }
    }
}

} // namespace
