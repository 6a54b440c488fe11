// The sharing client: the URLs it answers and the platform sheet's flows.

#include "device/Settings.h"
#include "sdk/SharingClient.h"
#include "support/MainLoopFixture.h"
#include "uikit/Application.h"

#include <string>
#include <vector>

using sdk::SharePlatform;
using sdk::ShareResponse;
using sdk::SharingClient;

namespace {

// Records every delegate callback as one string in call order, so a test checks the whole sequence
// of selections, finishes and closes with a single vector comparison.
struct RecordingSharingDelegate : ns::Object, sdk::SharingDelegate {
    std::vector<std::string> calls;
    void didSelectPlatform(SharePlatform platform) override { calls.push_back("select " + std::string(sdk::sharePlatformName(platform))); }
    void didFinishShare(SharePlatform platform, ShareResponse response) override
    {
        // The response is cast to int, so the expected strings below carry the enum's numeric
        // value, such as "finish wxtimeline 200", rather than a name.
        calls.push_back("finish " + std::string(sdk::sharePlatformName(platform)) + " " + std::to_string(static_cast<int>(response)));
    }
    void didCloseShareSheet() override { calls.push_back("close"); }
};

// All twelve platforms in one list. The sheet test expects exactly 12 offered from it, and the
// name round-trip at the end walks each of them.
const std::vector<SharePlatform> kAll = {SharePlatform::Microblog, SharePlatform::WXSession, SharePlatform::WXTimeline,
    SharePlatform::WXFavorite, SharePlatform::SocialNetwork, SharePlatform::SecondSocialNetwork,
    SharePlatform::SecondMessagingSession, SharePlatform::SecondMessagingFeed, SharePlatform::Instagram, SharePlatform::Line,
    SharePlatform::Email, SharePlatform::SMS};

} // namespace

class SharingClientTest : public testing_support::MainLoopFixture {
protected:
    // Each test starts with the client's own URL scheme set to "zvshare" in the shared settings,
    // so that scheme is answered from the first check on.
    SharingClientTest() { device::Settings::shared().setValue("SharingURLScheme", ns::Value("zvshare")); }
};

TEST_F(SharingClientTest, AnswersOnlyTheMessagingAppAndItsOwnScheme)
{
    struct Case {
        const char* url;
        bool handled;
    };
    // Before any WX id is set, a URL on the messaging app's scheme is refused, while the own
    // scheme is answered in either letter case.
    const Case before[] = {{"wx4c4616e23d7b6958://oauth?code=1", false}, {"zvshare://back", true}, {"ZVSHARE://back", true}};
    for (const Case& c : before)
        EXPECT_EQ(SharingClient::handleOpenURL(c.url), c.handled) << c.url;

    // Once the id is set, its scheme is answered case-insensitively. The id one character short
    // ("…ab7") is refused, so the whole scheme must match and a prefix is not enough.
    SharingClient::setWXAppId("wx4c4616e23d7b6958", "secret", "http://127.0.0.1/store");
    const Case after[] = {{"wx4c4616e23d7b6958://oauth?code=1", true}, {"WXAB12CD34EF56AB78://pay", true},
        {"wxab12cd34ef56ab7://x", false}, {"tt://historyView", false}, {"http://127.0.0.1/", false}, {"no scheme", false},
        {"", false}};
    for (const Case& c : after)
        EXPECT_EQ(SharingClient::handleOpenURL(c.url), c.handled) << c.url;
    // handledURLs lists only the answered URLs, in arrival order and spelled as given. It includes
    // the two answered before the id was set and leaves out every refused one.
    EXPECT_EQ(SharingClient::handledURLs(), (std::vector<std::string> {"zvshare://back", "ZVSHARE://back",
                                                "wx4c4616e23d7b6958://oauth?code=1", "WXAB12CD34EF56AB78://pay"}));

    // With the own scheme cleared, a URL whose scheme is also empty is still refused rather than
    // matched against the empty setting.
    device::Settings::shared().setValue("SharingURLScheme", ns::Value(""));
    EXPECT_FALSE(SharingClient::handleOpenURL(":x")) << "an empty own scheme answers nothing";
}

TEST_F(SharingClientTest, AShareThroughTheMessagingAppWaitsForItsAnswer)
{
    SharingClient::setWXAppId("wx01", "secret", "http://127.0.0.1/store");
    auto delegate = ns::alloc<RecordingSharingDelegate>();

    SharingClient::presentShareSheet(nullptr, "key", "look at this", nullptr, kAll, delegate);
    ASSERT_NE(SharingClient::currentSheet(), nullptr);
    EXPECT_EQ(SharingClient::currentSheet()->platforms.size(), 12u);
    // With an id configured, choosing a WX platform returns true, closes the sheet and opens
    // "<id>://share". The delegate hears only of the selection, because the finish waits for the
    // app's answer.
    EXPECT_TRUE(SharingClient::choosePlatform(SharePlatform::WXTimeline));
    EXPECT_EQ(SharingClient::currentSheet(), nullptr);
    EXPECT_EQ(ui::Application::sharedApplication().openedURLs(), (std::vector<std::string> {"wx01://share"}));
    EXPECT_EQ(delegate->calls, (std::vector<std::string> {"select wxtimeline"}));
    // The app's answer arrives on the id's scheme and is handled. The become-active that follows
    // then reports the finish with 200.
    EXPECT_TRUE(SharingClient::handleOpenURL("wx01://done"));
    SharingClient::applicationDidBecomeActive();

    SharingClient::presentShareSheet(nullptr, "key", "again", nullptr, kAll, delegate);
    SharingClient::choosePlatform(SharePlatform::WXSession);
    // Coming back active with no answer URL in between still ends the share, with 5005 as the
    // expected list shows.
    SharingClient::applicationDidBecomeActive(); // back without the app's answer

    EXPECT_EQ(delegate->calls, (std::vector<std::string> {"select wxtimeline", "finish wxtimeline 200",
                                   "select wxsession", "finish wxsession 5005"}));
    // Both shares are recorded, the first keeping the text it was presented with.
    ASSERT_EQ(SharingClient::shares().size(), 2u);
    EXPECT_EQ(SharingClient::shares()[0].text, "look at this");
}

TEST_F(SharingClientTest, OtherPlatformsFinishAtOnceAndTheSheetOffersOnlyItsOwn)
{
    auto delegate = ns::alloc<RecordingSharingDelegate>();
    // This sheet offers only Email and WXSession.
    SharingClient::presentShareSheet(nullptr, "key", "text", nullptr, {SharePlatform::Email, SharePlatform::WXSession}, delegate);
    // SMS is not on the sheet, so the choice fails and the sheet stays open; the WX choice on the
    // next line still succeeds on it.
    EXPECT_FALSE(SharingClient::choosePlatform(SharePlatform::SMS));
    // No WX id is set in this test, so the WX choice opens nothing and finishes at once with 510
    // instead of waiting for an answer.
    EXPECT_TRUE(SharingClient::choosePlatform(SharePlatform::WXSession)); // no messaging-app id configured
    SharingClient::presentShareSheet(nullptr, "key", "text", nullptr, {SharePlatform::Email}, delegate);
    EXPECT_TRUE(SharingClient::choosePlatform(SharePlatform::Email));
    SharingClient::presentShareSheet(nullptr, "key", "text", nullptr, {SharePlatform::Email}, delegate);
    // Closing an open sheet succeeds once and reports "close". After that there is no sheet, so a
    // second close and any choice both fail.
    EXPECT_TRUE(SharingClient::closeShareSheet());
    EXPECT_FALSE(SharingClient::closeShareSheet());
    EXPECT_FALSE(SharingClient::choosePlatform(SharePlatform::Email));

    EXPECT_EQ(delegate->calls, (std::vector<std::string> {"select wxsession", "finish wxsession 510", "select email",
                                   "finish email 200", "close"}));
    // No screen to show a composer over: the mail went to the phone's mail application by link.
    ASSERT_EQ(ui::Application::sharedApplication().openedURLs().size(), 1u);
    // The single opened URL is the mail link; the WX choice opened nothing. The subject is
    // percent-encoded and the body is the shared text as given.
    EXPECT_EQ(ui::Application::sharedApplication().openedURLs().front(), "mailto:?subject=%E5%88%86%E4%BA%AB&body=text");

    // sharePlatformFromName inverts sharePlatformName for each of the twelve platforms, and an
    // unknown name gives nullopt.
    for (SharePlatform platform : kAll)
        EXPECT_EQ(sdk::sharePlatformFromName(sdk::sharePlatformName(platform)), platform);
    EXPECT_EQ(sdk::sharePlatformFromName("nothing"), std::nullopt);
}
