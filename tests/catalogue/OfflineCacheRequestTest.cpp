// The seam through which the detail page hands a download record to the download engine: nothing is handed
// on without a handler, a registered handler gets the very record, and a reset of the shared instances
// forgets the handler (so that no test inherits another's).

#include "catalogue/CachedVideoRecord.h"
#include "catalogue/OfflineCacheRequest.h"
#include "foundation/Log.h"
#include "foundation/SharedInstance.h"
#include "models/AppUpdateInfo.h"
#include "support/FreshSharedInstances.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class OfflineCacheRequestTest : public ::testing::Test {
protected:
    static ns::Ref<AppUpdateInfo> record()
    {
        return CachedVideoRecord::makeItem((std::uint64_t { 7 } << 32) | 2, "海上", 10, "http://127.0.0.1:9/videos/7-hd.mp4");
    }

    void recordRequests()
    {
        OfflineCacheRequest::registerHandler([this](const ns::Ref<AppUpdateInfo>& item) { handed.push_back(item); });
    }

    testing_support::FreshSharedInstances m_fresh;
    std::vector<ns::Ref<AppUpdateInfo>> handed;
};

TEST_F(OfflineCacheRequestTest, WithoutAHandlerNothingIsHandedOnAndTheAnswerIsNo)
{
    ns::LogCapture log;
    EXPECT_FALSE(OfflineCacheRequest::request(record()));
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.contains("海上")) << log.lines().front();

    // A handler registered before a reset is gone after it.
    recordRequests();
    ns::resetSharedInstancesForTesting();
    EXPECT_FALSE(OfflineCacheRequest::request(record()));
    EXPECT_TRUE(handed.empty());
}

TEST_F(OfflineCacheRequestTest, TheHandlerGetsTheVeryRecord)
{
    recordRequests();
    const auto item = record();
    ns::LogCapture log;
    EXPECT_TRUE(OfflineCacheRequest::request(item));
    ASSERT_EQ(handed.size(), 1u);
    EXPECT_EQ(handed.front(), item);
    EXPECT_TRUE(log.lines().empty());

    // A null record is never handed on; an empty handler unregisters.
    EXPECT_FALSE(OfflineCacheRequest::request(nullptr));
    OfflineCacheRequest::registerHandler({});
    EXPECT_FALSE(OfflineCacheRequest::request(item));
    EXPECT_EQ(handed.size(), 1u);
}

// The handler runs outside the seam's lock: it may replace itself (a handler that hands the record on to
// another, say) without a deadlock.
TEST_F(OfflineCacheRequestTest, AHandlerMayRegisterAnotherWhileItRuns)
{
    OfflineCacheRequest::registerHandler([this](const ns::Ref<AppUpdateInfo>&) { recordRequests(); });
    EXPECT_TRUE(OfflineCacheRequest::request(record()));
    EXPECT_TRUE(handed.empty());
    EXPECT_TRUE(OfflineCacheRequest::request(record()));
    EXPECT_EQ(handed.size(), 1u);
}

} // namespace
