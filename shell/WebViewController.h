#pragma once
// The catch-all web page: every address the navigator shows in the app that no other route takes opens a new
// one. The framework's web-page controller with the app's back button and a right swipe to go back; the tab
// buttons are hidden while the page is shown, and the page reaches down to the bottom of the screen in their
// place. A page that does not open says so on the page, with its address, and in the log: an address no
// screen of the app takes (an unknown "tt://" route) as such, any other failure as a page that could not be
// loaded. Main thread.

#include "framework/WebController.h"

class WebViewController : public fw::WebController {
public:
    ns::Ref<ui::ViewController> initWithNibName(const std::optional<std::string>& nibName, const ns::Ref<ns::Object>& bundle) override;
    void loadView() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void didFailLoadWithError(const ns::Ref<ui::WebView>& webView, const ui::WebViewError& error) override;
    // Goes back when a right swipe has ended.
    void handleSwipeFrom(const ns::Ref<ns::Object>& recognizer);
    // Pops this page, animated.
    void reply();
};
