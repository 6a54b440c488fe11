#pragma once
// A view that loads web pages without showing them. Pages come over HTTP(S) through the platform's URL
// connection, from the application bundle ("bundle://name", a file at the top of the bundle), or from a
// text given to loadHTMLString; any other scheme fails with kUnsupportedURL. Every load first asks the
// delegate shouldStartLoadWithRequest; a refused load changes nothing. Then the delegate hears
// webViewDidStartLoad and, later, through the main loop, webViewDidFinishLoad (any HTTP status) or
// didFailLoadWithError. A new load or stopLoading while a page loads ends that load with kCancelled.
// Bodies larger than kMaximumPageBytes fail with kDataLengthExceedsMaximum.
//
// Nothing is rendered: the web view keeps the page's title (<title>), its visible text (markup removed,
// scripts, styles and comments dropped, character references decoded, white space collapsed) and its
// links, for the console and tests; its ground is white, a page's. stringByEvaluatingJavaScriptFromString answers "document.title"
// with the title and every other script with "".
//
// Loaded pages form a back/forward list. The delegate is not retained; destroying the web view cancels
// its load with no callback. Main thread only.

#include "http/URLRequest.h"
#include "http/forward.h"
#include "uikit/View.h"
#include "uikit/WebViewDelegate.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui {

// The platform's data detector bits.
namespace DataDetector {
constexpr std::uint64_t None = 0;
constexpr std::uint64_t PhoneNumber = 1 << 0;
constexpr std::uint64_t Link = 1 << 1;
constexpr std::uint64_t Address = 1 << 2;
constexpr std::uint64_t CalendarEvent = 1 << 3;
constexpr std::uint64_t All = ~std::uint64_t(0);
}

class WebView : public View {
public:
    static constexpr std::size_t kMaximumPageBytes = 16 * 1024 * 1024;

    // A link of the page: its visible text and its address, made absolute against the page's address.
    struct Link {
        std::string text;
        std::string url;
        bool operator==(const Link&) const = default;
    };

    WebView();
    ~WebView() override;

    // Not retained.
    ns::Ref<WebViewDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(const ns::Ref<WebViewDelegate>& delegate) { m_delegate = delegate; }

    void loadRequest(const std::string& url);
    void loadRequest(const http::URLRequest& request);
    // Shows the text as the page; the base address (or "about:blank" when empty) becomes the request
    // address and resolves the page's relative links.
    void loadHTMLString(const std::string& html, const std::string& baseURL);
    // A link of the page followed (navigation type LinkClicked), relative to the page's address.
    void followLink(const std::string& url);
    void reload();
    void stopLoading();
    bool canGoBack() const;
    bool canGoForward() const;
    void goBack();
    void goForward();

    bool isLoading() const { return m_connection != nullptr || m_pendingLocal; }
    // The address of the page shown or loading; empty before the first load.
    const std::string& requestURL() const { return m_request.url; }
    const http::URLRequest& request() const { return m_request; }
    // The HTTP status of the page shown (0 for pages that did not come over HTTP).
    int statusCode() const { return m_statusCode; }

    bool scalesPageToFit = false;
    std::uint64_t dataDetectorTypes = DataDetector::PhoneNumber;
    bool allowsInlineMediaPlayback = false;

    const std::string& pageTitle() const { return m_title; }
    const std::string& pageText() const { return m_text; }
    const std::vector<Link>& pageLinks() const { return m_links; }

    std::string stringByEvaluatingJavaScriptFromString(const std::string& script) const;

    // Reads as "web: ", the page's title, its address, "(loading)" while it loads and the start of its text;
    // paints the title and the text.
    ViewDescription describe() const override;

private:
    class Loader;
    friend class Loader;

    // Where the page that loads goes in the back/forward list.
    enum class HistoryMove { NewPage, Back, Forward, Stay };

    void start(const http::URLRequest& request, WebViewNavigationType type, HistoryMove move);
    void cancelCurrent(bool tell);
    void finish(const std::string& body, int statusCode);
    void fail(const WebViewError& error);
    void showPage(const std::string& html);
    void loadHTML(const std::string& html, const std::string& baseURL, WebViewNavigationType type);
    void loadBundleFile(const std::string& name);
    void postLocal(std::string body, std::int64_t errorCode, std::string message);

    ns::Weak<WebViewDelegate> m_delegate;
    http::URLRequest m_request;
    int m_statusCode = 0;
    std::string m_title;
    std::string m_text;
    std::vector<Link> m_links;
    std::vector<std::string> m_history;
    std::size_t m_historyIndex = 0; // the page shown, when m_history is not empty
    HistoryMove m_pendingMove = HistoryMove::NewPage;
    std::optional<std::string> m_htmlSource; // the text of a page given to loadHTMLString
    std::shared_ptr<http::URLConnection> m_connection;
    std::shared_ptr<Loader> m_loader;
    bool m_pendingLocal = false;
    std::uint64_t m_loadNumber = 0; // tells a local load's posted end from a later load
};

} // namespace ui
