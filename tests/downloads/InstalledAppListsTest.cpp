// The installation manager's list store: readers get copies, so a list walked on one thread is never the list
// another thread is changing, and a copy keeps what it held when it was taken.

#include "downloads/InstalledAppLists.h"
#include "models/AppUpdateInfo.h"

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <string>
#include <thread>

namespace install_tests {
namespace {

ns::Ref<AppUpdateInfo> listedApp(std::uint64_t appId, const std::string& identifier, const std::string& version)
{
    auto item = ns::alloc<AppUpdateInfo>()->init();
    item->appId = appId;
    item->identifier = identifier;
    item->version = version;
    item->cmpVersion = version;
    item->totalSize = appId;
    return item;
}

} // namespace

TEST(InstalledAppListsTest, ACopyKeepsWhatItHeldWhenTheListsChange)
{
    auto lists = ns::alloc<InstalledAppLists>();
    auto notes = listedApp(1, "com.example.notes", "1.0");
    auto update = listedApp(1, "com.example.notes", "2.0");
    lists->reset({ { notes->identifier, notes } });
    lists->addUpdate(update);

    const InstalledAppLists::AppList updates = lists->toUpdateApps();
    const InstalledAppLists::AppDictionary installed = lists->installApps();
    const InstalledAppLists::AppList installedList = lists->installedArray();
    lists->removeAllUpdates();
    lists->recordInstallation(listedApp(2, "com.example.reader", "1.0"));

    EXPECT_EQ(updates, InstalledAppLists::AppList { update });
    EXPECT_EQ(installed, (InstalledAppLists::AppDictionary { { notes->identifier, notes } }));
    EXPECT_TRUE(installedList.empty());
    EXPECT_EQ(lists->updateCount(), 0u);
    EXPECT_EQ(lists->installApps().size(), 2u);
    EXPECT_EQ(lists->installedArray().size(), 1u);
}

TEST(InstalledAppListsTest, ReadersWalkWholeCopiesWhileAnotherThreadChangesTheLists)
{
    // Seven applications installed again and again: every copy of the installed list holds each at most once.
    // A reader that walked the live list while it grows would read freed memory (the address sanitizer stops
    // it) or see an entry twice.
    constexpr int kRounds = 3000;
    constexpr int kApplications = 7;
    auto lists = ns::alloc<InstalledAppLists>();
    std::atomic<bool> writing = true;
    std::thread writer([&] {
        for (int round = 0; round < kRounds; ++round) {
            auto item = listedApp(static_cast<std::uint64_t>(round), "com.example.app" + std::to_string(round % kApplications), "1.0");
            lists->recordInstallation(item);
            lists->addUpdate(item);
            if (round % 3 == 0)
                lists->removeUpdate(item);
            if (round % 100 == 0)
                lists->removeAllUpdates();
        }
        writing = false;
    });

    bool allWhole = true;
    while (writing) {
        std::set<std::string> seen;
        for (const auto& entry : lists->installedArray())
            allWhole = seen.insert(entry->identifier).second && allWhole;
        for (const auto& entry : lists->toUpdateApps())
            allWhole = entry != nullptr && allWhole;
        allWhole = lists->installApps().size() <= kApplications && allWhole;
    }
    writer.join();

    EXPECT_TRUE(allWhole);
    EXPECT_EQ(lists->installApps().size(), static_cast<std::size_t>(kApplications));
    EXPECT_EQ(lists->installedArray().size(), static_cast<std::size_t>(kApplications));
}

} // namespace install_tests
