/*
 * Tests the notification centre, which calls handlers registered per observer, name and optional
 * object filter. A post runs the matching handlers synchronously on the posting thread, in
 * registration order, and an empty name registers for every name. Observers and filter objects are
 * held weakly, and a dead observer's registration is dropped. Handlers may remove, register and
 * post again while a post is under way. Token registrations live as long as their Observation
 * handle, and each test gets a fresh default centre.
 */
#include "foundation/NotificationCenter.h"
#include "support/FreshSharedInstances.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <latch>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

// A bare object to serve as an observer or as a notification's object.
class Listener : public ns::Object {
};

// Removes itself from the default centre as it dies, as screens and cells do.
class SelfRemovingListener : public ns::Object {
public:
    // Runs removeObserver from whatever drops the last reference, which may be the centre itself
    // discarding a handler that owned the listener.
    ~SelfRemovingListener() override { ns::NotificationCenter::defaultCenter().removeObserver(this); }
};

class NotificationCenterTest : public ::testing::Test {
protected:
    testing_support::FreshSharedInstances m_fresh; // first: the centre below is a fresh one
    ns::NotificationCenter& center = ns::NotificationCenter::defaultCenter();
    // Tags in delivery order; tests clear it between posts.
    std::vector<std::string> calls;

    // Registers observer under name (and filter), recording "tag" on each delivery.
    void record(const ns::Ref<ns::Object>& observer, std::string tag, std::string name, ns::Value filter = {})
    {
        // The handler captures this and a copy of tag, so it only touches calls, which lives as
        // long as the fixture.
        center.addObserver(
            observer, [this, tag](const ns::Notification&) { calls.push_back(tag); }, std::move(name),
            std::move(filter));
    }
};

TEST_F(NotificationCenterTest, DeliversOnPostingThreadInRegistrationOrderEachDuplicateIncluded)
{
    auto first = ns::alloc<Listener>();
    auto second = ns::alloc<Listener>();
    auto item = ns::alloc<Listener>();
    std::vector<std::thread::id> threads;
    std::vector<std::string> order;
    ns::Value seenObject, seenInfo;
    // Makes one handler per tag. All of them share the same vectors and keep the last
    // notification's object and userInfo.
    auto handler = [&](const char* tag) {
        return [&, tag](const ns::Notification& n) {
            threads.push_back(std::this_thread::get_id());
            order.push_back(tag);
            seenObject = n.object();
            seenInfo = n.userInfo();
        };
    };
    center.addObserver(first, handler("first"), "App_Installed_Error");
    center.addObserver(second, handler("second"), "App_Installed_Error");
    // A second registration of the same observer and name is kept apart, not merged, so it is
    // called as well.
    center.addObserver(first, handler("first-again"), "App_Installed_Error");
    center.addObserver(second, handler("other-name"), "Decide_Lock_Screen");

    std::thread::id poster;
    // Posted from another thread to show that handlers run on the poster's thread.
    std::thread thread([&] {
        poster = std::this_thread::get_id();
        center.postNotificationName("App_Installed_Error", item, ns::Dictionary { { "Error", "5003-SHA1 Check error" } });
    });
    thread.join();

    EXPECT_EQ(order, (std::vector<std::string> { "first", "second", "first-again" }));
    // All three calls ran on that one thread, and other-name was never called.
    EXPECT_EQ(threads, std::vector<std::thread::id>(3, poster));
    EXPECT_EQ(seenObject.asObject(), item);
    EXPECT_EQ(seenInfo["Error"].asText(), "5003-SHA1 Check error");
}

TEST_F(NotificationCenterTest, ObjectFiltersMatchByIdentityOrEquality)
{
    auto item = ns::alloc<Listener>();
    auto otherItem = ns::alloc<Listener>();
    auto observer = ns::alloc<Listener>();
    // With no filter a registration hears every object; with the empty name it hears every name,
    // with or without an object.
    record(observer, "any", "Notice");
    record(observer, "item", "Notice", item);
    record(observer, "text", "Notice", "1##推荐##game##1##2");
    record(observer, "number", "Notice", 1);
    record(observer, "every-name", "");

    struct Case {
        const char* what;
        ns::Value object;
        std::vector<std::string> expected;
    };
    // Objects match by identity, texts and numbers by value, so 1 registered as an integer matches
    // a posted 1.0. A post with no object reaches only unfiltered registrations.
    const Case cases[] = {
        { "the item itself", item, { "any", "item", "every-name" } },
        { "another object", otherItem, { "any", "every-name" } },
        { "an equal text", "1##推荐##game##1##2", { "any", "text", "every-name" } },
        { "another text", "1##推荐##game##1##3", { "any", "every-name" } },
        { "an equal number", 1.0, { "any", "number", "every-name" } },
        { "no object", ns::Value(), { "any", "every-name" } },
    };
    for (const auto& c : cases) {
        calls.clear();
        center.postNotificationName("Notice", c.object);
        EXPECT_EQ(calls, c.expected) << c.what;
    }
    calls.clear();
    // A name nobody registered reaches only the every-name registration.
    center.postNotificationName("Another_Notice", item);
    EXPECT_EQ(calls, std::vector<std::string> { "every-name" });
}

TEST_F(NotificationCenterTest, DeadFilterObjectMatchesNothing)
{
    auto observer = ns::alloc<Listener>();
    // Made apart from their reference counts, so that a new object may take a dead one's address.
    ns::Ref<Listener> item(new Listener);
    record(observer, "item", "App_Download_Update", item);
    // The filter is held weakly. With item gone its registration matches no object, not even one
    // allocated at the freed address, and no post without an object either.
    item.reset();
    std::vector<ns::Ref<Listener>> others;
    for (int i = 0; i < 8; ++i) {
        others.push_back(ns::Ref<Listener>(new Listener));
        center.postNotificationName("App_Download_Update", others.back());
    }
    center.postNotificationName("App_Download_Update");
    EXPECT_TRUE(calls.empty());
}

TEST_F(NotificationCenterTest, DestroyedObserverIsSkippedAndItsRegistrationDropped)
{
    auto observer = ns::alloc<Listener>();
    auto captured = std::make_shared<int>(0);
    center.addObserver(
        observer, [captured](const ns::Notification&) { ++*captured; }, "NetworkState_Notify");
    // The observer's only strong reference goes here; the centre holds it weakly.
    observer.reset();
    center.postNotificationName("NetworkState_Notify");
    EXPECT_EQ(*captured, 0);
    // By the end of the post the registration is gone, and with it the handler's copy of captured.
    EXPECT_EQ(captured.use_count(), 1) << "the dead registration still holds its handler";
}

TEST_F(NotificationCenterTest, ObserverIsKeptAliveWhileItsHandlerRuns)
{
    auto observer = ns::alloc<Listener>();
    ns::Weak<Listener> weak = observer;
    bool aliveInside = false;
    center.addObserver(
        observer,
        [&](const ns::Notification&) {
            // Drops the test's reference inside the handler. The reference the centre holds for
            // the call keeps the object alive until the handler returns.
            observer.reset();
            aliveInside = !weak.expired();
        },
        "Notice");
    center.postNotificationName("Notice");
    EXPECT_TRUE(aliveInside);
    // Once the post returns the centre lets go, and the observer dies.
    EXPECT_TRUE(weak.expired());
}

TEST_F(NotificationCenterTest, RemovalByObserverNameAndObject)
{
    auto item = ns::alloc<Listener>();
    struct Case {
        const char* what;
        std::function<void(ns::NotificationCenter&, const ns::Object*)> remove;
        std::vector<std::string> remaining;
    };
    // An empty name removes across all names, and a given object removes only registrations
    // filtered on that object. An unknown name removes nothing, and the other observer is never
    // touched.
    const Case cases[] = {
        { "everything of the observer", [](auto& c, auto* o) { c.removeObserver(o); }, { "other" } },
        { "one name", [](auto& c, auto* o) { c.removeObserver(o, "A"); }, { "B-any", "B-item", "every", "other" } },
        { "one name and object", [&](auto& c, auto* o) { c.removeObserver(o, "B", item); },
            { "A-any", "B-any", "every", "other" } },
        { "one object, every name", [&](auto& c, auto* o) { c.removeObserver(o, "", item); },
            { "A-any", "B-any", "every", "other" } },
        { "an unknown name", [](auto& c, auto* o) { c.removeObserver(o, "C"); },
            { "A-any", "B-any", "B-item", "every", "other" } },
    };
    // Each case's listeners die with the case, and their registrations with them.
    for (const auto& c : cases) {
        auto observer = ns::alloc<Listener>();
        auto other = ns::alloc<Listener>();
        record(observer, "A-any", "A");
        record(observer, "B-any", "B");
        record(observer, "B-item", "B", item);
        record(observer, "every", "");
        record(other, "other", "B", item);
        // Removal takes the raw pointer; no reference is taken.
        c.remove(center, observer.get());
        calls.clear();
        center.postNotificationName("A", item);
        center.postNotificationName("B", item);
        // Sorted and deduplicated, because "every" hears both posts and only which registrations
        // remain matters.
        std::vector<std::string> remaining = calls;
        std::sort(remaining.begin(), remaining.end());
        remaining.erase(std::unique(remaining.begin(), remaining.end()), remaining.end());
        EXPECT_EQ(remaining, c.remaining) << c.what;
    }
}

TEST_F(NotificationCenterTest, HandlersMayRemoveThemselvesOthersAndAddDuringDelivery)
{
    auto first = ns::alloc<Listener>();
    auto second = ns::alloc<Listener>();
    auto third = ns::alloc<Listener>();
    auto late = ns::alloc<Listener>();
    center.addObserver(
        first,
        [&](const ns::Notification&) {
            calls.push_back("first");
            // A removal during delivery takes effect at once for the rest of this post, so second
            // is skipped now.
            center.removeObserver(first.get());
            center.removeObserver(second.get());
            // A registration added during delivery is not called by the post under way; late first
            // hears the next post.
            record(late, "late", "Downloading_Info_Update");
        },
        "Downloading_Info_Update");
    record(second, "second", "Downloading_Info_Update");
    record(third, "third", "Downloading_Info_Update");

    center.postNotificationName("Downloading_Info_Update");
    EXPECT_EQ(calls, (std::vector<std::string> { "first", "third" }));
    calls.clear();
    center.postNotificationName("Downloading_Info_Update");
    // first removed itself and second was removed, so only third and the late one are left.
    EXPECT_EQ(calls, (std::vector<std::string> { "third", "late" }));
}

TEST_F(NotificationCenterTest, HandlersMayPostAgainAndDropObjectsThatRemoveThemselves)
{
    auto observer = ns::alloc<Listener>();
    // The registration's handler owns a listener that removes its own registrations when it dies:
    // dropping the registration must not hold the centre's lock while that happens.
    auto owned = ns::alloc<SelfRemovingListener>();
    // observer's handler below holds the only other reference to owned.
    record(owned, "owned", "Wait_Download_Count_Update");
    center.addObserver(
        observer,
        [this, owned](const ns::Notification&) {
            calls.push_back("outer");
            // A nested post from within a handler delivers at once, before the outer handler
            // returns.
            center.postNotificationName("Wait_Download_Count_Update");
        },
        "Downloading_Info_Update");
    // From here owned lives only inside the captured lambda.
    owned.reset();

    center.postNotificationName("Downloading_Info_Update");
    EXPECT_EQ(calls, (std::vector<std::string> { "outer", "owned" }));
    // Dropping this registration destroys its handler and with it owned, whose destructor calls
    // removeObserver on the same centre. That call has to complete without deadlocking.
    center.removeObserver(observer.get());
    calls.clear();
    center.postNotificationName("Wait_Download_Count_Update");
    EXPECT_TRUE(calls.empty()) << "the owned listener died and removed itself";
}

TEST_F(NotificationCenterTest, TokenRegistrationLastsAsLongAsItsHandle)
{
    int count = 0;
    ns::NotificationCenter::Observation kept;
    {
        // The registration's lifetime is tied to the returned handle rather than to an observer
        // object.
        auto token = center.addObserverForName("NetworkState_Update", {}, [&](const ns::Notification&) { ++count; });
        center.postNotificationName("NetworkState_Update");
        // Moving the handle keeps the registration; only the moved-from token goes out of scope.
        kept = std::move(token);
    }
    center.postNotificationName("NetworkState_Update");
    EXPECT_EQ(count, 2);
    // Resetting ends the registration and empties the handle, so the third post is not counted.
    kept.reset();
    EXPECT_FALSE(kept);
    center.postNotificationName("NetworkState_Update");
    EXPECT_EQ(count, 2);
}

TEST_F(NotificationCenterTest, SeparateCentreOutlivedByItsHandle)
{
    ns::NotificationCenter::Observation token;
    {
        ns::NotificationCenter local;
        token = local.addObserverForName("Notice", {}, [](const ns::Notification&) {});
    }
    // The handle outlives its centre; resetting it afterwards still completes and leaves it empty.
    token.reset();
    EXPECT_FALSE(token);
}

TEST_F(NotificationCenterTest, ConcurrentPostsLoseNothing)
{
    constexpr int kThreads = 4;
    constexpr int kPostsPerThread = 2500;
    // churned counts deliveries to the short-lived observer and is not checked, because how many
    // posts it catches depends on timing.
    std::atomic<int> byName { 0 }, byAnyName { 0 }, churned { 0 };
    auto counter = ns::alloc<Listener>();
    center.addObserver(
        counter, [&](const ns::Notification&) { ++byName; }, "App_Download_Update");
    center.addObserver(
        counter, [&](const ns::Notification&) { ++byAnyName; }, "");

    // The four posters and the churn thread all wait here, so the adding and removing overlaps the
    // posts.
    std::latch ready(kThreads + 1);
    std::atomic<bool> posting { true };
    std::vector<std::thread> posters;
    for (int t = 0; t < kThreads; ++t) {
        posters.emplace_back([&, t] {
            ready.arrive_and_wait();
            for (int i = 0; i < kPostsPerThread; ++i)
                center.postNotificationName("App_Download_Update", t * kPostsPerThread + i);
        });
    }
    // Meanwhile another thread keeps adding and removing an unrelated observer.
    std::thread churn([&] {
        ready.arrive_and_wait();
        while (posting) {
            auto passer = ns::alloc<Listener>();
            center.addObserver(
                passer, [&](const ns::Notification&) { ++churned; }, "App_Download_Update");
            center.removeObserver(passer.get());
        }
    });
    for (auto& poster : posters)
        poster.join();
    // The churn loop stops only after every post has returned.
    posting = false;
    churn.join();

    // Each of the 10000 posts reached both the named and the every-name handler, despite the churn
    // on the same name.
    EXPECT_EQ(byName, kThreads * kPostsPerThread);
    EXPECT_EQ(byAnyName, kThreads * kPostsPerThread);
}

} // namespace
