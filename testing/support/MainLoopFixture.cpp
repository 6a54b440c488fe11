#include "support/MainLoopFixture.h"

#include "foundation/RunLoop.h"
#include "foundation/SharedInstance.h"

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace testing_support {

// Aborts the program when it is not dismissed in time: a hung test otherwise blocks until CI's own
// limit, with no word of which test it was.
class MainLoopFixture::Watchdog {
public:
    Watchdog(std::string testName, double seconds)
        : m_thread([this, testName = std::move(testName), seconds] {
            std::unique_lock lock(m_mutex);
            if (m_dismissed.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return m_done; }))
                return;
            std::fprintf(stderr, "watchdog: %s did not finish within %.0f s; aborting\n", testName.c_str(), seconds);
            std::fflush(stderr);
            std::abort();
        })
    {
    }

    ~Watchdog()
    {
        {
            std::lock_guard lock(m_mutex);
            m_done = true;
        }
        m_dismissed.notify_all();
        m_thread.join();
    }

    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

private:
    std::mutex m_mutex;
    std::condition_variable m_dismissed;
    bool m_done = false; // guarded by m_mutex
    std::thread m_thread; // last: it starts once the members above exist
};

namespace {
    std::string currentTestName()
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        return info ? std::string(info->test_suite_name()) + "." + info->name() : std::string("a test");
    }
}

MainLoopFixture::MainLoopFixture(double watchdogSeconds)
    : m_clock(std::make_shared<ns::ManualClock>())
    , m_clockScope(m_clock)
    , m_watchdog(std::make_unique<Watchdog>(currentTestName(), watchdogSeconds))
{
    resetProcessState();
}

MainLoopFixture::~MainLoopFixture()
{
    resetProcessState();
}

void MainLoopFixture::resetProcessState()
{
    // The instances first: their tear-downs may still post to the main loop.
    ns::resetSharedInstancesForTesting();
    ns::RunLoop::resetMainForTesting();
}

bool MainLoopFixture::spinUntil(const std::function<bool()>& condition, const std::string& what, double limitSeconds)
{
    if (ns::RunLoop::main()->spinUntil(condition, limitSeconds))
        return true;
    ADD_FAILURE() << "spinning the main loop: " << what << " did not hold within " << limitSeconds << " s";
    return false;
}

} // namespace testing_support
