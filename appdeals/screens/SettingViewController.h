#pragma once
// The settings screen: a grouped table of two notice switches (recommendations and followed apps), the
// recommendation of the product by mail, the product's page in the app store, the maker's microblog page,
// the version and the acknowledgements. Shown by "tt://settingView" (a flip from the left, the catalogue's
// settings button) and "tt://mySettingView" (a push, the account screen); a new screen for each opening.
//
// A notice switch posts the user's choice to the app-deals service and keeps it (the user defaults
// "recommendnotice" and "follownotice") only once the service accepted it: when the post fails or is
// cancelled the switch goes back to the kept choice and an alert says so. Destroying the screen cancels its
// posts. Main thread only.

#include "appdeals/screens/AppDealsMailer.h"
#include "framework/TableViewController.h"
#include "framework/URLRequestDelegate.h"
#include "services/AppDealsRequestKeeper.h"
#include "uikit/AlertView.h"

#include <string>
#include <vector>

namespace ui {
class Switch;
}

class SettingViewController : public fw::TableViewController, public fw::URLRequestDelegate, public ui::AlertViewDelegate {
public:
    static constexpr double kRowHeight = 40;
    static constexpr const char* kVersion = "V2.0";
    static constexpr const char* kRecommendNoticeKey = "recommendnotice";
    static constexpr const char* kFollowNoticeKey = "follownotice";
    static constexpr const char* kRecommendMailBody
        = "我在用iPhone应用“趣拾集”，它可以查找、下载很多iPhone免费应用，还不错，不花钱的东西，推荐你也下载一个试试。";
    static constexpr const char* kNoticeFailedMessage = "提醒设置未能保存，请稍后再试。";

    ns::Ref<ui::ViewController> initWithNibName(const std::optional<std::string>& nibName, const ns::Ref<ns::Object>& bundle) override;

    // The switches of the two notices.
    ns::Ref<ui::Switch> recommendSwitch;
    ns::Ref<ui::Switch> favoriteSwitch;

    void setTitleEx(const std::string& text);
    void setControllerTitle(ui::ViewController& controller, const std::string& text);
    // Pops this screen, animated.
    void reply();

    void enablerecommendnotice(const ns::Ref<ns::Object>& sender);
    void enablefavoritenotice(const ns::Ref<ns::Object>& sender);
    // Posts one notice choice: type "recommend" or "follow", value "yes" or "no".
    void postUsersNoticeType(const std::string& type, const std::string& value);

    void recommend();
    void salesinformation();
    void microblogging();

    const ns::Ref<fw::URLRequest>& loadingRequest() const { return m_requests.loadingRequest(); }
    const ns::Ref<AppDealsMailer>& mailer() const { return m_mailer; }
    // The alert that told of the last notice that was not kept; null when none was shown.
    const ns::Ref<ui::AlertView>& noticeFailureAlert() const { return m_noticeFailureAlert; }

    void loadView() override;

    // The model's failure keeps the table's own handling beside the request's.
    using fw::TableViewController::didFailLoadWithError;
    void requestDidStartLoad(const ns::Ref<fw::URLRequest>& request) override;
    void requestDidFinishLoad(const ns::Ref<fw::URLRequest>& request) override;
    void didFailLoadWithError(const ns::Ref<fw::URLRequest>& request, const std::string& error) override;
    void requestDidCancelLoad(const ns::Ref<fw::URLRequest>& request) override;

private:
    // One of the two notices: its type in the service, where the choice is kept, its switch.
    struct Notice {
        const char* type;
        const char* defaultsKey;
        ns::Ref<ui::Switch> SettingViewController::*toggle;
    };
    static const Notice kNotices[2];
    static const Notice* noticeOfType(const std::string& type);
    // The caption of a strings-table key.
    static std::string caption(const std::string& key);

    // A notice post on its way, with the choice kept when the service accepts it.
    struct PendingNotice {
        ns::Weak<fw::URLRequest> request;
        const Notice* notice = nullptr;
        bool on = false;
    };

    ns::Ref<ui::Switch> makeNoticeSwitch(const Notice& notice, void (SettingViewController::*action)(const ns::Ref<ns::Object>&));
    void noticeChanged(const ns::Ref<ns::Object>& sender, const Notice& notice);
    void noticeEnded(const ns::Ref<fw::URLRequest>& request, bool accepted);

    AppDealsRequestKeeper m_requests;
    ns::Ref<AppDealsMailer> m_mailer;
    // In the order sent.
    std::vector<PendingNotice> m_pendingNotices;
    ns::Ref<ui::AlertView> m_noticeFailureAlert;
};
