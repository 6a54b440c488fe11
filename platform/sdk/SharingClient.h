#pragma once
// The sharing client: its configuration (application key, the messaging app's id, secret and link, the
// microblog redirect, the photo-sharing and third-messaging-app settings), the URLs it answers when the
// application is opened with one, and the platform sheet a screen opens to share a text and an image.
//
// The sheet is recorded (currentSheet(); the console shows it and takes a choice). Choosing a platform
// tells the delegate, then shares:
// - e-mail and text message go through the phone's composer, presented from the screen the sheet stood
//   over, or through a "mailto:" or "sms:" link when the phone has no composer for it (ShareComposer); the
//   share ends when the composer does;
// - every other platform is handed to the sharing client's service, which the phone tells (a line of
//   ui::Application::recordPhoneActivity, handOverActivity). For the messaging app's three targets the client
//   then hands the user to that app (ui::Application::openURL with the app id as scheme) and waits; the app's
//   answer (a URL of its scheme, through handleOpenURL) finishes the share as a success, and becoming active
//   without one (applicationDidBecomeActive) as cancelled. Without a messaging-app id those targets fail at
//   once. The others finish at once as a success.
// Each finished share is recorded (shares()).
//
// handleOpenURL answers true for a URL whose scheme is the messaging app's id or the client's own
// callback scheme (the setting "SharingURLScheme"), compared without letter case, and records it.
// Keys, ids and secrets are kept in memory only and never logged. All of it is one shared record, which a
// reset for tests drops. Main thread only.

#include "foundation/Object.h"
#include "sdk/SharePlatform.h"
#include "sdk/SharingDelegate.h"
#include "uikit/Color.h"

#include <optional>
#include <string>
#include <vector>

namespace ui {
class Image;
class ViewController;
}

namespace sdk {

class SharingClient {
public:
    struct Sheet {
        std::string text;
        ns::Ref<ui::Image> image;
        std::vector<SharePlatform> platforms;
    };
    struct Share {
        SharePlatform platform;
        std::string text;
        bool withImage = false;
        ShareResponse response = ShareResponse::Success;
    };

    static void setAppKey(const std::string& appKey);
    static void setWXAppId(const std::string& appId, const std::string& appSecret, const std::string& url);
    static void openSSOWithRedirectURL(const std::string& redirectURL);
    static void setInstagramConfiguration(bool scaleImage, const ui::Color& fillColor);
    static void setLineEnabled(bool enabled);

    // Configuration as set (secrets are not readable).
    static bool hasWXAppId();
    static std::optional<std::string> ssoRedirectURL();
    static bool instagramScalesImage();
    static ui::Color instagramFillColor();
    static bool isLineEnabled();

    static bool handleOpenURL(const std::string& url);
    static const std::vector<std::string>& handledURLs();
    static void applicationDidBecomeActive();

    // Opens the sheet over the controller (replacing one still open). The controller, from which the e-mail
    // and text composers are presented, and the delegate are not retained.
    static void presentShareSheet(const ns::Ref<ui::ViewController>& controller, const std::string& appKey,
        const std::string& text, const ns::Ref<ui::Image>& image, const std::vector<SharePlatform>& platforms,
        const ns::Ref<SharingDelegate>& delegate);
    // The open sheet, if any.
    static const Sheet* currentSheet();
    // A choice on the open sheet; false when no sheet is open or the platform is not on it.
    static bool choosePlatform(SharePlatform platform);
    // Closes the open sheet without a choice; false when none is open.
    static bool closeShareSheet();
    static const std::vector<Share>& shares();
    // What the phone says when a share is handed to the sharing client's service for the platform.
    static std::string handOverActivity(SharePlatform platform);
};

} // namespace sdk
