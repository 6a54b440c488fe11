#pragma once
// The followed-apps screen, on the launcher frame: one deletable item per row of the favourites store
// ("fb://favorite_item_<application id>", its stored picture or the app icon), badged with the app's price
// trend ("Free" for limited and free, "Sales" for a price cut). On loading it asks the app-deals service for
// the apps the device follows and refreshes the rows and badges from the reply.
//
// A tap cycles the badge: none -> "Favorite" -> none; a price badge -> "Download"; "Download" starts the
// download: the app is marked downloaded, the service is asked for its link, which opens when it is a web
// address. Removing an item (in editing mode) is confirmed by an alert; the service is then told to unfollow
// the app, and the local row goes only once the service accepted it: a refused or failed unfollow says so in
// an alert and puts the item back.
//
// Main thread only.

#include "appdeals/screens/LauncherScreenController.h"
#include "framework/URLRequestDelegate.h"
#include "services/AppDealsRequestKeeper.h"
#include "uikit/AlertView.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

class FavoriteViewController : public LauncherScreenController, public fw::URLRequestDelegate, public ui::AlertViewDelegate {
public:
    static constexpr const char* kPersistenceKey = "favorite_launcher";
    static constexpr const char* kItemURLPrefix = "fb://favorite_item_";
    static constexpr const char* kIconImageURL = "bundle://Icon.png";
    static constexpr const char* kUnfollowFailedMessage = "取消关注失败，请稍后再试。";

    // The item whose removal is being confirmed.
    ns::Ref<fw::LauncherItem> launcherItem;

    ns::Ref<ui::ViewController> initWithNibName(const std::optional<std::string>& nibName, const ns::Ref<ns::Object>& bundle) override;

    void loadView() override;
    void viewWillAppear(bool animated) override;
    void didReceiveMemoryWarning() override;

    void loadFavoriteSelect(const std::string& udid);
    void postFavoriteEdit(const std::string& applicationId, const std::string& udid);
    void postDownloadApplicationId(const std::string& applicationId);
    void statDownloadApplicationId(const std::string& applicationId);
    // Refreshes the badge of the shared account screen.
    static void settabitembadgevalue();

    bool willRemoveItem(const ns::Ref<fw::LauncherView>& launcher, const ns::Ref<fw::LauncherItem>& item) override;
    void didRemoveItem(const ns::Ref<fw::LauncherView>& launcher, const ns::Ref<fw::LauncherItem>& item) override;
    void didSelectItem(const ns::Ref<fw::LauncherView>& launcher, const ns::Ref<fw::LauncherItem>& item) override;

    void requestDidStartLoad(const ns::Ref<fw::URLRequest>& request) override;
    void requestDidFinishLoad(const ns::Ref<fw::URLRequest>& request) override;
    void didFailLoadWithError(const ns::Ref<fw::URLRequest>& request, const std::string& error) override;
    void requestDidCancelLoad(const ns::Ref<fw::URLRequest>& request) override;

    void clickedButtonAtIndex(const ns::Ref<ui::AlertView>& alertView, std::int64_t buttonIndex) override;

    const ns::Ref<fw::URLRequest>& loadingRequest() const { return m_requests.loadingRequest(); }
    // The badge text of a price trend word; none for a word that is not one.
    static std::optional<std::string> priceBadge(const std::string& priceTrend);

private:
    ns::Ref<fw::URLRequestDelegate> asDelegate();
    void readFollows(const ns::Ref<fw::URLRequest>& request);
    void openDownloadLink(const ns::Ref<fw::URLRequest>& request);
    void unfollowEnded(const ns::Ref<fw::URLRequest>& request, bool accepted);

    ns::Ref<ui::AlertView> m_removeAlert;
    // The unfollows waiting for the service's answer, with the items they removed.
    std::vector<std::pair<ns::Weak<fw::URLRequest>, ns::Ref<fw::LauncherItem>>> m_unfollows;
    AppDealsRequestKeeper m_requests;
};
