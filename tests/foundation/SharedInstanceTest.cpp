#include "foundation/SharedInstance.h"

#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <thread>
#include <vector>

namespace {

// Counts how many were made, and tells them apart by their number.
class Counted : public ns::Object {
public:
    static inline std::atomic<int> made { 0 };

    ns::Ref<Counted> init()
    {
        number = ++made;
        return self<Counted>();
    }

    int number = 0;
};

// Made only through a maker: no public constructor for alloc<T>().
class MadeByMaker : public ns::Object {
public:
    static MadeByMaker& instance()
    {
        return ns::SharedInstance<MadeByMaker>::get([] { return ns::Ref<MadeByMaker>(new MadeByMaker(7)); });
    }

    int value;

private:
    explicit MadeByMaker(int v) : value(v) {}
};

class SharedInstanceTest : public testing::Test {
protected:
    SharedInstanceTest() { reset(); }
    ~SharedInstanceTest() override { reset(); }

    static void reset()
    {
        ns::SharedInstance<Counted>::take();
        ns::SharedInstance<MadeByMaker>::take();
        Counted::made = 0;
    }
};

TEST_F(SharedInstanceTest, TheFirstUseMakesOneInstanceAndLaterUsesAnswerIt)
{
    EXPECT_EQ(ns::SharedInstance<Counted>::take(), nullptr);
    Counted& first = ns::SharedInstance<Counted>::get();
    Counted& again = ns::SharedInstance<Counted>::get();
    EXPECT_EQ(&first, &again);
    EXPECT_EQ(Counted::made, 1);

    EXPECT_EQ(MadeByMaker::instance().value, 7);
    EXPECT_EQ(&MadeByMaker::instance(), &MadeByMaker::instance());
}

TEST_F(SharedInstanceTest, TakeDropsTheInstanceAndTheNextGetMakesANewOne)
{
    Counted& first = ns::SharedInstance<Counted>::get();
    const ns::Ref<Counted> taken = ns::SharedInstance<Counted>::take();
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(taken.get(), &first);
    EXPECT_EQ(taken.use_count(), 1) << "the helper keeps no reference to what it answered";
    EXPECT_EQ(ns::SharedInstance<Counted>::take(), nullptr);

    Counted& second = ns::SharedInstance<Counted>::get();
    EXPECT_EQ(second.number, 2);
    EXPECT_EQ(taken->number, 1) << "the taken instance lives on in the caller's hands";
}

TEST_F(SharedInstanceTest, ConcurrentFirstCallsMakeOneInstance)
{
    constexpr int kThreads = 8;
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

} // namespace
