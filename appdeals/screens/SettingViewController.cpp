/*
 * Builds the settings table and keeps the two notice switches in step with the app-deals service.
 * kNotices ties each notice's service type to its user-defaults key and, through a member pointer,
 * to its switch. The switch handlers post the new choice. The finish, failure and cancel callbacks
 * report to m_requests and hand notice requests to noticeEnded. On acceptance noticeEnded writes
 * the choice to the user defaults; on failure it resets the switch and shows an alert.
 * m_pendingNotices holds the posts in the order sent, each with the choice it would keep.
 */
#include "appdeals/screens/SettingViewController.h"

#include "appdeals/AppDealsLinks.h"
#include "appdeals/screens/AppDealsNavigation.h"
#include "foundation/Bundle.h"
#include "foundation/ThreadCheck.h"
#include "foundation/UserDefaults.h"
#include "framework/OpenURL.h"
#include "framework/SectionedDataSource.h"
#include "framework/TableControlItem.h"
#include "framework/TableTextItem.h"
#include "framework/URLRequest.h"
#include "services/AppDealsRequests.h"
#include "uikit/Color.h"
#include "uikit/Device.h"
#include "uikit/NavigationController.h"
#include "uikit/Switch.h"

#include <algorithm>

// Order matters: initWithNibName and both switch handlers index entry 0 as the recommend notice
// and entry 1 as the follow notice.
const SettingViewController::Notice SettingViewController::kNotices[2] = {
    { "recommend", kRecommendNoticeKey, &SettingViewController::recommendSwitch },
    { "follow", kFollowNoticeKey, &SettingViewController::favoriteSwitch },
};

// Null for an unknown type; postUsersNoticeType still sends such a post but records nothing, so
// its answer changes neither the defaults nor a switch.
const SettingViewController::Notice* SettingViewController::noticeOfType(const std::string& type)
{
    for (const Notice& notice : kNotices)
        if (type == notice.type)
            return &notice;
    return nullptr;
}

ns::Ref<ui::ViewController> SettingViewController::initWithNibName(const std::optional<std::string>& nibName,
    const ns::Ref<ns::Object>& bundle)
{
    tableViewStyle = ui::TableViewStyle::Grouped;
    if (!fw::TableViewController::initWithNibName(nibName, bundle))
        return nullptr;
    auto me = self<SettingViewController>();
    m_mailer = ns::alloc<AppDealsMailer>()->initWithScreen(me, std::static_pointer_cast<ui::AlertViewDelegate>(me));
    setTitleEx(caption("MySetting"));
    AppDealsNavigation::installBackButton(*this, ui::Action(me, &SettingViewController::reply));

    // The switches are made before the rows that show them, and each starts from the kept choice.
    recommendSwitch = makeNoticeSwitch(kNotices[0], &SettingViewController::enablerecommendnotice);
    favoriteSwitch = makeNoticeSwitch(kNotices[1], &SettingViewController::enablefavoritenotice);
    std::vector<ns::Ref<ns::Object>> notices {
        fw::TableTextItem::itemWithText(caption("PushNotice")),
        fw::TableControlItem::itemWithCaption(caption("PushRecommend"), recommendSwitch),
        fw::TableControlItem::itemWithCaption(caption("PushFavorite"), favoriteSwitch),
    };
    std::vector<ns::Ref<ns::Object>> about {
        fw::TableTextItem::itemWithText(caption("Recommend"), ui::Action(me, &SettingViewController::recommend)),
        fw::TableTextItem::itemWithText(caption("Sales Information"), ui::Action(me, &SettingViewController::salesinformation)),
        fw::TableTextItem::itemWithText(caption("MicroBlogging"), ui::Action(me, &SettingViewController::microblogging)),
        fw::TableTextItem::itemWithText(caption("Version") + " " + kVersion),
        fw::TableTextItem::itemWithText(caption("Acknowledgements")),
    };
    // Two sections, both with empty headers.
    setDataSource(fw::SectionedDataSource::dataSourceWithItems({ notices, about }, { "", "" }));
    return me;
}

ns::Ref<ui::Switch> SettingViewController::makeNoticeSwitch(const Notice& notice,
    void (SettingViewController::*action)(const ns::Ref<ns::Object>&))
{
    auto toggle = std::static_pointer_cast<ui::Switch>(ns::alloc<ui::Switch>()->initWithFrame(ui::Rect(0, 0, ui::Switch::kSize.width, ui::Switch::kSize.height)));
    toggle->setOn(ns::UserDefaults::standardUserDefaults().boolForKey(notice.defaultsKey));
    toggle->addTarget(ui::Action(self<SettingViewController>(), action), ui::ControlEvent::ValueChanged);
    return toggle;
}

std::string SettingViewController::caption(const std::string& key)
{
    return ns::Bundle::mainBundle().localizedStringForKey(key);
}

void SettingViewController::loadView()
{
    ns::checkMainThread();
    fw::TableViewController::loadView();
    auto table = tableView();
    table->rowHeight = kRowHeight;
    table->setBackgroundColor(ui::Color::fromRGB255(239, 239, 239));
}

void SettingViewController::setTitleEx(const std::string& text)
{
    AppDealsNavigation::setTitleEx(*this, text);
}

void SettingViewController::setControllerTitle(ui::ViewController& controller, const std::string& text)
{
    AppDealsNavigation::setControllerTitle(controller, text);
}

void SettingViewController::reply()
{
    if (auto navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}

void SettingViewController::enablerecommendnotice(const ns::Ref<ns::Object>& sender)
{
    noticeChanged(sender, kNotices[0]);
}

void SettingViewController::enablefavoritenotice(const ns::Ref<ns::Object>& sender)
{
    noticeChanged(sender, kNotices[1]);
}

void SettingViewController::noticeChanged(const ns::Ref<ns::Object>& sender, const Notice& notice)
{
    // A sender that is not a switch is ignored.
    auto toggle = std::dynamic_pointer_cast<ui::Switch>(sender);
    if (!toggle)
        return;
    // The defaults stay untouched here; only an accepted answer changes them.
    postUsersNoticeType(notice.type, toggle->isOn() ? "yes" : "no");
}

void SettingViewController::postUsersNoticeType(const std::string& type, const std::string& value)
{
    auto request = AppDealsRequests::noticePost(ui::Device::currentDevice().identifierForVendor(), type, value,
        std::static_pointer_cast<fw::URLRequestDelegate>(self<SettingViewController>()));
    // Recorded before sending: a request may end inside send.
    if (const Notice* notice = noticeOfType(type))
        m_pendingNotices.push_back(PendingNotice { request, notice, value == "yes" });
    m_requests.sendRequest(request);
}

void SettingViewController::noticeEnded(const ns::Ref<fw::URLRequest>& request, bool accepted)
{
    const auto sent = std::find_if(m_pendingNotices.begin(), m_pendingNotices.end(),
        [&](const PendingNotice& pending) { return pending.request.lock() == request; });
    if (sent == m_pendingNotices.end())
        return;
    // Copied because the erase below invalidates the iterator.
    const PendingNotice ended = *sent;
    auto& defaults = ns::UserDefaults::standardUserDefaults();
    if (accepted) {
        // Example for one notice, posts "yes" then "no": if "no" is accepted first, the kept
        // choice becomes off and the "yes" post is dropped, so its late answer does nothing. If
        // "yes" is accepted first, only it is dropped, and the "no" post still decides later.
        defaults.setBool(ended.on, ended.notice->defaultsKey);
        // Earlier posts of the same notice are superseded: their late answers change nothing.
        const auto superseded = std::remove_if(m_pendingNotices.begin(), sent + 1,
            [&](const PendingNotice& pending) { return pending.notice == ended.notice; });
        m_pendingNotices.erase(superseded, sent + 1);
        return;
    }
    m_pendingNotices.erase(sent);
    // The switch is reset only when no other post of this notice is still on its way, so a newer
    // choice in flight is not undone.
    const bool stillSending = std::any_of(m_pendingNotices.begin(), m_pendingNotices.end(),
        [&](const PendingNotice& pending) { return pending.notice == ended.notice; });
    // The member pointer resolves to this screen's switch for the notice.
    if (auto& toggle = this->*(ended.notice->toggle); toggle && !stillSending)
        toggle->setOn(defaults.boolForKey(ended.notice->defaultsKey));
    // Kept in m_noticeFailureAlert, replacing any earlier one.
    m_noticeFailureAlert = AppDealsMailer::showResultAlert(kNoticeFailedMessage,
        std::static_pointer_cast<ui::AlertViewDelegate>(self<SettingViewController>()));
}

void SettingViewController::recommend()
{
    // No recipient and no attachment; the mailer gets the subject and body as plain text.
    m_mailer->sendMail(AppDealsMailer::Mail { .recipient = std::nullopt, .subject = caption("你也来试试?"), .body = kRecommendMailBody,
        .isHTML = false, .transition = ui::ModalTransitionStyle::CoverVertical, .attachment = std::nullopt });
}

void SettingViewController::salesinformation()
{
    fw::OpenURL(AppDealsLinks::productStoreLink());
}

void SettingViewController::microblogging()
{
    fw::OpenURL(AppDealsLinks::microblogLink());
}

void SettingViewController::requestDidStartLoad(const ns::Ref<fw::URLRequest>& request)
{
    m_requests.requestDidStart(request);
}

void SettingViewController::requestDidFinishLoad(const ns::Ref<fw::URLRequest>& request)
{
    ns::checkMainThread();
    m_requests.requestDidEnd(request);
    // The notice's reply carries nothing the screen uses: that it came is what counts.
    if (AppDealsRequests::tagOf(request) == AppDealsRequests::kNoticeTag)
        noticeEnded(request, true);
}

void SettingViewController::didFailLoadWithError(const ns::Ref<fw::URLRequest>& request, const std::string& error)
{
    ns::checkMainThread();
    m_requests.requestDidFail(request, error, "SettingViewController");
    // Every failure goes to noticeEnded, which ignores requests that are not pending notice posts.
    noticeEnded(request, false);
}

void SettingViewController::requestDidCancelLoad(const ns::Ref<fw::URLRequest>& request)
{
    m_requests.requestDidEnd(request);
    noticeEnded(request, false);
}
