#pragma once
// The catch-all web page: every address the navigator shows in the app that no other route takes opens a new
// one. The framework's web-page controller with the app's back button and a right swipe to go back; the tab
// buttons are hidden while the page is shown, and the page reaches down to the bottom of the screen in their
// place. Main thread.

#include "framework/WebController.h"

class WebViewController : public fw::WebController {
public:
    ns::Ref<ui::ViewController> initWithNibName(const std::optional<std::string>& nibName, const ns::Ref<ns::Object>& bundle) override;
    void loadView() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    // Goes back when a right swipe has ended.
    void handleSwipeFrom(const ns::Ref<ns::Object>& recognizer);
    // Pops this page, animated.
    void reply();
};
