// The list base's hand-off: nothing is handed over when the hook makes no request; a made request's
// result reaches the result hook on the main thread; a replaced request's result is dropped.

#include "support/MainLoopFixture.h"

#include "appdeals/BaseListView.h"
#include "localservices/AppListService.h"
#include "localservices/LocalServices.h"
#include "services/TopListRequest.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using localservices::AppListService;

// A list whose request hook takes the next entry from addresses. It builds a TopListRequest for
// that entry, or makes no request when the entry is empty or the list has run out. The result hook
// records the number of records and the loaded flag.
class PageList : public BaseListView {
public:
    std::vector<std::string> addresses; // one per load; empty: the hook makes no request
    std::vector<std::size_t> results;
    std::vector<std::int32_t> flags;
    std::size_t next = 0;

    void SetRequestAddress() override
    {
        // next advances even when no request is made, so entries stay matched to calls of
        // beginAppsRequest.
        if (next >= addresses.size() || addresses[next].empty()) {
            ++next;
            return;
        }
        auto request = ns::alloc<TopListRequest>();
        request->init();
        request->setGetRequest(addresses[next++]);
        // Only a request handed over here is sent and reported; handing over another one replaces
        // it.
        setCurrentRequest(request);
    }
    void FinishRequestData(const ns::Value& records, std::int32_t loaded) override
    {
        results.push_back(records.count());
        flags.push_back(loaded);
    }
};

class BaseListViewTest : public testing_support::MainLoopFixture {
protected:
    // The local services serve the list pages, and the test fails at setup if they cannot start.
    void SetUp() override
    {
        MainLoopFixture::SetUp();
        ASSERT_TRUE(m_services.start());
        list = ns::alloc<PageList>();
        list->initWithFrame(ui::Rect(0, 0, 320, 400));
    }
    void TearDown() override
    {
        list = nullptr;
        m_services.stop();
        MainLoopFixture::TearDown();
    }
    // An app list page address under the services' base address, with the page number as the last
    // part of the path.
    std::string page(int number) const
    {
        return m_services.baseAddress() + AppListService::kAppsPrefix + "12-0-0-1.html-" + std::to_string(number);
    }

    localservices::LocalServices m_services { localservices::LocalServices::Options {} };
    ns::Ref<PageList> list;
};

// With an empty entry the hook makes no request, so the base keeps no current request and no
// request time, yet the list is still marked as refreshing.
TEST_F(BaseListViewTest, AHookWithoutRequestHandsNothingOver)
{
    list->addresses = { "" };
    list->beginAppsRequest();
    EXPECT_FALSE(list->currentRequest());
    EXPECT_FALSE(list->requestTime);
    EXPECT_TRUE(list->isRefresh);
}

// Two loads in a row: page 0 is replaced before it answers, so only page 2's seven records arrive,
// and afterwards refreshing is off and no request is current. A path the services do not serve
// gives a result with loaded flag 0.
TEST_F(BaseListViewTest, OnlyTheLatestRequestIsReported)
{
    list->addresses = { page(0), page(2) };
    list->beginAppsRequest();
    list->beginAppsRequest();
    ASSERT_TRUE(spinUntil([&] { return !list->results.empty(); }, "the result"));
    EXPECT_EQ(list->results, (std::vector<std::size_t> { 7 })) << "the replaced page 0 says nothing";
    EXPECT_FALSE(list->isRefresh);
    EXPECT_FALSE(list->currentRequest());

    list->addresses.push_back(m_services.baseAddress() + AppListService::kAppsPrefix + "missing");
    list->beginAppsRequest();
    ASSERT_TRUE(spinUntil([&] { return list->flags.size() == 2; }, "the failure"));
    EXPECT_EQ(list->flags.back(), 0);
}

} // namespace
