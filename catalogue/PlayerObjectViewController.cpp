/*
 * Drives one catalogue tab screen. setPage builds the page: its title and tab item, the two bar
 * buttons, and a data source set to the unfiltered combination. Choices in the category sheet feed
 * CategoryFilter, and its combination goes back to the data source through setCategory, which
 * reloads the list. loadView adds the hidden search bar, the category button as the title view,
 * the table and the row slider; viewDidLoad adds the hidden banner. The banner delegate methods
 * decide when the banner shows and hide the tab buttons while it is full screen.
 */
#include "catalogue/PlayerObjectViewController.h"

#include "catalogue/CategoryView_iphone.h"
#include "catalogue/InterfaceSound.h"
#include "catalogue/PlayerDetailReceiver.h"
#include "catalogue/PlayerObject.h"
#include "catalogue/PlayerObjectDataSource.h"
#include "catalogue/PlayerSearchObjectViewController.h"
#include "catalogue/PlayerSetHandOver.h"
#include "catalogue/RowSlider.h"
#include "catalogue/SharedTabBar.h"
#include "catalogue/TableViewNetworkEnabledDelegate.h"
#include "catalogue/TopBarButton_iphone.h"
#include "core/BaseViewController.h"
#include "core/UIBarButtonItemCustomImage.h"
#include "core/UIDeviceSystemVersion.h"
#include "foundation/Class.h"
#include "foundation/Text.h"
#include "framework/OpenURL.h"
#include "framework/TableItem.h"
#include "sdk/AdvertSettings.h"
#include "sdk/Analytics.h"
#include "sdk/SpaceBannerView.h"
#include "uikit/Animation.h"
#include "uikit/BarButtonItem.h"
#include "uikit/Color.h"
#include "uikit/Font.h"
#include "uikit/Image.h"
#include "uikit/ImageView.h"
#include "uikit/Layer.h"
#include "uikit/NavigationController.h"
#include "uikit/NavigationItem.h"
#include "uikit/SearchBar.h"
#include "uikit/SearchBarBackground.h"
#include "uikit/SearchBarTextField.h"
#include "uikit/TabBarItem.h"

#include <array>

namespace {

// The 49 points of the tab buttons under every catalogue page.
constexpr double kCatalogueTabBarHeight = 49;
// The category sheet: the bar and the wheel, above the tab buttons.
constexpr double kCategorySheetTop = 261 + kCatalogueTabBarHeight;
// Seconds for the sheet to slide in, and again for its mask to fade in.
constexpr double kCategorySlideDuration = 0.3;
// Seconds between banner refreshes.
constexpr double kBannerRefreshInterval = 20;
// The list loads its next page strictly inside this part of the scroll range (0.9 in single precision,
// as the list's own scroll arithmetic has it).
constexpr double kCatalogueLoadRatio = 0.9f;

// One tab: its title, its tab picture, and the page name handed to the data source.
struct CataloguePage {
    const char* name;
    const char* tabImage;
    const char* queryName;
};

// Indexed by page number minus one. The last two pages share a tab picture.
constexpr std::array<CataloguePage, 4> kCataloguePages { {
    { "电影", "tabbar_limitfree.png", "film" },
    { "电视剧", "tabbar_reduceprice.png", "television" },
    { "动漫", "tabbar_appfree.png", "cartoon" },
    { "综艺", "tabbar_appfree.png", "arts" },
} };

// Maps a page number to its entry, or null outside 1 to 4; e.g. page 4 gives index 3 and page 0
// gives null.
const CataloguePage* cataloguePage(std::int64_t page)
{
    if (page < 1 || page > static_cast<std::int64_t>(kCataloguePages.size()))
        return nullptr;
    return &kCataloguePages[static_cast<std::size_t>(page - 1)];
}

// A bar button with an empty title in the given custom-image style. The width is set only if the
// button was made.
ns::Ref<ui::BarButtonItem> catalogueBarButton(std::int64_t style, double width, const ui::Action& action)
{
    auto item = UIBarButtonItemCustomImage::initWithTitleEx(ns::alloc<ui::BarButtonItem>(), "", style, action);
    if (item)
        item->width = width;
    return item;
}

ns::Ref<ui::ImageView> catalogueImageView(const char* name)
{
    return ns::alloc<ui::ImageView>()->initWithImage(ui::Image::imageNamed(name));
}

} // namespace

// The static local registers the initialiser once, on the first call; every later call returns the
// same class.
ns::Class& PlayerObjectViewController::routeClass()
{
    static ns::Class& routed
        = ns::Class::of<PlayerObjectViewController>().addInitialiser("initWithAppPage:", &PlayerObjectViewController::initWithAppPage);
    return routed;
}

// A text that holds no number reads as page 0, which gets no data source in setPage.
ns::Ref<PlayerObjectViewController> PlayerObjectViewController::initWithAppPage(const std::string& page)
{
    if (!init())
        return nullptr;
    setPage(ns::integerValue(page));
    return self<PlayerObjectViewController>();
}

ns::Ref<ui::ViewController> PlayerObjectViewController::initWithNibName(
    const std::optional<std::string>& nibName, const ns::Ref<ns::Object>& bundle)
{
    if (!fw::TableViewController::initWithNibName(nibName, bundle))
        return nullptr;
    hidesBottomBarWhenPushed = true;
    // Page 0 until setPage; cataloguePage rejects it, so nothing page-specific exists yet.
    m_page = 0;
    return self<ui::ViewController>();
}

std::string PlayerObjectViewController::nameForPlayerObjectPage(std::int64_t page)
{
    const CataloguePage* known = cataloguePage(page);
    // Unknown pages fall back to the third entry's name, so they still get a title.
    return known ? known->name : kCataloguePages[2].name;
}

ns::Ref<ui::Image> PlayerObjectViewController::imageForPlayerObjectPage(std::int64_t page)
{
    const CataloguePage* known = cataloguePage(page);
    // Unknown pages get no tab picture.
    return known ? ui::Image::imageNamed(known->tabImage) : nullptr;
}

void PlayerObjectViewController::setPage(std::int64_t page)
{
    m_page = page;
    setTitleEx(nameForPlayerObjectPage(page));
    setTabBarItem(ns::alloc<ui::TabBarItem>()->initWithTitle(title(), imageForPlayerObjectPage(page), 0));

    // The bar buttons' spacing depends on the system version.
    const double space = UIDeviceSystemVersion::byVersion7(0.0, -12.0);
    auto controller = self<PlayerObjectViewController>();
    BaseViewController::setLeftNavigationBarItem(*this,
        catalogueBarButton(UIBarButtonItemCustomImage::kStyleAction, 44, ui::Action(controller, &PlayerObjectViewController::refreshToggle)),
        space);
    BaseViewController::setRightNavigationBarItem(*this,
        catalogueBarButton(UIBarButtonItemCustomImage::kStyleSearch, 60, ui::Action(controller, &PlayerObjectViewController::searchToggle)),
        space);

    const CataloguePage* known = cataloguePage(page);
    // A null data source for an unknown page leaves the list empty, while the bar buttons still
    // work.
    m_playerObjectDataSource = known ? ns::alloc<PlayerObjectDataSource>()->initWithSearchQuery(known->queryName) : nullptr;
    // The filter and its combination are reset before the source is set, so the first load is
    // unfiltered.
    m_categoryFilter = CategoryFilter();
    m_categoryCombination = std::string(CategoryFilter::kAllCategories);
    if (m_playerObjectDataSource)
        m_playerObjectDataSource->setCategory(m_categoryCombination);
    setDataSource(m_playerObjectDataSource);
}

void PlayerObjectViewController::setCategory(const std::string& category)
{
    // Without a data source there is nothing to filter or reload.
    if (!m_playerObjectDataSource)
        return;
    m_playerObjectDataSource->setCategory(category);
    reload();
}

void PlayerObjectViewController::setSubtitle(const std::optional<std::string>& text)
{
    const std::string name = nameForPlayerObjectPage(m_page);
    // For example, a subtitle "X" on page 2 gives the second entry's name, then "-X". No subtitle
    // gives the name alone.
    setTitleEx(text ? name + "-" + *text : name);
    tabBarItem()->title = name;
    // The category button stands in the title's place: it shows the title, or nobody would see it.
    if (m_topBarButton)
        m_topBarButton->updateText(title());
}

void PlayerObjectViewController::setTitleEx(const std::string& text)
{
    setTitle(text);
}

void PlayerObjectViewController::refreshToggle(const ns::Ref<ns::Object>&)
{
    // Reloads the first page with the filter the user already has, unchanged.
    setCategory(m_categoryCombination);
}

void PlayerObjectViewController::searchToggle(const ns::Ref<ns::Object>&)
{
    // loadView leaves the bar at alpha 0. This makes it visible and puts the cursor in it.
    if (auto bar = searchBar()) {
        bar->setAlpha(1);
        bar->becomeFirstResponder();
    }
}

void PlayerObjectViewController::settingToggle(const ns::Ref<ns::Object>&)
{
    fw::OpenURL("tt://settingView");
    sdk::Analytics::event("mysetting");
}

void PlayerObjectViewController::audioplayer(const std::string& name, const std::string& type)
{
    m_audioPlayer = playInterfaceSound(name, type);
}

void PlayerObjectViewController::TopBarButtonSelected(const ns::Ref<TopBarButton_iphone>&)
{
    // Over the navigation bar as well, leaving the tab buttons free: the sheet's room is the navigation's view,
    // below the status bar.
    auto navigation = navigationController();
    const auto host = navigation ? navigation->view() : view();
    // With a host 480 high, the sheet starts at y 170 (480 − 310), is 431 high (480 − 49), and
    // slides up to y 0.
    const double height = host->bounds().height();
    const ui::Rect below(0, height - kCategorySheetTop, CategoryView_iphone::kWidth, height - kCatalogueTabBarHeight);
    // The sheet is made once and kept. It learns the page only when it is made.
    if (!m_categoryView) {
        m_categoryView = std::static_pointer_cast<CategoryView_iphone>(ns::alloc<CategoryView_iphone>()->initWithFrame(below));
        m_categoryView->setDelegate(self<PlayerObjectViewController>());
        m_categoryView->setCategorytype(m_page);
    }
    // The sheet is restored and put back at its starting frame on every opening, so it always
    // slides in from the same place.
    m_categoryView->recoverView();
    m_categoryView->setFrame(below);
    // Adding it again on each opening also brings it to the front of the host.
    host->addSubview(m_categoryView);

    ui::Animation::beginAnimations("categoryView");
    ui::Animation::setAnimationDuration(kCategorySlideDuration);
    // animationFinish runs when the slide ends, to start the mask fade.
    ui::Animation::setAnimationDelegate(self<PlayerObjectViewController>(), &PlayerObjectViewController::animationFinish);
    m_categoryView->setFrame(ui::Rect(0, 0, CategoryView_iphone::kWidth, height - kCatalogueTabBarHeight));
    ui::Animation::commitAnimations();
}

void PlayerObjectViewController::animationFinish(const std::string&, bool, const ns::Ref<ns::Object>&)
{
    // Nothing to fade without a sheet or its mask.
    if (!m_categoryView || !m_categoryView->maskview())
        return;
    ui::Animation::beginAnimations("categoryMask");
    ui::Animation::setAnimationDuration(kCategorySlideDuration);
    m_categoryView->maskview()->setAlpha(1);
    ui::Animation::commitAnimations();
}

void PlayerObjectViewController::CategoryViewSelected(const ns::Ref<CategoryView_iphone>&, const std::string& text)
{
    const auto choice = CategoryFilter::choiceFromPickerText(text);
    // Picker text that gives no choice changes nothing: no title, no filter, no reload.
    if (!choice)
        return;
    if (m_topBarButton)
        m_topBarButton->updateText(CategoryFilter::titleForChoice(*choice, nameForPlayerObjectPage(m_page)));
    // The choice sets, changes or clears one term. The whole combination is then rebuilt and sent,
    // which reloads the first page.
    m_categoryFilter.applyChoice(*choice);
    m_categoryCombination = m_categoryFilter.combination();
    setCategory(m_categoryCombination);
}

void PlayerObjectViewController::initSearchBar()
{
    auto bar = searchBar();
    if (!bar)
        return;
    bar->setDelegate(self<PlayerObjectViewController>());
    bar->tintColor = ui::Color::fromRGB255(32, 162, 232);
    bar->setBackgroundColor(ui::Color::clearColor());
    bar->setPlaceholder(kSearchPlaceholder);
    // The cancel button is how the user leaves the search and hides the bar again.
    bar->setShowsCancelButton(true);

    // Only the first stock background view is removed. The picture below replaces it at index 0,
    // behind the other subviews.
    for (const auto& part : bar->subviews()) {
        if (std::dynamic_pointer_cast<ui::SearchBarBackground>(part)) {
            part->removeFromSuperview();
            break;
        }
    }
    auto background = catalogueImageView("playersearch_searchbar.png");
    background->setFrame(bar->bounds());
    bar->insertSubviewAtIndex(background, 0);

    // Only the first text field found is styled.
    for (const auto& part : bar->subviews()) {
        auto field = std::dynamic_pointer_cast<ui::SearchBarTextField>(part);
        if (!field)
            continue;
        field->borderStyle = ui::TextBorderStyle::None;
        field->setFont(ui::Font::systemFontOfSize(15));
        field->textColor = ui::Color::fromRGB255(103, 95, 82);
        field->layer()->cornerRadius = 8;
        field->layer()->masksToBounds = true;
        field->layer()->borderColor = ui::Color::fromRGB255(199, 199, 199);
        field->layer()->borderWidth = 0.8;
        field->layer()->opacity = 0.8;
        field->setBackgroundColor(ui::Color::whiteColor());
        field->background = ui::Image::imageNamed("playersearch_searchtext.png");
        field->leftView = catalogueImageView("playersearch_searchicon.png");
        field->leftViewMode = ui::TextFieldViewMode::Always;
        break;
    }
}

void PlayerObjectViewController::searchBarCancelButtonClicked(const ns::Ref<ui::SearchBar>& searchBar)
{
    fw::TableViewController::searchBarCancelButtonClicked(searchBar);
    // The base handles the cancel first; the bar is then hidden as it was before the search
    // button.
    if (searchBar)
        searchBar->setAlpha(0);
}

bool PlayerObjectViewController::shouldLoadAtScrollRatio(double ratio)
{
    // The limit is single-precision 0.9, a hair under 0.9, so a double ratio of exactly 0.9
    // already loads; a ratio of 1.0 or more never does.
    return ratio > kCatalogueLoadRatio && ratio < 1.0;
}

ns::Ref<fw::TableViewDelegate> PlayerObjectViewController::createDelegate()
{
    return ns::alloc<TableViewNetworkEnabledDelegate>()->initWithController(self<PlayerObjectViewController>(), true, true);
}

void PlayerObjectViewController::didSelectObject(const ns::Ref<ns::Object>& object, const ui::IndexPath& indexPath)
{
    // The base goes first; the record is then handed on as well.
    fw::TableViewController::didSelectObject(object, indexPath);
    auto item = std::dynamic_pointer_cast<fw::TableItem>(object);
    // Rows whose item carries no PlayerObject are ignored after the base handling.
    auto record = item ? std::dynamic_pointer_cast<PlayerObject>(item->userInfo) : nullptr;
    if (!record)
        return;
    // Page 1, films, goes to the detail screen; every other page goes to the record's episode set.
    if (m_page == 1)
        handPlayerObjectToDetail(record);
    else
        handPlayerObjectToSet(record);
}

void PlayerObjectViewController::didBeginDragging()
{
    fw::TableViewController::didBeginDragging();
    // Each new drag tells the row slider to show.
    if (m_rowSlider)
        m_rowSlider->scrollSliderView();
}

void PlayerObjectViewController::showModel(bool show)
{
    fw::TableViewController::showModel(show);
    // The slider is refreshed whenever the model is shown or hidden.
    if (m_rowSlider)
        m_rowSlider->refreshSliderView();
}

void PlayerObjectViewController::didShowModel(bool firstTime)
{
    fw::TableViewController::didShowModel(firstTime);
    // After the model is shown, the slider scrolls the table to the top.
    if (m_rowSlider)
        m_rowSlider->scrollTableViewToTop();
}

ui::Rect PlayerObjectViewController::rectForBannerView()
{
    // The slider adjusts the base rectangle for the banner.
    return RowSlider::rectForBannerView(fw::TableViewController::rectForBannerView());
}

void PlayerObjectViewController::setUpBanner()
{
    // The online parameter, when present, replaces the built-in space id.
    const std::string spaceId = sdk::Analytics::getConfigParams(kBannerSpaceIdKey).value_or(sdk::AdvertSettings::bannerSpaceId());
    const ui::Size size = sdk::SpaceBannerView::sizeForCurrentDevice();
    m_bannerAdView = sdk::SpaceBannerView::bannerWithSpaceId(spaceId, size, self<PlayerObjectViewController>());
    // Without a banner the screen simply has none.
    if (!m_bannerAdView)
        return;
    const ui::Rect bounds = view()->bounds();
    // Centred and just above the tab buttons; e.g. a 320×480 view and a 320×50 banner give x 0, y
    // 381.
    m_bannerAdView->setFrame(ui::Rect((bounds.width() - size.width) / 2,
        bounds.height() - size.height - kCatalogueTabBarHeight, size.width, size.height));
    // It stays above the tab buttons when the view takes its final size under the navigation bar.
    m_bannerAdView->autoresizingMask
        = ui::Autoresizing::FlexibleTopMargin | ui::Autoresizing::FlexibleLeftMargin | ui::Autoresizing::FlexibleRightMargin;
    m_bannerAdView->setPresentingController(self<PlayerObjectViewController>());
    m_bannerAdView->setAnimationMask(sdk::SpaceBannerView::kAllAnimations);
    m_bannerAdView->setRefreshInterval(kBannerRefreshInterval);
    m_bannerAdView->setAccelerometerEnabled(false);
    // Hidden until an advert arrives and didReceiveAdvert checks the switch.
    m_bannerAdView->setHidden(true);
    view()->addSubview(m_bannerAdView);
}

void PlayerObjectViewController::didReceiveAdvert(const ns::Ref<sdk::SpaceBannerView>& banner)
{
    // Each advert checks the switch again, so switching it off hides the banner at its next
    // advert.
    if (banner)
        banner->setHidden(!sdk::Analytics::isConfigSwitchOn(kBannerSwitchKey));
}

void PlayerObjectViewController::willEnterFullScreen(const ns::Ref<sdk::SpaceBannerView>&)
{
    // The tab buttons go while the advertiser's page is full screen, and come back in
    // didLeaveFullScreen.
    showSharedTabBar(false);
}

void PlayerObjectViewController::didLeaveFullScreen(const ns::Ref<sdk::SpaceBannerView>&)
{
    showSharedTabBar(true);
}

std::optional<sdk::AdvertGender> PlayerObjectViewController::genderForAdvert(const ns::Ref<sdk::SpaceBannerView>&)
{
    // The banner delegate answers this and the three methods below with fixed values, the same for
    // every banner.
    return sdk::AdvertGender::Male;
}

std::optional<std::string> PlayerObjectViewController::postalCodeForAdvert(const ns::Ref<sdk::SpaceBannerView>&)
{
    return std::string("100032");
}

std::optional<std::string> PlayerObjectViewController::dateOfBirthForAdvert(const ns::Ref<sdk::SpaceBannerView>&)
{
    return std::string("20120812");
}

std::optional<std::string> PlayerObjectViewController::keywordForAdvert(const ns::Ref<sdk::SpaceBannerView>&)
{
    return std::string("Business");
}

void PlayerObjectViewController::loadView()
{
    fw::TableViewController::loadView();
    auto controller = self<PlayerObjectViewController>();

    // The search controller is set first, because searchBar() below comes from it.
    setSearchViewController(ns::alloc<PlayerSearchObjectViewController>()->init());
    if (auto bar = searchBar()) {
        // The bar starts invisible; searchToggle shows it.
        bar->setFrame(ui::Rect(0, 0, 320, 44));
        bar->setAlpha(0);
        view()->addSubview(bar);
    }

    // The category button sits in the title's place, so setSubtitle and CategoryViewSelected write
    // the title into it.
    m_topBarButton = std::static_pointer_cast<TopBarButton_iphone>(ns::alloc<TopBarButton_iphone>()->initWithFrame(ui::Rect(90, 0, 140, 44)));
    m_topBarButton->setDelegate(controller);
    m_topBarButton->updateText(nameForPlayerObjectPage(m_page));
    navigationItem()->setTitleView(m_topBarButton);

    // Styling runs after the bar has been added to the view.
    initSearchBar();

    auto table = tableView();
    // The table stops above the 49-point tab buttons.
    table->setFrame(ui::Rect(0, 0, 320, view()->bounds().height() - kCatalogueTabBarHeight));
    table->separatorStyle = ui::TableViewCellSeparatorStyle::None;
    table->setBackgroundColor(ui::Color::fromRGB255(239, 239, 239));
    table->opaque = true;

    // The slider is made once but starts monitoring on every loadView, matching the stops in
    // viewDidUnload and didReceiveMemoryWarning.
    if (!m_rowSlider)
        m_rowSlider = ns::alloc<RowSlider>()->initWithController(controller);
    m_rowSlider->startMonitor();
}

void PlayerObjectViewController::viewDidLoad()
{
    // The banner is added before the base's viewDidLoad runs.
    setUpBanner();
    fw::TableViewController::viewDidLoad();
}

void PlayerObjectViewController::viewWillAppear(bool animated)
{
    fw::TableViewController::viewWillAppear(animated);
    showSharedTabBar(true);
}

void PlayerObjectViewController::viewDidUnload()
{
    fw::TableViewController::viewDidUnload();
    if (m_bannerAdView)
        m_bannerAdView->removeFromSuperview();
    // The banner is released and a new one is made by the next viewDidLoad. The slider is kept but
    // stops monitoring.
    m_bannerAdView = nullptr;
    if (m_rowSlider)
        m_rowSlider->stopMonitor();
}

void PlayerObjectViewController::didReceiveMemoryWarning()
{
    fw::TableViewController::didReceiveMemoryWarning();
    // The sound player is dropped and the slider stops monitoring until the next loadView.
    m_audioPlayer = nullptr;
    if (m_rowSlider)
        m_rowSlider->stopMonitor();
}
