#pragma once
// The "My" screen of the app deals: eight fixed entries on the launcher frame (followed apps, user
// statistics, collection, downloaded apps, settings, store review, help, the maker's web page). A tap opens
// the entry's route or link through the navigator and logs the entry's analytics event. Three entries show
// counts: followed apps, played videos and downloaded apps; their sum is the badge of the screen's tab item
// (settabitemBadgeValue, which the followed-apps and downloaded-apps screens send to the shared controller
// of "tt://accountView"). The route pushes it over the screen that opened it, so it has the app's back
// button like the other app-deals screens (the bar's own back item would read that screen's title). Main
// thread only.

#include "appdeals/screens/AccountBadge.h"
#include "appdeals/screens/LauncherScreenController.h"

class AccountViewController : public LauncherScreenController, public AccountBadge {
public:
    static constexpr const char* kRoute = AccountBadge::kAccountRoute;
    static constexpr const char* kPersistenceKey = "account_launcher";

    static constexpr const char* kFavoriteItem = "fb://account_item_favorite";
    static constexpr const char* kUserItem = "fb://account_item_user";
    static constexpr const char* kCollectItem = "fb://account_item_collect";
    static constexpr const char* kShareItem = "fb://account_item_share";
    static constexpr const char* kSettingItem = "fb://account_item_setting";
    static constexpr const char* kCommentItem = "fb://account_item_comment";
    static constexpr const char* kHelpItem = "fb://account_item_help";
    static constexpr const char* kWispenItem = "fb://account_item_wispen";

    ns::Ref<ui::ViewController> initWithNibName(const std::optional<std::string>& nibName, const ns::Ref<ns::Object>& bundle) override;

    // The sum of followed apps, played videos and downloaded apps as the tab item's badge; none at 0.
    void settabitemBadgeValue() override;

    void viewWillAppear(bool animated) override;
    void didSelectItem(const ns::Ref<fw::LauncherView>& launcher, const ns::Ref<fw::LauncherItem>& item) override;

    void showFavorite();
    void showUser();
    void showCollect();
    void showShare();
    void showSetting();
    void showComment();
    void showHelp();
    void showWispen();

    // The store's review page of the product, and the maker's page of iPhone apps (from the settings).
    static std::string reviewPageAddress();
    static std::string makerPageAddress();

protected:
    std::vector<fw::LauncherView::Page> defaultPages() const override;
};
