/*
 * Tests key-value observing. An ns::KeyValueObservable subject tells each registered
 * ns::KeyValueObserver when a keyed value changes, either through setValue or through a
 * willChangeValueForKey/didChangeValueForKey pair around a member update. Observers are added with
 * a key, options and a context text, and removeObserver takes the latest registration first. The
 * tests check that "new" and "old" entries in the change follow the options and that reports
 * arrive on the thread that made the change. They also check that removed or destroyed observers
 * are not called and that observers may remove themselves or others while being told. Finally, an
 * object lacking the observer interface is refused with a log line.
 */
#include "foundation/KeyValueObservable.h"
#include "foundation/KeyValueObserver.h"
#include "foundation/Log.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

// A request handler that publishes its result as an observable property: "resultItunesDic" is stored
// by setValue, "resultUpdateInfoArray" lives in a member and is announced with will/did.
class ResultHandler : public ns::Object, public ns::KeyValueObservable {
public:
    // The will/did calls bracket the assignment, so the old and new values reported come from
    // valueForKey before and after it. The second report's "old" entry of "first" relies on this
    // order.
    void setUpdateInfo(ns::Value list)
    {
        willChangeValueForKey("resultUpdateInfoArray");
        m_updateInfo = std::move(list);
        didChangeValueForKey("resultUpdateInfoArray");
    }

    // Only the member-backed key is answered here. Every other key falls back to the values stored
    // by setValue.
    ns::Value valueForKey(std::string_view key) const override
    {
        if (key == "resultUpdateInfoArray")
            return m_updateInfo;
        return KeyValueObservable::valueForKey(key);
    }

private:
    ns::Value m_updateInfo;
};

// One notification as received, with the thread it ran on, so a test can check where delivery
// happened.
struct Report {
    std::string keyPath;
    ns::Ref<ns::Object> object;
    ns::Value change;
    std::string context;
    std::thread::id thread;
};

class Waiter : public ns::Object, public ns::KeyValueObserver {
public:
    // Records the report and then runs onReport, letting a test act from inside the notification,
    // for example by removing observers.
    void observeValueForKeyPath(const std::string& keyPath, const ns::Ref<ns::Object>& object, const ns::Value& change,
        const std::string& context) override
    {
        reports.push_back({ keyPath, object, change, context, std::this_thread::get_id() });
        if (onReport)
            onReport();
    }

    std::vector<Report> reports;
    std::function<void()> onReport;
};

// Derives from ns::Object only, not from KeyValueObserver, so registering it exercises the refusal
// path.
class NotAnObserver : public ns::Object {
};

constexpr auto kNew = ns::KeyValueObservingOptions::New;
constexpr auto kOld = ns::KeyValueObservingOptions::Old;

TEST(KeyValueObserving, DeliversNewValueAndContextOnTheSettingThread)
{
    auto handler = ns::alloc<ResultHandler>();
    auto waiter = ns::alloc<Waiter>();
    handler->addObserver(waiter, "resultItunesDic", kNew, "InstallationManager");

    std::thread::id setter;
    // The change is made on another thread. "resultToplistDic" has no observer, which is why
    // exactly one report is expected.
    std::thread thread([&] {
        setter = std::this_thread::get_id();
        handler->setValue(ns::Dictionary { { "com.example.app", 42 } }, "resultItunesDic");
        handler->setValue("ignored", "resultToplistDic");
    });
    thread.join();

    ASSERT_EQ(waiter->reports.size(), 1u);
    const Report& report = waiter->reports[0];
    EXPECT_EQ(report.keyPath, "resultItunesDic");
    EXPECT_EQ(report.object, handler);
    EXPECT_EQ(report.context, "InstallationManager");
    // The report carries the setter's thread id, so delivery ran synchronously on that thread.
    // join orders the worker's writes to reports before these reads.
    EXPECT_EQ(report.thread, setter);
    EXPECT_EQ(report.change["new"]["com.example.app"].integerValue(), 42);
    EXPECT_FALSE(report.change.contains("old"));
    EXPECT_EQ(handler->valueForKey("resultItunesDic")["com.example.app"].integerValue(), 42);
}

TEST(KeyValueObserving, ChangeCarriesWhatTheOptionsAsk)
{
    struct Case {
        const char* what;
        ns::KeyValueObservingOptions options;
        std::function<void(ResultHandler&, ns::Value)> set;
        const char* key;
    };
    // A stored key and a member key with New|Old, then a member key with no options, whose change
    // must be empty.
    const Case cases[] = {
        { "stored, new and old", kNew | kOld, [](auto& h, ns::Value v) { h.setValue(std::move(v), "resultDetail"); },
            "resultDetail" },
        { "member, new and old", kNew | kOld, [](auto& h, ns::Value v) { h.setUpdateInfo(std::move(v)); },
            "resultUpdateInfoArray" },
        { "member, nothing asked", ns::KeyValueObservingOptions::None,
            [](auto& h, ns::Value v) { h.setUpdateInfo(std::move(v)); }, "resultUpdateInfoArray" },
    };
    for (const auto& c : cases) {
        auto handler = ns::alloc<ResultHandler>();
        auto waiter = ns::alloc<Waiter>();
        handler->addObserver(waiter, c.key, c.options, "Waiter");
        c.set(*handler, ns::Array { "first" });
        // A result set to nothing still reaches the observer, as a null new value.
        c.set(*handler, ns::Value());
        ASSERT_EQ(waiter->reports.size(), 2u) << c.what;
        const ns::Value& first = waiter->reports[0].change;
        const ns::Value& second = waiter->reports[1].change;
        // The cases pair kNew only with kOld, so this branch checks both entries. The first change
        // has a null old value because nothing was set before, and the second has the earlier
        // array as its old value.
        if (ns::hasOption(c.options, kNew)) {
            EXPECT_EQ(first["new"][0].asText(), "first") << c.what;
            EXPECT_TRUE(second.contains("new") && second["new"].isNull()) << c.what;
            EXPECT_TRUE(first.contains("old") && first["old"].isNull()) << c.what;
            EXPECT_EQ(second["old"][0].asText(), "first") << c.what;
        } else {
            EXPECT_EQ(first.count(), 0u) << c.what;
            EXPECT_EQ(second.count(), 0u) << c.what;
        }
    }
}

TEST(KeyValueObserving, RemovalTakesTheLatestRegistrationAndStopsReports)
{
    auto handler = ns::alloc<ResultHandler>();
    auto waiter = ns::alloc<Waiter>();
    // The same observer and key registered twice, under different contexts, receive two reports
    // per change.
    handler->addObserver(waiter, "resultSearchArray", kNew, "first");
    handler->addObserver(waiter, "resultSearchArray", kNew, "second");
    handler->setValue(1, "resultSearchArray");
    ASSERT_EQ(waiter->reports.size(), 2u);

    // Removal names no context and takes the later registration, "second", so the next change
    // reports "first" only.
    handler->removeObserver(waiter.get(), "resultSearchArray");
    handler->setValue(2, "resultSearchArray");
    ASSERT_EQ(waiter->reports.size(), 3u);
    EXPECT_EQ(waiter->reports[2].context, "first");

    handler->removeObserver(waiter.get(), "resultSearchArray");
    // By now nothing is left, so the second removal finds no registration; extra removals are
    // tolerated.
    handler->removeObserver(waiter.get(), "resultSearchArray");
    handler->setValue(3, "resultSearchArray");
    EXPECT_EQ(waiter->reports.size(), 3u);
}

TEST(KeyValueObserving, DestroyedObserverIsNeverCalled)
{
    auto handler = ns::alloc<ResultHandler>();
    auto waiter = ns::alloc<Waiter>();
    ns::Weak<Waiter> weak = waiter;
    handler->addObserver(waiter, "resultTopicArray", kNew, "Waiter");
    waiter.reset();
    // The weak reference expiring after reset shows that addObserver kept no strong reference. The
    // setValue calls below must then skip the dead observer without calling it.
    ASSERT_TRUE(weak.expired());
    handler->setValue(ns::Array {}, "resultTopicArray");
    handler->setValue(ns::Array {}, "resultTopicArray");
}

TEST(KeyValueObserving, ObserverMayStopObservingItselfAndAnotherWhileTold)
{
    auto handler = ns::alloc<ResultHandler>();
    auto first = ns::alloc<Waiter>();
    auto second = ns::alloc<Waiter>();
    auto third = ns::alloc<Waiter>();
    // As the waiting objects do: on receipt, stop observing. This one also takes another off.
    first->onReport = [&] {
        handler->removeObserver(first.get(), "resultRecomDic");
        handler->removeObserver(second.get(), "resultRecomDic");
    };
    third->onReport = [&] { handler->removeObserver(third.get(), "resultRecomDic"); };
    handler->addObserver(first, "resultRecomDic", kNew, "first");
    handler->addObserver(second, "resultRecomDic", kNew, "second");
    handler->addObserver(third, "resultRecomDic", kNew, "third");

    // Every observer has been removed after "once", so "twice" reaches no one.
    handler->setValue("once", "resultRecomDic");
    handler->setValue("twice", "resultRecomDic");
    EXPECT_EQ(first->reports.size(), 1u);
    EXPECT_EQ(second->reports.size(), 0u);
    EXPECT_EQ(third->reports.size(), 1u);
}

TEST(KeyValueObserving, ObserverWithoutTheProtocolIsRefused)
{
    ns::LogCapture capture;
    auto handler = ns::alloc<ResultHandler>();
    // Both a non-observer and nullptr are refused, and the setValue that follows must not call
    // either of them.
    handler->addObserver(ns::alloc<NotAnObserver>(), "resultDetail", kNew, "NotAnObserver");
    handler->addObserver(nullptr, "resultDetail", kNew, "nobody");
    handler->setValue(1, "resultDetail");
    EXPECT_TRUE(capture.contains("does not observe values"));
}

} // namespace
