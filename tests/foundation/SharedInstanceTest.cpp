/*
 * Tests SharedInstance<T>::get, which makes one instance per type on first use, and
 * resetSharedInstancesForTesting, which resets them all. An instance comes from init() for the
 * Object classes, from a maker when one is passed, or from plain construction for the structs. A
 * journal records each make, tear-down and destruction, and the expected lines show the order: all
 * tear-downs before any destruction, the most recently made first. They also show that an instance
 * made during a reset is kept for the next reset, and that a class reset alone counts as newly
 * made. Threaded cases check that concurrent first calls make one instance and that a worker still
 * sees the shared instance during its tear-down.
 */
#include "foundation/SharedInstance.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <latch>
#include <string>
#include <thread>
#include <vector>

namespace {

// What the test classes' instances went through, in order. Main thread only.
std::vector<std::string>& journal()
{
    // A function-local static exists whenever it is first asked for, including from destructors
    // that run during a reset.
    static std::vector<std::string> lines;
    return lines;
}

// A singleton with a tear-down; the letter tells the classes apart in the journal.
template <char Letter>
class Journaled : public ns::Object {
public:
    // The member passed here is the tear-down that the reset calls on this instance.
    static Journaled& instance() { return ns::SharedInstance<Journaled>::get(&Journaled::tearDown); }

    ns::Ref<Journaled> init()
    {
        note("made");
        return self<Journaled>();
    }
    // Noting the destruction separately from the tear-down lets the tests check that every
    // tear-down comes before any destruction.
    ~Journaled() override { note("dropped"); }

    // What the tear-down does besides noting itself.
    std::function<void()> duringTearDown;

private:
    void tearDown()
    {
        note("tear down");
        if (duringTearDown)
            duringTearDown();
    }
    static void note(const char* what) { journal().push_back(std::string(1, Letter) + " " + what); }
};

using First = Journaled<'A'>;
using Second = Journaled<'B'>;
using Third = Journaled<'C'>;

// Asks for First while it is made, as a manager asks for the helpers it is made with.
class UserOfFirst : public ns::Object {
public:
    static UserOfFirst& instance() { return ns::SharedInstance<UserOfFirst>::get(&UserOfFirst::tearDown); }

    ns::Ref<UserOfFirst> init()
    {
        // Asking for First inside init makes First first ("A made" precedes "U made"), so First
        // counts as the older instance.
        m_first = &First::instance();
        journal().push_back("U made");
        return self<UserOfFirst>();
    }

private:
    // If First had already been reset, instance() would make a new one at a different address;
    // comparing with the address kept at init tells the two cases apart.
    void tearDown() { journal().push_back(&First::instance() == m_first ? "U tear down, A still there" : "U tear down, A gone"); }

    First* m_first = nullptr;
};

// A process-wide record: a plain struct, no init, no tear-down.
struct Outbox {
    ~Outbox() { journal().push_back("outbox dropped"); }
    std::vector<std::string> sent;
};

// Made only through a maker: no public constructor for alloc<T>().
class MadeByMaker : public ns::Object {
public:
    static MadeByMaker& instance()
    {
        // The constructor is private, so get receives a maker; the value 7 identifies the object
        // the maker made.
        return ns::SharedInstance<MadeByMaker>::get([] { return ns::Ref<MadeByMaker>(new MadeByMaker(7)); });
    }

    int value;

private:
    explicit MadeByMaker(int v) : value(v) {}
};

// Counts how many were made, and tells them apart by their number.
class Counted : public ns::Object {
public:
    static inline std::atomic<int> made { 0 };

    ns::Ref<Counted> init()
    {
        // made is atomic, so concurrent inits would each take a distinct number; made == 1 then
        // proves a single init.
        number = ++made;
        return self<Counted>();
    }

    int number = 0;
};

// Made by the worker below, on its thread, after the worker itself.
struct WorkerNotes {
    static inline std::atomic<int> made { 0 };
    // A count above 1 would mean the record was made again after being dropped.
    WorkerNotes() { ++made; }
    std::atomic<long> notes { 0 };
};

// Has a thread of its own that keeps asking for the shared instance, and for a record made after it, until
// the tear-down stops it, as a manager's worker thread does.
class BusyWorker : public ns::Object {
public:
    static inline std::atomic<int> made { 0 };

    static BusyWorker& instance() { return ns::SharedInstance<BusyWorker>::get(&BusyWorker::stop); }

    ns::Ref<BusyWorker> init()
    {
        ++made;
        // The thread captures this; stop() joins it during the tear-down, before the object can be
        // destroyed.
        m_thread = std::thread([this] {
            while (!m_stopping) {
                // If instance() answers a different object while the reset is under way,
                // sawAnother records it.
                if (&instance() != this)
                    sawAnother = true;
                ++ns::SharedInstance<WorkerNotes>::get().notes;
                ++asked;
            }
        });
        return self<BusyWorker>();
    }

    std::atomic<long> asked { 0 };
    std::atomic<bool> sawAnother { false };

private:
    // Lets the worker finish a whole round of its work first, as a tear-down lets queued work finish.
    void stop()
    {
        // Waiting for asked to grow by two guarantees at least one full pass of the loop,
        // including both get calls, after the tear-down has begun.
        const long seen = asked;
        while (asked < seen + 2)
            std::this_thread::yield();
        m_stopping = true;
        m_thread.join();
    }

    std::atomic<bool> m_stopping { false };
    std::thread m_thread;
};

// Many classes for the threaded cases; each counts its live instances.
std::atomic<int> g_liveNumbered { 0 };

template <int N>
struct Numbered {
    Numbered() { ++g_liveNumbered; }
    ~Numbered() { --g_liveNumbered; }
};

class SharedInstanceTest : public testing::Test {
protected:
    // Resetting on construction and destruction keeps instances, the journal and the counters from
    // leaking between tests.
    SharedInstanceTest() { reset(); }
    ~SharedInstanceTest() override { reset(); }

    static void reset()
    {
        ns::resetSharedInstancesForTesting();
        journal().clear();
        Counted::made = 0;
        BusyWorker::made = 0;
        WorkerNotes::made = 0;
    }

    using Lines = std::vector<std::string>;
};

TEST_F(SharedInstanceTest, TheFirstUseMakesOneInstanceAndLaterUsesAnswerIt)
{
    Counted& first = ns::SharedInstance<Counted>::get();
    EXPECT_EQ(&ns::SharedInstance<Counted>::get(), &first);
    EXPECT_EQ(Counted::made, 1);

    EXPECT_EQ(MadeByMaker::instance().value, 7);
    EXPECT_EQ(&MadeByMaker::instance(), &MadeByMaker::instance());
}

TEST_F(SharedInstanceTest, TheOneCallResetsEverySingletonAndRecordTheLatestMadeFirst)
{
    First::instance();
    Second::instance();
    ns::SharedInstance<Outbox>::get().sent.push_back("mail");
    journal().push_back("reset");
    ns::resetSharedInstancesForTesting();
    // A then B, then the Outbox, which has no tear-down. The tear-downs run B then A, and the
    // destructions run the Outbox, B, then A: the latest made first in each round.
    EXPECT_EQ(journal(),
        (Lines { "A made", "B made", "reset", "B tear down", "A tear down", "outbox dropped", "B dropped", "A dropped" }))
        << "every tear-down before any drop, each round the latest made first";

    journal().clear();
    // The Outbox is made afresh and empty, then First. In the next reset First is newest, so "A
    // dropped" comes before "outbox dropped", and the second reset finds nothing left.
    EXPECT_TRUE(ns::SharedInstance<Outbox>::get().sent.empty());
    First::instance();
    EXPECT_EQ(journal(), (Lines { "A made" })) << "the next use makes a fresh one";

    journal().clear();
    ns::resetSharedInstancesForTesting();
    ns::resetSharedInstancesForTesting();
    EXPECT_EQ(journal(), (Lines { "A tear down", "A dropped", "outbox dropped" })) << "each instance is reset once";
}

TEST_F(SharedInstanceTest, AnInstanceMadeByAnothersMakerIsResetAfterIt)
{
    UserOfFirst::instance();
    journal().push_back("reset");
    ns::resetSharedInstancesForTesting();
    // U's init made A before U, so U is newer and is torn down while A is still the shared
    // instance.
    EXPECT_EQ(journal(), (Lines { "A made", "U made", "reset", "U tear down, A still there", "A tear down", "A dropped" }));
}

TEST_F(SharedInstanceTest, AClassResetAloneCountsAsMadeAnewWhenMadeAgain)
{
    First::instance();
    Second::instance();
    // Resetting First alone tears it down and destroys it at once. Made again, A is now newer than
    // B, so the full reset handles A before B.
    ns::SharedInstance<First>::reset();
    First::instance();
    journal().push_back("reset");
    ns::resetSharedInstancesForTesting();
    EXPECT_EQ(journal(),
        (Lines { "A made", "B made", "A tear down", "A dropped", "A made", "reset", "A tear down", "B tear down",
            "A dropped", "B dropped" }));
}

TEST_F(SharedInstanceTest, AnInstanceMadeDuringTheResetIsKeptForTheNextOne)
{
    // Third is made inside A's tear-down, so this reset neither tears it down nor drops it; the
    // next reset does both.
    First::instance().duringTearDown = [] { Third::instance(); };
    Second::instance();
    ns::resetSharedInstancesForTesting();
    EXPECT_EQ(journal(), (Lines { "A made", "B made", "B tear down", "A tear down", "C made", "B dropped", "A dropped" }));

    journal().clear();
    Third::instance();
    ns::resetSharedInstancesForTesting();
    EXPECT_EQ(journal(), (Lines { "C tear down", "C dropped" })) << "the instance made during the reset was kept, then reset";
}

TEST_F(SharedInstanceTest, TearDownsRunWhileEveryInstanceIsStillTheSharedOne)
{
    BusyWorker& worker = BusyWorker::instance();
    // Holding a Ref keeps the worker readable after the reset drops the shared one.
    const ns::Ref<BusyWorker> kept = worker.self<BusyWorker>();
    // After 100 rounds the worker thread is certainly busy when the reset starts.
    while (worker.asked < 100)
        std::this_thread::yield();

    ns::resetSharedInstancesForTesting();
    EXPECT_FALSE(kept->sawAnother);
    EXPECT_EQ(BusyWorker::made, 1) << "the worker winding down made no second instance";
    // WorkerNotes is newer than the worker but has no tear-down, and the worker's thread stopped
    // in its tear-down before any destruction. So the record was never made a second time.
    EXPECT_EQ(WorkerNotes::made, 1) << "the worker stopped before the record it uses, made later, was dropped";

    // The old instance is gone, so instance() makes a second worker, whose thread the fixture's
    // reset stops.
    EXPECT_NE(&BusyWorker::instance(), kept.get()) << "after the tear-down the instance was dropped";
    EXPECT_EQ(BusyWorker::made, 2);
}

TEST_F(SharedInstanceTest, ConcurrentFirstCallsMakeOneInstance)
{
    constexpr int kThreads = 8;
    // The latch releases all eight threads together so their first calls race.
    std::latch start(kThreads);
    std::vector<Counted*> answers(kThreads, nullptr);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
        threads.emplace_back([&, i] {
            start.arrive_and_wait();
            answers[i] = &ns::SharedInstance<Counted>::get();
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(Counted::made, 1);
    for (Counted* answer : answers)
        EXPECT_EQ(answer, answers.front());
}

TEST_F(SharedInstanceTest, InstancesMadeOnManyThreadsAreAllReset)
{
    std::latch start(4);
    auto makeAll = [&] {
        start.arrive_and_wait();
        ns::SharedInstance<Numbered<0>>::get();
        ns::SharedInstance<Numbered<1>>::get();
        ns::SharedInstance<Numbered<2>>::get();
        ns::SharedInstance<Numbered<3>>::get();
    };
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i)
        threads.emplace_back(makeAll);
    for (std::thread& thread : threads)
        thread.join();
    // Four threads each ask for the same four types, and one instance per type leaves four alive;
    // the reset destroys all of them.
    EXPECT_EQ(g_liveNumbered, 4);

    ns::resetSharedInstancesForTesting();
    EXPECT_EQ(g_liveNumbered, 0);
}

} // namespace
