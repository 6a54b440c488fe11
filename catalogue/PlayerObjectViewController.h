#pragma once
// The screen of one catalogue page, what tabs 1 to 4 show: 1 films, 2 TV series, 3 cartoons, 4 variety
// shows. The navigator makes one per page for the shared route "tt://appProductView/(initWithAppPage:)" (see
// routeClass()) and keeps it for the life of the process.
//
// The list (PlayerObjectDataSource) shows the page's records 40 at a time, loads the next page near the end
// of a scroll (strictly between 0.9 and 1.0 of the scroll range) and reloads the first page on a pull. The
// navigation bar holds a refresh button on the left, a search button on the right and, as its title, the
// category button (TopBarButton_iphone), which slides in the category sheet (CategoryView_iphone); each choice
// there sets, changes or clears one term of the page's filter (CategoryFilter), and the page reloads with the
// new combination. The refresh button reloads with the current one. On Wi-Fi both go to the server; on another
// network a stored first page may answer.
//
// The search button shows the styled search bar of the table controller's search display; what is typed
// goes to the search results screen (PlayerSearchObjectViewController) shown over the list, and cancelling
// hides the bar again. While a list of more than 10 rows is dragged a vertical row slider shows at the right
// edge (RowSlider) and goes 3 to 6 seconds after the last drag or slider move. An advert banner (the space
// banner of the advert client) waits hidden above the tab bar and shows when an advert arrives and the online
// switch "player_adchina" is "yes" (any letter case); while its advertiser's page is full screen the tab
// buttons are hidden.
//
// A tap on a row opens the record: on the film page the shared detail screen gets it
// (handPlayerObjectToDetail), on the other pages the shared episode-set screen of its assetId
// (handPlayerObjectToSet), after the navigator has opened the row's route.
//
// A page number outside 1 to 4 has no data source: an empty list with working bar buttons. The row slider's
// timer holds the slider weakly (RowSlider); nothing keeps the screen alive but the navigator.
// Main thread only.

#include "catalogue/CategoryFilter.h"
#include "catalogue/CategoryViewDelegate_iphone.h"
#include "catalogue/TableNetworkEnabledTableViewController.h"
#include "catalogue/TopBarButtonDelegate_iphone.h"
#include "framework/TableViewController.h"
#include "sdk/SpaceBannerViewDelegate.h"

#include <cstdint>
#include <optional>
#include <string>

namespace ns {
class Class;
}
namespace media {
class AudioPlayer;
}
namespace sdk {
class SpaceBannerView;
}
namespace ui {
class Image;
}

class PlayerObjectDataSource;
class PlayerSearchObjectViewController;
class RowSlider;

class PlayerObjectViewController : public fw::TableViewController,
                                   public TableNetworkEnabledTableViewController,
                                   public TopBarButtonDelegate_iphone,
                                   public CategoryViewDelegate_iphone,
                                   public sdk::SpaceBannerViewDelegate {
public:
    // The route the navigator makes this screen for, and the text of page n ("tt://appProductView/%d").
    static constexpr const char* kRoutePattern = "tt://appProductView/(initWithAppPage:)";
    static constexpr const char* kRouteFormat = "tt://appProductView/%d";
    // The online switch of the banner, and the online parameter that replaces the built-in space id.
    static constexpr const char* kBannerSwitchKey = "player_adchina";
    static constexpr const char* kBannerSpaceIdKey = "player_adchina_appid";
    static constexpr const char* kSearchPlaceholder = "电影、电视剧、演员...";

    // This class as the route table registers it, with initWithAppPage recorded as the initialiser of
    // "(initWithAppPage:)".
    static ns::Class& routeClass();

    // The navigator's entry: the page whose number the text holds (a text that is no number is page 0).
    ns::Ref<PlayerObjectViewController> initWithAppPage(const std::string& page);
    // Hides the bottom bar when the screen is pushed; page 0 until setPage.
    ns::Ref<ui::ViewController> initWithNibName(const std::optional<std::string>& nibName, const ns::Ref<ns::Object>& bundle) override;

    std::int64_t page() const { return m_page; }
    // Builds the page: its title and tab item, the bar buttons, its data source with the unfiltered list.
    void setPage(std::int64_t page);

    // The page's data source (null for a page outside 1 to 4).
    const ns::Ref<PlayerObjectDataSource>& playerObjectDataSource() const { return m_playerObjectDataSource; }
    // The filter terms chosen so far and the suffix handed to the data source ("&q=*:*" until a choice).
    const CategoryFilter& categoryFilter() const { return m_categoryFilter; }
    const std::string& categoryCombination() const { return m_categoryCombination; }

    // Hands the filter suffix to the data source and reloads the list's first page.
    void setCategory(const std::string& category);
    // The title, "<page name>-<text>" or the page name alone, shown on the category button; the tab item
    // keeps the page name.
    void setSubtitle(const std::optional<std::string>& text);
    // The screen's title (the navigation bar shows the category button in its place).
    void setTitleEx(const std::string& text);

    // The page table: "电影", "电视剧", "动漫", "综艺" for 1 to 4 ("动漫" for any other page), and the tab
    // pictures (none for another page).
    static std::string nameForPlayerObjectPage(std::int64_t page);
    static ns::Ref<ui::Image> imageForPlayerObjectPage(std::int64_t page);

    // Bar button actions.
    void refreshToggle(const ns::Ref<ns::Object>& sender);
    void searchToggle(const ns::Ref<ns::Object>& sender);
    // Opens the settings screen ("tt://settingView") and logs the event "mysetting".
    void settingToggle(const ns::Ref<ns::Object>& sender);
    // Plays the bundle sound once, in a player kept until the next sound.
    void audioplayer(const std::string& name, const std::string& type);

    // The category sheet.
    void TopBarButtonSelected(const ns::Ref<TopBarButton_iphone>& button) override;
    void CategoryViewSelected(const ns::Ref<CategoryView_iphone>& categoryView, const std::string& text) override;
    // The sheet has slid in: its mask fades in.
    void animationFinish(const std::string& animationID, bool finished, const ns::Ref<ns::Object>& context);

    // The search bar.
    void initSearchBar();
    void searchBarCancelButtonClicked(const ns::Ref<ui::SearchBar>& searchBar) override;

    // The list.
    bool shouldLoadAtScrollRatio(double ratio) override;
    ns::Ref<fw::TableViewDelegate> createDelegate() override;
    void didSelectObject(const ns::Ref<ns::Object>& object, const ui::IndexPath& indexPath) override;
    void didBeginDragging() override;
    void showModel(bool show) override;
    void didShowModel(bool firstTime) override;
    ui::Rect rectForBannerView() override;

    // The banner.
    void didReceiveAdvert(const ns::Ref<sdk::SpaceBannerView>& banner) override;
    void willEnterFullScreen(const ns::Ref<sdk::SpaceBannerView>& banner) override;
    void didLeaveFullScreen(const ns::Ref<sdk::SpaceBannerView>& banner) override;
    std::optional<sdk::AdvertGender> genderForAdvert(const ns::Ref<sdk::SpaceBannerView>& banner) override;
    std::optional<std::string> postalCodeForAdvert(const ns::Ref<sdk::SpaceBannerView>& banner) override;
    std::optional<std::string> dateOfBirthForAdvert(const ns::Ref<sdk::SpaceBannerView>& banner) override;
    std::optional<std::string> keywordForAdvert(const ns::Ref<sdk::SpaceBannerView>& banner) override;

    // The view's life.
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidUnload() override;
    void didReceiveMemoryWarning() override;

    // What the screen made (null until made).
    const ns::Ref<TopBarButton_iphone>& topBarButton() const { return m_topBarButton; }
    const ns::Ref<CategoryView_iphone>& categoryView() const { return m_categoryView; }
    const ns::Ref<sdk::SpaceBannerView>& bannerAdView() const { return m_bannerAdView; }
    const ns::Ref<RowSlider>& rowSlider() const { return m_rowSlider; }
    const ns::Ref<media::AudioPlayer>& audioPlayer() const { return m_audioPlayer; }

private:
    void setUpBanner();

    std::int64_t m_page = 0;
    ns::Ref<PlayerObjectDataSource> m_playerObjectDataSource;
    CategoryFilter m_categoryFilter;
    std::string m_categoryCombination { CategoryFilter::kAllCategories };
    ns::Ref<TopBarButton_iphone> m_topBarButton;
    ns::Ref<CategoryView_iphone> m_categoryView;
    ns::Ref<sdk::SpaceBannerView> m_bannerAdView;
    ns::Ref<RowSlider> m_rowSlider;
    ns::Ref<media::AudioPlayer> m_audioPlayer;
};
