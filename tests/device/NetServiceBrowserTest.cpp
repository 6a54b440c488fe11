/*
 * Checks the service browser's argument checks and report delivery. BrowserJournal records each
 * delegate callback as a short string, browserFor makes a browser with a journal as delegate, and
 * delivered runs the main loop and collects what arrived. Every report, refusals and the stop
 * included, is posted to the main loop rather than made inside the call. A refused search leaves
 * the browser idle, a running search refuses another, and a report whose browser or delegate is
 * gone reaches no one.
 */
#include "system/NetService.h"
#include "system/NetServiceBrowser.h"

#include "foundation/RunLoop.h"
#include "support/MainLoopFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using sys::NetServiceBrowser;

using NetServiceBrowserTest = testing_support::MainLoopFixture;

// Writes what the browser reports: "stopped", "refused <code>", "found <name>", "removed <name>".
class BrowserJournal : public ns::Object, public sys::NetServiceBrowserDelegate {
public:
    void didFindService(const ns::Ref<NetServiceBrowser>& browser, const ns::Ref<sys::NetService>& service, bool moreComing) override
    {
        entries.push_back("found " + service->name());
    }
    void didRemoveService(const ns::Ref<NetServiceBrowser>& browser, const ns::Ref<sys::NetService>& service, bool moreComing) override
    {
        entries.push_back("removed " + service->name());
    }
    void didNotSearch(const ns::Ref<NetServiceBrowser>& browser, const ns::Dictionary& errorDict) override
    {
        // A missing code key is recorded as ?, so a refusal without a code can be told apart from
        // one with a code.
        const auto code = errorDict.find(NetServiceBrowser::kErrorCodeKey);
        entries.push_back("refused " + (code == errorDict.end() ? std::string("?") : std::to_string(code->second.asInteger())));
    }
    void netServiceBrowserDidStopSearch(const ns::Ref<NetServiceBrowser>& browser) override { entries.push_back("stopped"); }

    std::vector<std::string> entries;
};

// Everything the main loop has to deliver now, and what it delivered since the last call.
std::vector<std::string> delivered(BrowserJournal& journal)
{
    ns::RunLoop::main()->runPending();
    return std::exchange(journal.entries, {});
}

ns::Ref<NetServiceBrowser> browserFor(const ns::Ref<BrowserJournal>& journal)
{
    auto browser = ns::alloc<NetServiceBrowser>()->init();
    browser->setDelegate(journal);
    return browser;
}

TEST_F(NetServiceBrowserTest, ASearchOfAServiceTypeFindsNothingUntilItIsStopped)
{
    // Accepted types: with and without the trailing dot, udp as well as tcp, and a 15-character
    // name. None of them finds a service here, so only stop produces a report.
    for (const char* type : { "_x-AppInstaller._tcp.", "_http._tcp", "_a._udp.", "_abcdefghijklmno._tcp." }) {
        auto journal = ns::alloc<BrowserJournal>();
        auto browser = browserFor(journal);
        browser->searchForServicesOfType(type, "local.");
        EXPECT_EQ(delivered(*journal), std::vector<std::string> {}) << type;

        browser->stop();
        EXPECT_EQ(journal->entries, std::vector<std::string> {}) << "reports come through the main loop: " << type;
        EXPECT_EQ(delivered(*journal), std::vector<std::string> { "stopped" }) << type;
        // A second stop on an idle browser posts nothing.
        browser->stop();
        EXPECT_EQ(delivered(*journal), std::vector<std::string> {}) << "a stopped browser stops nothing: " << type;

        // An empty domain is accepted, while an empty type is refused in the next test.
        browser->searchForServicesOfType(type, "");
        EXPECT_EQ(delivered(*journal), std::vector<std::string> {}) << "a stopped browser searches again: " << type;
    }
}

TEST_F(NetServiceBrowserTest, ASearchForAnythingButAServiceTypeOrWhileOneRunsIsRefused)
{
    const std::string badArgument = "refused " + std::to_string(NetServiceBrowser::kBadArgument);
    // Refused forms: empty, no protocol, no leading underscore, an empty name, a protocol other
    // than tcp or udp, a 16-character name, a space in the name, a doubled trailing dot, and a
    // leading dot with no name.
    for (const char* type : { "", "_x-AppInstaller", "x-AppInstaller._tcp.", "_._tcp.", "_x._sctp.", "_abcdefghijklmnop._tcp.",
             "_bad name._tcp.", "_x._tcp..", "._tcp" }) {
        auto journal = ns::alloc<BrowserJournal>();
        auto browser = browserFor(journal);
        browser->searchForServicesOfType(type, "local.");
        EXPECT_EQ(journal->entries, std::vector<std::string> {}) << "never inside the call: " << type;
        EXPECT_EQ(delivered(*journal), std::vector<std::string> { badArgument }) << type;
        // stop after a refused search brings no stopped report, showing the refused search never
        // started.
        browser->stop();
        EXPECT_EQ(delivered(*journal), std::vector<std::string> {}) << "a refused search does not run: " << type;
    }

    auto journal = ns::alloc<BrowserJournal>();
    auto browser = browserFor(journal);
    browser->searchForServicesOfType("_x-AppInstaller._tcp.", "local.");
    // The second search is refused with kActivityInProgress, while the first keeps running, as the
    // stopped report after stop shows.
    browser->searchForServicesOfType("_http._tcp.", "local.");
    EXPECT_EQ(delivered(*journal), std::vector<std::string> { "refused " + std::to_string(NetServiceBrowser::kActivityInProgress) });
    browser->stop();
    EXPECT_EQ(delivered(*journal), std::vector<std::string> { "stopped" }) << "the first search went on";
}

TEST_F(NetServiceBrowserTest, AReportWhoseBrowserOrDelegateHasGoneReachesNoOne)
{
    auto journal = ns::alloc<BrowserJournal>();
    auto browser = browserFor(journal);
    browser->searchForServicesOfType("_x-AppInstaller._tcp.", "local.");
    browser->stop();
    browser->searchForServicesOfType("bad", "local.");
    // The stopped report and the refusal are both still queued when the browser is dropped;
    // running the loop delivers neither.
    browser = nullptr;
    EXPECT_EQ(delivered(*journal), std::vector<std::string> {});

    auto gone = ns::alloc<BrowserJournal>();
    browser = browserFor(gone);
    browser->searchForServicesOfType("bad", "local.");
    gone = nullptr;
    // The browser's delegate reference does not keep the journal alive: dropping the last strong
    // reference leaves delegate() null.
    EXPECT_EQ(browser->delegate(), nullptr);
    // A count of 1 shows the queued report was run, not removed from the queue, and then found no
    // delegate.
    EXPECT_EQ(ns::RunLoop::main()->runPending(), 1u) << "the report ran and found no delegate";

    // The delegate is the one set when the report is delivered.
    browser->searchForServicesOfType("bad", "local.");
    browser->setDelegate(journal);
    EXPECT_EQ(delivered(*journal), std::vector<std::string> { "refused " + std::to_string(NetServiceBrowser::kBadArgument) });
}

} // namespace
