/*
 * Runs the episode-set screen of one series. The navigator builds it through the registered
 * initialiser with the series id, which gives it a PlayerSetObjectDataSource, and the record
 * handed over later names it. After each finished load, a header pager of up to five pictures is
 * built once, with a caption naming the page in view. A tap on a picture or a row hands the record
 * to the detail screen. A RowSlider follows the table's showing and dragging, and its monitor
 * starts and stops with the view's life.
 */
#include "catalogue/PlayerSetObjectViewController.h"

#include "catalogue/CatalogueBanner.h"
#include "catalogue/ImageServiceAddress.h"
#include "catalogue/InterfaceSound.h"
#include "catalogue/PlayerDetailReceiver.h"
#include "catalogue/PlayerObject.h"
#include "catalogue/PlayerSetObjectDataSource.h"
#include "catalogue/PlayerSetObjectModel.h"
#include "catalogue/RowSlider.h"
#include "catalogue/SharedTabBar.h"
#include "catalogue/TableViewNetworkEnabledDelegate.h"
#include "core/BaseViewController.h"
#include "core/UIBarButtonItemCustomImage.h"
#include "foundation/Class.h"
#include "foundation/Text.h"
#include "framework/ImageView.h"
#include "framework/Navigator.h"
#include "framework/TableItem.h"
#include "framework/URLAction.h"
#include "sdk/Analytics.h"
#include "sdk/PlacementBannerView.h"
#include "uikit/Button.h"
#include "uikit/Font.h"
#include "uikit/Image.h"
#include "uikit/Label.h"
#include "uikit/NavigationController.h"
#include "uikit/NavigationItem.h"
#include "uikit/Screen.h"
#include "uikit/ScrollView.h"
#include "uikit/SwipeGestureRecognizer.h"
#include "uikit/TableView.h"

#include <algorithm>
#include <cmath>

namespace {

// The pager shows at most this many pictures, taken from the first records in list order.
constexpr std::size_t kPlayerSetPagerMaxPictures = 5;
constexpr ui::Rect kPlayerSetPagerFrame { 0, 0, 320, 200 };
// The caption lies over the bottom 20 points of the pager.
constexpr ui::Rect kPlayerSetCaptionFrame { 0, 180, 320, 20 };
// How far the banner's top lies above the bottom of the view: its own height, a navigation bar's and the
// status bar's.
constexpr double kPlayerSetBannerBottomGap = 50 + 44 + 20;

} // namespace

ns::Class& PlayerSetObjectViewController::routeClass()
{
    // The function-local static registers the initialiser once, under the selector name by which
    // the navigator builds the screen from an id.
    static ns::Class& routeClass = ns::Class::of<PlayerSetObjectViewController>().addInitialiser(
        "initWithPlayerSetObjectID:", &PlayerSetObjectViewController::initWithPlayerSetObjectID);
    return routeClass;
}

ns::Ref<PlayerSetObjectViewController> PlayerSetObjectViewController::initWithPlayerSetObjectID(const std::string& playerSetObjectID)
{
    if (!init())
        return nullptr;
    // The data source is kept as well as set, because the pager, the caption and the picture taps
    // read the model's records through it.
    m_playerSetObjectDataSource = ns::alloc<PlayerSetObjectDataSource>()->initWithCategoryQuery(playerSetObjectID);
    setDataSource(m_playerSetObjectDataSource);
    return self<PlayerSetObjectViewController>();
}

ns::Ref<ui::ViewController> PlayerSetObjectViewController::initWithNibName(const std::optional<std::string>& nibName,
    const ns::Ref<ns::Object>& bundle)
{
    if (!fw::TableViewController::initWithNibName(nibName, bundle))
        return nullptr;
    wantsFullScreenLayout = true;
    hidesBottomBarWhenPushed = true;
    // The slider is made here, before loadView and the lifecycle methods that call it without a
    // check.
    m_rowSlider = ns::alloc<RowSlider>()->initWithController(self<fw::TableViewController>());
    // With no record held, the title is empty.
    refreshPlayerSet();
    UIBarButtonItemCustomImage::installBackButton(*this,
        ui::Action(self<PlayerSetObjectViewController>(), &PlayerSetObjectViewController::reply));
    return self<PlayerSetObjectViewController>();
}

void PlayerSetObjectViewController::setPlayerObject(const ns::Ref<PlayerObject>& playerObject)
{
    m_playerObject = playerObject;
}

void PlayerSetObjectViewController::refreshPlayerSet()
{
    setTitleEx(m_playerObject ? m_playerObject->assetName().value_or(std::string {}) : std::string {});
}

void PlayerSetObjectViewController::setTitleEx(const std::string& text)
{
    setTitle(text);
    // The text goes both to the controller's title and to a custom 22-point label in the
    // navigation bar.
    navigationItem()->setTitleView(BaseViewController::navigationTitleLabel(text, ui::Font::systemFontOfSize(22)));
}

void PlayerSetObjectViewController::reply()
{
    // The monitor stops before the pop, so it does not run on for a screen that is leaving.
    m_rowSlider->stopMonitor();
    if (auto navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}

void PlayerSetObjectViewController::handleSwipeFrom(const ns::Ref<ns::Object>& recognizer)
{
    auto swipe = std::dynamic_pointer_cast<ui::SwipeGestureRecognizer>(recognizer);
    // loadView adds recognizers for both directions, but only a finished right swipe goes back.
    if (swipe && swipe->state() == ui::GestureRecognizer::Recognized && swipe->direction == ui::SwipeDirections::Right)
        reply();
}

void PlayerSetObjectViewController::openArticleText(const ns::Ref<ns::Object>& sender)
{
    // The sound plays on every tap, even one that then opens nothing.
    audioplayer("pagescroll", "caf");
    auto picture = std::dynamic_pointer_cast<ui::View>(sender);
    if (!picture || picture->tag < 0 || !m_playerSetObjectDataSource)
        return;
    const auto& records = m_playerSetObjectDataSource->playerSetObjectModel()->newsArticles();
    // The tag is the picture's index among the records, set in implScrollView; a negative tag or
    // one past the end opens nothing.
    const auto index = static_cast<std::size_t>(picture->tag);
    if (index >= records.size())
        return;
    // The record is taken before the navigator runs: opening the detail screen may change the list.
    const ns::Ref<PlayerObject> record = records[index];
    auto open = fw::URLAction::actionWithURLPath(kPlayerDetailRoute);
    open->animated = true;
    fw::Navigator::navigator().openURLAction(open);
    handPlayerObjectToDetail(record);
}

void PlayerSetObjectViewController::audioplayer(const std::string& name, const std::string& type)
{
    m_audioPlayer = playInterfaceSound(name, type);
}

// Example: 0.9 as a double is above 0.9f, so it already loads, while 1.0 itself does not.
bool PlayerSetObjectViewController::shouldLoadAtScrollRatio(double ratio)
{
    // The lower bound is the single-precision 0.9, as the list's ratios were always compared.
    return ratio > static_cast<double>(0.9f) && ratio < 1.0;
}

ns::Ref<fw::TableViewDelegate> PlayerSetObjectViewController::createDelegate()
{
    return ns::alloc<TableViewNetworkEnabledDelegate>()->initWithController(self<fw::TableViewController>(), true, true);
}

void PlayerSetObjectViewController::didSelectObject(const ns::Ref<ns::Object>& object, const ui::IndexPath& indexPath)
{
    fw::TableViewController::didSelectObject(object, indexPath);
    // The sound plays after the base selection, for every row, with or without a record.
    audioplayer("pageslider", "caf");
    auto item = std::dynamic_pointer_cast<fw::TableItem>(object);
    if (auto record = item ? std::dynamic_pointer_cast<PlayerObject>(item->userInfo) : nullptr)
        handPlayerObjectToDetail(record);
}

void PlayerSetObjectViewController::didLoadModel(bool firstTime)
{
    fw::TableViewController::didLoadModel(firstTime);
    // Every finished load tries the header, but toggleHeader builds it only while the table has
    // none.
    toggleHeader();
}

void PlayerSetObjectViewController::showModel(bool show)
{
    fw::TableViewController::showModel(show);
    m_rowSlider->refreshSliderView();
}

void PlayerSetObjectViewController::didShowModel(bool firstTime)
{
    fw::TableViewController::didShowModel(firstTime);
    m_rowSlider->scrollTableViewToTop();
}

void PlayerSetObjectViewController::didBeginDragging()
{
    fw::TableViewController::didBeginDragging();
    m_rowSlider->scrollSliderView();
}

ui::Rect PlayerSetObjectViewController::rectForBannerView()
{
    // The base class's rectangle is passed through RowSlider's adjustment.
    return RowSlider::rectForBannerView(fw::TableViewController::rectForBannerView());
}

void PlayerSetObjectViewController::toggleHeader()
{
    // The pager is built once, from the records of the first finished load.
    if (tableView()->tableHeaderView())
        return;
    initScrollView();
    implScrollView();
}

void PlayerSetObjectViewController::initScrollView()
{
    // The header and the pager share the 320 by 200 frame.
    auto header = ns::alloc<ui::View>()->initWithFrame(kPlayerSetPagerFrame);

    auto pager = ns::alloc<ui::ScrollView>();
    pager->initWithFrame(kPlayerSetPagerFrame);
    pager->setDelegate(self<PlayerSetObjectViewController>());
    pager->setBackgroundColor(ui::Color::clearColor());
    pager->showsHorizontalScrollIndicator = false;
    pager->showsVerticalScrollIndicator = false;
    pager->pagingEnabled = true;
    pager->bounces = true;
    pager->clipsToBounds = true;
    pager->scrollEnabled = true;
    header->addSubview(pager);
    m_scrollView = pager;

    auto caption = ui::Button::buttonWithType(ui::ButtonType::Custom);
    caption->setFrame(kPlayerSetCaptionFrame);
    // A disabled button takes no touches and shows its Disabled-state image and title, which is
    // why these settings and every later title use that state.
    caption->setEnabled(false);
    caption->setBackgroundImage(ui::Image::imageNamed("playerset_scrolltitle.png"), ui::ControlStates::Disabled);
    caption->setTitleColor(ui::Color::whiteColor(), ui::ControlStates::Disabled);
    caption->contentHorizontalAlignment = ui::ContentHorizontalAlignment::Left;
    const auto& label = caption->titleLabel();
    label->setFont(ui::Font::systemFontOfSize(14));
    label->setLineBreakMode(ui::LineBreakMode::TailTruncation);
    label->adjustsFontSizeToFitWidth = true;
    label->minimumFontSize = 12;
    header->addSubview(caption);
    m_scrollTitleButton = caption;

    // Once this header is set, toggleHeader skips every later load.
    tableView()->setTableHeaderView(header);
}

void PlayerSetObjectViewController::implScrollView()
{
    if (!m_scrollView || !m_scrollTitleButton || !m_playerSetObjectDataSource)
        return;
    const auto& records = m_playerSetObjectDataSource->playerSetObjectModel()->newsArticles();
    // Example: three records and a 320 by 200 pager give a content size of 960 by 200, while eight
    // records still give five pages, 1600 wide.
    const double width = std::trunc(m_scrollView->frame().width());
    const double height = std::trunc(m_scrollView->frame().height());
    const std::size_t pictures = std::min(records.size(), kPlayerSetPagerMaxPictures);
    m_scrollView->setContentSize(ui::Size { static_cast<double>(pictures) * width, height });

    const auto defaultImage = ui::Image::imageNamed("playerset_headdefault.png");
    const ui::Action open(self<PlayerSetObjectViewController>(), &PlayerSetObjectViewController::openArticleText);
    for (std::size_t i = 0; i < pictures; ++i) {
        const ui::Rect frame(static_cast<double>(i) * width, 0, width, height);
        auto picture = ns::alloc<fw::ImageView>();
        picture->initWithFrame(frame);
        picture->setBackgroundColor(ui::Color::whiteColor());
        picture->setDefaultImage(defaultImage);
        // The picture and its button share the index as their tag; openArticleText reads the
        // button's tag.
        picture->tag = static_cast<std::int64_t>(i);
        // The first picture is the series' own photo; the others are the episodes' icons.
        const auto& path = i == 0 ? records[i]->photoUrl() : records[i]->iconUrl();
        // A path without an image address gives an empty URL, which leaves the picture to its
        // default image.
        picture->setUrlPath(imageAddressForPath(path).value_or(std::string {}));

        auto tap = ui::Button::buttonWithType(ui::ButtonType::Custom);
        tap->setFrame(frame);
        tap->setBackgroundColor(ui::Color::clearColor());
        tap->tag = static_cast<std::int64_t>(i);
        tap->addTarget(open, ui::ControlEvent::TouchUpInside);
        // The clear button over a picture is what a person taps: it reads as the picture's record.
        tap->accessibilityLabel = "图: " + records[i]->assetName().value_or(std::string {});
        // The picture itself reads as nothing, so the record is announced only once, by the
        // button.
        picture->accessibilityLabel = "";

        m_scrollView->addSubview(picture);
        m_scrollView->addSubview(tap);
    }
    // The caption starts with the first record's name, the page shown first, and has no title when
    // there are no records.
    m_scrollTitleButton->setTitle(records.empty() ? std::nullopt : records.front()->assetName(), ui::ControlStates::Disabled);
}

void PlayerSetObjectViewController::scrollViewDidEndDecelerating(const ns::Ref<ui::ScrollView>& scrollView)
{
    if (!scrollView || !m_scrollTitleButton || !m_playerSetObjectDataSource)
        return;
    // A pager without width has no pages to tell apart.
    const double width = scrollView->frame().width();
    if (!(width > 0))
        return;
    const auto& records = m_playerSetObjectDataSource->playerSetObjectModel()->newsArticles();
    // Example: an offset of 640 on a 320-wide pager is page 2, the third record's name; a small
    // negative offset from a bounce past the left edge still gives page 0.
    const double page = std::floor(std::fabs(scrollView->contentOffset().x) / width);
    if (page < static_cast<double>(records.size()))
        m_scrollTitleButton->setTitle(records[static_cast<std::size_t>(page)]->assetName(), ui::ControlStates::Disabled);
    else
        m_scrollTitleButton->setTitle(std::nullopt, ui::ControlStates::Disabled);
}

void PlayerSetObjectViewController::bannerViewDidLoadAd(const ns::Ref<sdk::PlacementBannerView>& banner)
{
    (void)banner;
    // The banner is shown only when an advert has loaded and the online switch is on; otherwise
    // this call leaves it as it is.
    if (m_bannerAdView && sdk::Analytics::isConfigSwitchOn("player_domob"))
        m_bannerAdView->setHidden(false);
}

void PlayerSetObjectViewController::loadView()
{
    fw::TableViewController::loadView();
    auto table = tableView();
    // The table fills the whole screen, in line with the full-screen layout set in
    // initWithNibName.
    table->setFrame(ui::Screen::mainScreen().bounds());
    table->separatorStyle = ui::TableViewCellSeparatorStyle::None;
    table->setBackgroundColor(ui::Color::fromRGB255(239, 239, 239));
    const ui::Action swiped(self<PlayerSetObjectViewController>(), &PlayerSetObjectViewController::handleSwipeFrom);
    // Each recognizer takes one direction, so one is added per direction, and both report to
    // handleSwipeFrom.
    for (const ui::SwipeDirection direction : { ui::SwipeDirections::Left, ui::SwipeDirections::Right }) {
        auto swipe = ns::alloc<ui::SwipeGestureRecognizer>();
        swipe->initWithTarget(swiped);
        swipe->direction = direction;
        table->addGestureRecognizer(swipe);
    }
    m_rowSlider->startMonitor();
}

void PlayerSetObjectViewController::viewDidLoad()
{
    const auto me = self<PlayerSetObjectViewController>();
    // Example: a view 480 high puts the banner's top at 366; the banner goes in before the base
    // viewDidLoad runs.
    m_bannerAdView = addCatalogueBanner(*view(), view()->bounds().height() - kPlayerSetBannerBottomGap, me, me);
    fw::TableViewController::viewDidLoad();
}

void PlayerSetObjectViewController::viewDidAppear(bool animated)
{
    fw::TableViewController::viewDidAppear(animated);
    // Leaving stopped the timer; a slider shown when the screen comes back must still go away.
    if (!m_rowSlider->monitorTimer())
        m_rowSlider->startMonitor();
    // The shared tab bar is hidden each time the screen appears.
    showSharedTabBar(false);
}

void PlayerSetObjectViewController::viewDidUnload()
{
    fw::TableViewController::viewDidUnload();
    m_rowSlider->stopMonitor();
    // These views went with the unloaded view, so a new table starts without a header and the next
    // finished load builds the pager again.
    m_scrollView = nullptr;
    m_scrollTitleButton = nullptr;
    m_bannerAdView = nullptr;
}

void PlayerSetObjectViewController::didReceiveMemoryWarning()
{
    fw::TableViewController::didReceiveMemoryWarning();
    m_rowSlider->stopMonitor();
    // Only the sound player is freed here; the records and the rows stay.
    m_audioPlayer = nullptr;
}
