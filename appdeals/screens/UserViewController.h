#pragma once
// The user statistics: a card with three lines of styled text, how many apps the user downloaded and what
// that saved, how many apps the user looked at and their total price, and how many apps are free for a
// limited time right now with their total value; the third line comes from the app-deals service's
// limited-time list (its "10000" entry, all genres) and reads 0 until the reply arrives.
//
// The screen's TextUserStyleSheet is the global style sheet while the screen lives; the sheet that was global
// before comes back when it goes. Main thread only.

#include "framework/URLRequestDelegate.h"
#include "framework/ViewController.h"
#include "services/AppDealsRequestKeeper.h"

#include <string>

namespace fw {
class StyleSheet;
class StyledTextLabel;
}

class UserViewController : public fw::ViewController, public fw::URLRequestDelegate {
public:
    static constexpr const char* kAllGenresId = "10000";

    // The styled-text label of the third line; from loadView to viewDidUnload.
    ns::Ref<fw::StyledTextLabel> totallabel;

    ~UserViewController() override;

    ns::Ref<ui::ViewController> initWithNibName(const std::optional<std::string>& nibName, const ns::Ref<ns::Object>& bundle) override;
    void setTitleEx(const std::string& text);
    // Pops this screen, animated.
    void reply();

    void loadView() override;
    void viewDidUnload() override;
    // Asks the service for the limited-time list.
    void load();

    // The three lines as XHTML.
    static std::string appdownloadText();
    static std::string appbrowseText();
    static std::string apptotalText(const std::string& count, const std::string& price);

    void requestDidStartLoad(const ns::Ref<fw::URLRequest>& request) override;
    void requestDidFinishLoad(const ns::Ref<fw::URLRequest>& request) override;
    void didFailLoadWithError(const ns::Ref<fw::URLRequest>& request, const std::string& error) override;
    void requestDidCancelLoad(const ns::Ref<fw::URLRequest>& request) override;

    const ns::Ref<fw::URLRequest>& loadingRequest() const { return m_requests.loadingRequest(); }

private:
    ns::Ref<fw::StyleSheet> m_previousStyleSheet;
    AppDealsRequestKeeper m_requests;
};
