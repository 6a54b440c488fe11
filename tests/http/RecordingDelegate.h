/*
 * Every tagged callback is appended to one ordered list of strings, so a test can compare the
 * whole call sequence with a literal vector or count a single tag. Body pieces, progress values
 * and redirect targets go into their own vectors. The two custom methods are not overrides; a
 * request reaches them only through the finish and fail selectors. The fields carry no lock, and
 * tests read them from the main loop.
 */
#pragma once
// A request, queue and progress delegate for the HTTP client's tests: records every call in order,
// whether it arrived on the main thread, the body pieces and the progress values.

#include "foundation/RunLoop.h"
#include "http/ProgressDelegate.h"
#include "http/QueueDelegate.h"
#include "http/Request.h"
#include "http/RequestDelegate.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace http_tests {

class RecordingDelegate : public http::RequestDelegate, public http::QueueDelegate, public http::ProgressDelegate {
public:
    std::vector<std::string> events;
    bool allOnMainThread = true;
    ns::Data received;
    std::vector<std::uint64_t> progressBytes;
    std::vector<float> progressFractions;
    std::vector<std::string> redirects;
    int customFinishes = 0;
    int customFailures = 0;

    // A linear scan of the whole list; a tag never noted counts as zero.
    std::size_t count(const std::string& event) const
    {
        return static_cast<std::size_t>(std::count(events.begin(), events.end(), event));
    }
    // True once either terminal tag has appeared, whichever came first; it does not check that
    // only one did.
    bool ended() const { return count("finished") + count("failed") > 0; }

    void requestStarted(const std::shared_ptr<http::Request>&) override { note("started"); }
    void didReceiveResponseHeaders(const std::shared_ptr<http::Request>&, const http::Headers&) override { note("headers"); }
    void willRedirectToURL(const std::shared_ptr<http::Request>&, const std::string& url) override
    {
        note("redirect");
        redirects.push_back(url);
    }
    void didReceiveData(const std::shared_ptr<http::Request>&, const ns::Data& data) override
    {
        note("data");
        // Pieces are appended in arrival order, so a test can compare the joined body with what
        // the server sent.
        received.insert(received.end(), data.begin(), data.end());
    }
    void requestFinished(const std::shared_ptr<http::Request>&) override { note("finished"); }
    void requestFailed(const std::shared_ptr<http::Request>&) override { note("failed"); }

    void requestDidStart(const std::shared_ptr<http::Request>&) override { note("queue started"); }
    void requestDidFinish(const std::shared_ptr<http::Request>&) override { note("queue finished"); }
    void requestDidFail(const std::shared_ptr<http::Request>&) override { note("queue failed"); }
    void queueDidFinish(const std::shared_ptr<http::Queue>&) override { note("queue done"); }

    // Neither progress callback goes through note, so they add no tag and never clear
    // allOnMainThread.
    void setProgress(float progress) override { progressFractions.push_back(progress); }
    // The third argument is ignored; only the running byte count is kept.
    void didReceiveBytes(const std::shared_ptr<http::Request>&, std::uint64_t bytes, std::uint64_t) override
    {
        progressBytes.push_back(bytes);
    }

    // Its tag differs from "finished", so a test can show that the selector replaced the default
    // callback rather than adding to it.
    void customFinish(const std::shared_ptr<http::Request>&)
    {
        note("custom finish");
        ++customFinishes;
    }
    void customFail(const std::shared_ptr<http::Request>&)
    {
        note("custom fail");
        ++customFailures;
    }

private:
    void note(const std::string& event)
    {
        events.push_back(event);
        // Checked on every tagged call; once a call arrives off the main thread the flag stays
        // false.
        if (!ns::RunLoop::main()->isCurrent())
            allOnMainThread = false;
    }
};

inline std::shared_ptr<http::Request> makeRequest(const std::string& url)
{
    return ns::alloc<http::Request>()->initWithURL(url);
}

// Copies the bytes into a string so EXPECT_EQ can compare a body with text.
inline std::string text(const ns::Data& data)
{
    return std::string(data.begin(), data.end());
}

} // namespace http_tests
