/*
 * Tests the web view by loading pages from a local HTTP test server, from HTML strings and from
 * bundle files, and checking the title, text, links, history and error codes it then reports. Each
 * test gets a fresh 320×480 web view with a WebRecorder as its delegate, so every delegate call
 * shows up as one string in recorder->events. waitForEnd turns the main loop until the last
 * recorded event is "finish" or a "fail …". Because of that, a test clears events before each
 * later load, or the earlier "finish" would end the wait at once.
 */
#include "foundation/Bundle.h"
#include "foundation/RunLoop.h"
#include "support/HTTPTestServer.h"
#include "support/MainLoopFixture.h"
#include "support/TestBundle.h"
#include "uikit/WebView.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

using namespace ui;
using testing_support::HTTPTestServer;

namespace {

// Writes down what the web view tells, and answers the load question as told.
class WebRecorder : public WebViewDelegate {
public:
    std::vector<std::string> events;
    std::vector<WebViewNavigationType> navigationTypes;
    std::vector<WebViewError> errors;
    bool allow = true;

    bool shouldStartLoadWithRequest(const ns::Ref<WebView>&, const std::string& url, WebViewNavigationType type) override
    {
        events.push_back("should " + url);
        navigationTypes.push_back(type);
        return allow;
    }
    void webViewDidStartLoad(const ns::Ref<WebView>& view) override
    {
        // The view must already report isLoading() during this call, or the expected lists, which
        // hold a plain "start", stop matching.
        events.push_back(view->isLoading() ? "start" : "start(not loading)");
    }
    void webViewDidFinishLoad(const ns::Ref<WebView>& view) override
    {
        // Likewise, at finish the view must no longer report loading; a view still loading records
        // a string that ended() does not accept.
        events.push_back(view->isLoading() ? "finish(still loading)" : "finish");
    }
    void didFailLoadWithError(const ns::Ref<WebView>&, const WebViewError& error) override
    {
        events.push_back("fail " + std::to_string(error.code));
        errors.push_back(error);
    }
    bool ended() const
    {
        // rfind with position 0 tests for a "fail" prefix, so any error code ends the wait, while
        // "start" and "should …" never do.
        return !events.empty() && (events.back() == "finish" || events.back().rfind("fail", 0) == 0);
    }
};

class WebViewTest : public testing_support::MainLoopFixture {
protected:
    WebViewTest()
    {
        // initWithFrame returns a plain view reference, so the result is cast back to WebView.
        web = std::dynamic_pointer_cast<WebView>(ns::alloc<WebView>()->initWithFrame(Rect(0, 0, 320, 480)));
        recorder = std::make_shared<WebRecorder>();
        web->setDelegate(recorder);
    }

    // Waits on the main loop until the recorder's last event closes a load, either a finish or a
    // failure.
    void waitForEnd() { spinUntil([&] { return recorder->ended(); }, "the page to end"); }

    ns::Ref<WebView> web;
    std::shared_ptr<WebRecorder> recorder;
};

TEST_F(WebViewTest, PageFromTheServerGivesItsTitleTextAndLinks)
{
    HTTPTestServer server;
    server.get("/news/today.html", [](const HTTPTestServer::Request&) {
        return HTTPTestServer::reply("<html><head><title> Today &amp; more </title><style>p{color:red}</style>"
                                     "<script>var s = '<p>not text</p>';</script></head>"
                                     "<body><h1>Headline</h1><p>First&nbsp;line<br>second   line</p>"
                                     "<!-- hidden --><a href=\"/other.html\">Other <b>page</b></a>\n"
                                     "<a href='next.html'>Next</a></body></html>");
    });
    std::string url = server.url("/news/today.html");
    web->loadRequest(url);
    EXPECT_TRUE(web->isLoading());
    waitForEnd();

    // The expected order: the delegate is asked first, then the start, then one finish, with no
    // failure in between.
    EXPECT_EQ(recorder->events, (std::vector<std::string> { "should " + url, "start", "finish" }));
    EXPECT_EQ(web->statusCode(), 200);
    EXPECT_EQ(web->pageTitle(), "Today & more");
    EXPECT_EQ(web->stringByEvaluatingJavaScriptFromString("document.title"), "Today & more");
    // document.title evaluates to the title while body.innerHTML is expected to be empty.
    EXPECT_EQ(web->stringByEvaluatingJavaScriptFromString("document.body.innerHTML"), "");
    // The title, style, script and comment add no text, and &nbsp; stays U+00A0 rather than a
    // space. A <br> and the three spaces in "second   line" each become one space, and the text of
    // block and link elements is joined by single spaces.
    EXPECT_EQ(web->pageText(), "Headline First\u00a0line second line Other page Next");
    EXPECT_EQ(web->pageLinks(),
        (std::vector<WebView::Link> { { "Other page", server.url("/other.html") }, { "Next", server.url("/news/next.html") } }));
    EXPECT_EQ(web->requestURL(), url);
    EXPECT_FALSE(web->canGoBack());
}

TEST_F(WebViewTest, ErrorStatusStillFinishesAndARefusedConnectionFails)
{
    HTTPTestServer server;
    // No route is registered for /missing, so the server answers 404, and the load still ends in
    // "finish".
    web->loadRequest(server.url("/missing"));
    waitForEnd();
    EXPECT_EQ(recorder->events.back(), "finish") << "a 404 page is a page";
    EXPECT_EQ(web->statusCode(), 404);

    int closedPort = 0;
    {
        // The server is destroyed when this scope ends, before the load, so the test expects its
        // port to refuse the connection.
        HTTPTestServer gone;
        closedPort = gone.port();
    }
    recorder->events.clear();
    std::string refused = "http://127.0.0.1:" + std::to_string(closedPort) + "/";
    web->loadRequest(refused);
    waitForEnd();
    // A refused connection still sends "start" before the failure, and the failure carries
    // kCannotConnectToHost.
    EXPECT_EQ(recorder->events, (std::vector<std::string> { "should " + refused, "start", "fail " + std::to_string(WebViewError::kCannotConnectToHost) }));
    ASSERT_EQ(recorder->errors.size(), 1u);
    EXPECT_EQ(recorder->errors[0].failingURL, refused);
    EXPECT_FALSE(web->isLoading());
}

TEST_F(WebViewTest, RefusedLoadLeavesThePageAsItWas)
{
    web->loadHTMLString("<title>Kept</title>", "");
    waitForEnd();
    recorder->events.clear();
    recorder->allow = false;
    // With allow false, the only event is the question itself, recorded before loadRequest
    // returns, and no "start" follows.
    web->loadRequest("http://127.0.0.1:1/never");
    EXPECT_EQ(recorder->events, (std::vector<std::string> { "should http://127.0.0.1:1/never" }));
    EXPECT_FALSE(web->isLoading());
    // Nothing arrives later either.
    ns::RunLoop::main()->runPending();
    EXPECT_EQ(recorder->events.size(), 1u);
    EXPECT_EQ(web->pageTitle(), "Kept");
    // The refused load changes neither the title nor the request URL of the HTML string loaded
    // with an empty base.
    EXPECT_EQ(web->requestURL(), "about:blank");
}

TEST_F(WebViewTest, AddressesThatCannotLoadFail)
{
    testing_support::TestBundle bundle(container().scratch(), {});
    bundle.addFile("help.html", "<title>Help</title><p>Read me</p>");
    ns::Bundle::setResourcePath(bundle.path());
    struct Case {
        const char* url;
        std::int64_t code;
    };
    // Schemes other than http and bundle count as unsupported. A bundle address that climbs with
    // ".." or names a subfolder is a bad URL, and a missing file gets its own code.
    const Case cases[] = {
        { "ftp://127.0.0.1/file", WebViewError::kUnsupportedURL },
        { "mailto:someone@example.org", WebViewError::kUnsupportedURL },
        { "bundle://../Settings.plist", WebViewError::kBadURL },
        { "bundle://sub/help.html", WebViewError::kBadURL },
        { "bundle://nothing.html", WebViewError::kFileDoesNotExist },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        // Cleared before each load, so waitForEnd waits for this case's own finish or failure.
        recorder->events.clear();
        recorder->errors.clear();
        web->loadRequest(c.url);
        waitForEnd();
        ASSERT_EQ(recorder->errors.size(), 1u);
        EXPECT_EQ(recorder->errors[0].code, c.code);
    }
    web->loadRequest("bundle://help.html");
    waitForEnd();
    EXPECT_EQ(recorder->events.back(), "finish");
    EXPECT_EQ(web->pageText(), "Read me");
    ns::Bundle::setResourcePath({});
}

TEST_F(WebViewTest, MarkupIsReducedToItsVisibleText)
{
    struct Case {
        const char* name;
        const char* html;
        const char* title;
        const char* text;
    };
    // "Decoded once" means &amp;lt; becomes the text "&lt;", not "<". Both decimal and hex numeric
    // references are decoded.
    const Case cases[] = {
        { "inline tags join words", "<p>he<b>ll</b>o wor<i>ld</i></p>", "", "hello world" },
        { "references decoded once", "<p>&lt;b&gt; &amp;lt; &#9733; &#x41;</p>", "", "<b> &lt; \u2605 A" },
        { "upper-case script dropped", "a<SCRIPT type='x'>if (a < b) {}</SCRIPT> b", "", "a b" },
        { "unclosed script drops the rest", "a<script>b c", "", "a" },
        { "unclosed comment drops the rest", "a<!-- b c", "", "a" },
        { "quoted > inside a tag", "<a title='x>y' href=z>link</a>", "", "link" },
        { "a lone < is text", "1 < 2", "", "1 < 2" },
        { "only the first title", "<title>One</title><title>Two</title>x", "One", "x" },
        { "unclosed tag at the end", "text<div class=\"", "", "text" },
        { "empty", "", "", "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        recorder->events.clear();
        web->loadHTMLString(c.html, "");
        waitForEnd();
        EXPECT_EQ(web->pageTitle(), c.title);
        EXPECT_EQ(web->pageText(), c.text);
    }
}

TEST_F(WebViewTest, BackAndForwardWalkTheLoadedPages)
{
    HTTPTestServer server;
    for (std::string page : { "/a", "/b", "/c" })
        server.get(page, [page](const HTTPTestServer::Request&) { return HTTPTestServer::reply("<title>" + page + "</title>"); });
    web->loadRequest(server.url("/a"));
    waitForEnd();
    // "b" is relative and resolves from /a to /b; "/c" is absolute. History ends as /a, /b, /c.
    for (const char* page : { "b", "/c" }) {
        recorder->events.clear();
        web->followLink(page);
        waitForEnd();
    }
    EXPECT_EQ(web->pageTitle(), "/c");
    ASSERT_TRUE(web->canGoBack());
    recorder->events.clear();
    recorder->navigationTypes.clear();
    // Going back from /c shows /b, reported with the BackForward navigation type.
    web->goBack();
    waitForEnd();
    EXPECT_EQ(web->pageTitle(), "/b");
    EXPECT_EQ(recorder->navigationTypes, (std::vector<WebViewNavigationType> { WebViewNavigationType::BackForward }));
    EXPECT_TRUE(web->canGoForward());

    // A new page drops the pages ahead.
    recorder->events.clear();
    // Following a link from /b drops /c from the forward list.
    web->followLink("/a");
    waitForEnd();
    EXPECT_FALSE(web->canGoForward());
    EXPECT_TRUE(web->canGoBack());

    recorder->events.clear();
    recorder->navigationTypes.clear();
    web->reload();
    waitForEnd();
    EXPECT_EQ(recorder->navigationTypes, (std::vector<WebViewNavigationType> { WebViewNavigationType::Reload }));
    // /a was requested three times: the first load, the link followed from /b, and the reload.
    EXPECT_EQ(server.requestCount("/a"), 3u);
}

TEST_F(WebViewTest, StoppingOrReplacingALoadReportsItCancelled)
{
    // release is declared before the server, so it is destroyed after it, since locals are
    // destroyed in reverse order.
    std::atomic<bool> release { false }; // outlives the server's threads
    HTTPTestServer server;
    server.get("/slow", [&](const HTTPTestServer::Request&) {
        HTTPTestServer::Reply reply;
        reply.stream = [&](HTTPTestServer::StreamSink& sink) {
            // Keeps the reply open without a body until release is set, so the load stays in
            // flight.
            server.holdWhile(sink, [&] { return !release.load(); });
            sink.write("<title>late</title>");
        };
        return reply;
    });
    web->loadRequest(server.url("/slow"));
    // Waits until the server holds the request, so stopLoading cancels a load that is actually in
    // flight.
    spinUntil([&] { return server.requestsInProgress() == 1; }, "the request to arrive");
    web->stopLoading();
    EXPECT_FALSE(web->isLoading());
    EXPECT_EQ(recorder->events.back(), "fail " + std::to_string(WebViewError::kCancelled));

    recorder->events.clear();
    web->loadRequest(server.url("/slow"));
    web->loadHTMLString("<title>now</title>", "http://127.0.0.1/base/");
    // Events 0 and 1 are the slow load's "should" and "start". Replacing it asks about the new
    // base URL first, then reports the old load as cancelled.
    EXPECT_EQ(recorder->events[2], "should http://127.0.0.1/base/");
    EXPECT_EQ(recorder->events[3], "fail " + std::to_string(WebViewError::kCancelled));
    waitForEnd();
    // Lets the held handler write its body and return before the server is destroyed at the end of
    // the test.
    release = true;
    EXPECT_EQ(web->pageTitle(), "now");
    EXPECT_EQ(web->requestURL(), "http://127.0.0.1/base/");
}

TEST_F(WebViewTest, WebViewGoneWhileLoadingIsQuiet)
{
    HTTPTestServer server;
    server.get("/page", [](const HTTPTestServer::Request&) { return HTTPTestServer::reply("<title>x</title>"); });
    web->loadRequest(server.url("/page"));
    // The HTML load replaces the server load, which is cancelled.
    web->loadHTMLString("<p>y</p>", "");
    web.reset();
    spinUntil([&] { return server.requestsInProgress() == 0; }, "the server to be idle");
    ns::RunLoop::main()->runPending();
    // The HTML load's "start" is the last event. No finish or failure is recorded after the view
    // is released.
    EXPECT_EQ(recorder->events,
        (std::vector<std::string> { "should " + server.url("/page"), "start", "should about:blank",
            "fail " + std::to_string(WebViewError::kCancelled), "start" }));
}

} // namespace
