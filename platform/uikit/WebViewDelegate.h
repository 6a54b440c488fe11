#pragma once
// What a web view asks of and tells its delegate, on the main thread. Every operation is optional.

#include "foundation/Object.h"

#include <cstdint>
#include <string>

namespace ui {

class WebView;

enum class WebViewNavigationType : std::int64_t {
    LinkClicked = 0,
    FormSubmitted = 1,
    BackForward = 2,
    Reload = 3,
    FormResubmitted = 4,
    Other = 5,
};

// Why a page did not load, with the platform's error codes.
struct WebViewError {
    static constexpr std::int64_t kCancelled = -999;
    static constexpr std::int64_t kBadURL = -1000;
    static constexpr std::int64_t kTimedOut = -1001;
    static constexpr std::int64_t kUnsupportedURL = -1002;
    static constexpr std::int64_t kCannotConnectToHost = -1004;
    static constexpr std::int64_t kResourceUnavailable = -1008;
    static constexpr std::int64_t kNotConnectedToInternet = -1009;
    static constexpr std::int64_t kFileDoesNotExist = -1100;
    static constexpr std::int64_t kDataLengthExceedsMaximum = -1103;

    std::int64_t code = 0;
    std::string failingURL;
    std::string message;
};

class WebViewDelegate {
public:
    virtual ~WebViewDelegate() = default;

    // Asked before every load; NO leaves the web view as it was (nothing starts, nothing is told).
    virtual bool shouldStartLoadWithRequest(const ns::Ref<WebView>& webView, const std::string& url, WebViewNavigationType navigationType)
    {
        return true;
    }
    virtual void webViewDidStartLoad(const ns::Ref<WebView>& webView) {}
    // The page arrived, whatever its HTTP status (an error page is a page).
    virtual void webViewDidFinishLoad(const ns::Ref<WebView>& webView) {}
    virtual void didFailLoadWithError(const ns::Ref<WebView>& webView, const WebViewError& error) {}
};

} // namespace ui
