#pragma once
// The downloaded-apps screen ("tt://shareView", a new screen for each opening): a launcher grid of the
// product itself and of every app the local statistics mark as downloaded, each badged "Share". A tap shares
// the app by text message (on a phone with a microphone, after a choice sheet) or by mail, with a fixed
// recommendation holding the app's and the product's store links. Removing an app (after a confirmation
// alert) deletes its statistics row and adds its previous price to the running totals of removed apps
// (user defaults "delsharevalue" and "delsharecount"), then refreshes the account screen's badge.
//
// The mail's body is HTML: every text taken from the statistics is escaped and the links are quoted
// attributes, so an app's name or link can never add markup. The confirmation alert is told apart from the
// mail and message result alerts by identity. Main thread only.

#include "appdeals/screens/AppDealsMailer.h"
#include "appdeals/screens/LauncherScreenController.h"
#include "foundation/Value.h"
#include "uikit/ActionSheet.h"
#include "uikit/AlertView.h"
#include "uikit/MessageComposeViewController.h"

#include <optional>
#include <string>

class SQLiteResultRow;

class ShareViewController : public LauncherScreenController, public ui::ActionSheetDelegate,
                            public ui::MessageComposeViewControllerDelegate, public ui::AlertViewDelegate {
public:
    static constexpr const char* kPersistenceKey = "share_launcher";
    static constexpr const char* kItemPrefix = "fb://share_item_";
    static constexpr const char* kProductId = "plomtrix";
    static constexpr const char* kProductExpiry = "2015-10-01";
    static constexpr const char* kProductImage = "Icon.png";
    static constexpr const char* kDeletedCountKey = "delsharecount";
    static constexpr const char* kDeletedValueKey = "delsharevalue";

    ns::Ref<ui::ViewController> initWithNibName(const std::optional<std::string>& nibName, const ns::Ref<ns::Object>& bundle) override;

    // The item whose removal is being confirmed.
    ns::Ref<fw::LauncherItem> launcherItem;
    // The information of the app being shared (a dictionary; see transmitResultiteminfo).
    ns::Value shareiteminfo;

    const ns::Ref<AppDealsMailer>& mailer() const { return m_mailer; }
    // The removal confirmation on show; null when none is.
    const ns::Ref<ui::AlertView>& removalAlert() const { return m_removalAlert; }

    void loadView() override;
    void viewWillAppear(bool animated) override;
    void didReceiveMemoryWarning() override;

    // Refreshes the account screen's badge.
    void settabitembadgevalue();

    void didSelectItem(const ns::Ref<fw::LauncherView>& launcher, const ns::Ref<fw::LauncherItem>& item) override;
    bool willRemoveItem(const ns::Ref<fw::LauncherView>& launcher, const ns::Ref<fw::LauncherItem>& item) override;
    void didRemoveItem(const ns::Ref<fw::LauncherView>& launcher, const ns::Ref<fw::LauncherItem>& item) override;

    // Fills shareiteminfo from a statistics row ("applicationId", "name", ..., "launcherImage").
    void transmitResultiteminfo(const ns::Ref<SQLiteResultRow>& row);

    void shareApp();
    void emailShareApp();
    void messageShareApp();
    void displayMessageComposerSheet(const std::optional<std::string>& recipient, const std::string& subject, const std::string& body);
    // Opens "sms:<recipient>" through the navigator (the system's messages; the text is not passed).
    static void launchMessageAppOnDevice(const std::optional<std::string>& recipient);

    // The share sheet: 0 mail, 1 text message, the cancel button nothing.
    void clickedButtonAtIndex(const ns::Ref<ui::ActionSheet>& actionSheet, std::int64_t buttonIndex) override;
    // The removal confirmation: 0 removes the item; the result alerts remove nothing.
    void clickedButtonAtIndex(const ns::Ref<ui::AlertView>& alertView, std::int64_t buttonIndex) override;
    void didFinishWithResult(const ns::Ref<ui::MessageComposeViewController>& controller, ui::MessageComposeResult result) override;

    // The texts of a share of the app, dated with the day given ("yyyy-MM-dd").
    static std::string mailBody(const ns::Value& info, const std::string& day);
    static std::string messageBody(const ns::Value& info, const std::string& day);

protected:
    std::vector<fw::LauncherView::Page> defaultPages() const override;

private:
    static std::string today();
    // The app's store link; the product's own item, which has no id, links to the product.
    static std::string appStoreLink(const ns::Value& info);
    void showProductInfo(const ns::Ref<fw::LauncherItem>& item);

    ns::Ref<AppDealsMailer> m_mailer;
    ns::Ref<ui::AlertView> m_removalAlert;
};
