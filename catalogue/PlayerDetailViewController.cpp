#include "catalogue/PlayerDetailViewController.h"

#include "catalogue/CatalogueBanner.h"
#include "catalogue/ImageServiceAddress.h"
#include "catalogue/PlayerDetailTextView.h"
#include "catalogue/PlayerDetailTexts.h"
#include "catalogue/PlayerObject.h"
#include "catalogue/SharedTabBar.h"
#include "core/BaseViewController.h"
#include "core/UIBarButtonItemCustomImage.h"
#include "core/UIDeviceSystemVersion.h"
#include "device/Settings.h"
#include "foundation/Bundle.h"
#include "framework/ActivityLabel.h"
#include "framework/ImageView.h"
#include "sdk/Analytics.h"
#include "sdk/PlacementBannerView.h"
#include "sdk/SharingClient.h"
#include "uikit/Application.h"
#include "uikit/BarButtonItem.h"
#include "uikit/Button.h"
#include "uikit/Font.h"
#include "uikit/Image.h"
#include "uikit/Label.h"
#include "uikit/NavigationController.h"
#include "uikit/NavigationItem.h"
#include "uikit/Screen.h"
#include "uikit/SwipeGestureRecognizer.h"
#include "uikit/TextView.h"

namespace {

// The screen's colours, red, green, blue on 0 to 255.
const ui::Color kPlayerDetailBackground = ui::Color::fromRGB255(239, 239, 239);
const ui::Color kPlayerDetailLabelText = ui::Color::fromRGB255(103, 95, 82);
const ui::Color kPlayerDetailPageText = ui::Color::fromRGB255(82, 82, 82);
// The height of the navigation bar the loading overlay leaves free (portrait).
constexpr double kPlayerDetailBarHeight = 44;
// How far the banner's top lies above the bottom of the screen: its own height, the bars' and the status
// bar's.
constexpr double kPlayerDetailBannerBottomGap = 114;
// The text view leaves the banner's height free at the bottom.
constexpr double kPlayerDetailTextBottomGap = 50;

// One of the header labels: clear, cut at the tail, in the system font of the size.
ns::Ref<ui::Label> playerDetailLabel(ui::View& parent, const ui::Rect& frame, double fontSize, double minimumFontSize,
    ui::TextAlignment alignment)
{
    auto label = ns::alloc<ui::Label>();
    label->initWithFrame(frame);
    label->setFont(ui::Font::systemFontOfSize(fontSize));
    label->setBackgroundColor(ui::Color::clearColor());
    label->setLineBreakMode(ui::LineBreakMode::TailTruncation);
    label->setTextAlignment(alignment);
    label->setTextColor(kPlayerDetailLabelText);
    label->minimumFontSize = minimumFontSize;
    parent.addSubview(label);
    return label;
}

// One of the three action buttons: its look comes from its state (setPlayerPlaying and its twins).
ns::Ref<ui::Button> playerDetailButton(ui::View& parent, const ui::Rect& frame)
{
    auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
    button->setFrame(frame);
    button->titleLabel()->setFont(ui::Font::boldSystemFontOfSize(14));
    button->titleLabel()->setBackgroundColor(ui::Color::clearColor());
    button->titleLabel()->setTextAlignment(ui::TextAlignment::Center);
    parent.addSubview(button);
    return button;
}

// Whether the main screen's mode measures 640 x 1136 pixels.
bool isTallPlayerDetailScreen()
{
    const ui::Screen& screen = ui::Screen::mainScreen();
    const ui::Rect bounds = screen.bounds();
    return bounds.width() * screen.scale() == 640 && bounds.height() * screen.scale() == 1136;
}

} // namespace

PlayerDetailViewController::PlayerDetailViewController() = default;

PlayerDetailViewController::~PlayerDetailViewController()
{
    if (m_bannerAdView) {
        m_bannerAdView->setDelegate(nullptr);
        m_bannerAdView->setRootViewController(nullptr);
    }
}

ns::Ref<ui::ViewController> PlayerDetailViewController::initWithNibName(const std::optional<std::string>& nibName,
    const ns::Ref<ns::Object>& bundle)
{
    if (!fw::ViewController::initWithNibName(nibName, bundle))
        return nullptr;
    wantsFullScreenLayout = true;
    hidesBottomBarWhenPushed = true;
    m_resolver = ns::alloc<PlayerAddressResolver>();
    m_resolver->setDelegate(self<PlayerDetailViewController>());
    setTitleEx(ns::Bundle::mainBundle().localizedStringForKey("AppDetail"));
    const auto page = self<PlayerDetailViewController>();
    UIBarButtonItemCustomImage::installBackButton(*this, ui::Action(page, &PlayerDetailViewController::reply));
    auto share = UIBarButtonItemCustomImage::initWithTitleEx(ns::alloc<ui::BarButtonItem>(), "",
        UIBarButtonItemCustomImage::kStyleShare, ui::Action(page, &PlayerDetailViewController::shareArticle));
    share->width = 60;
    BaseViewController::setRightNavigationBarItem(*this, share, UIDeviceSystemVersion::byVersion7(-8.0, -18.0));
    return page;
}

void PlayerDetailViewController::refreshPlayerDetail()
{
    if (!m_playerObject || !isViewLoaded())
        return;
    // Nothing of the video shown before may reach this one: its icon, a segment about to open, and (the
    // resolver starts over) its pages, addresses and requests.
    m_launcherImage = nullptr;
    m_segmentTimer.reset();
    showRecordTexts();
    setPlayerPlaying(true);
    setPlayerHdPlaying(true);
    setPlayerDownload(true);
    m_resolver->resolve(*m_playerObject);
}

void PlayerDetailViewController::showRecordTexts()
{
    const PlayerObject& record = *m_playerObject;
    const std::string name = record.assetName().value_or(std::string {});
    setTitleEx(name);
    m_namelabel->setText(name);
    m_pricelabel->setText(PlayerDetailTexts::actorLine(record.assetActor()));
    m_stamplabel->setText(PlayerDetailTexts::labelled("导演:", record.assetDirector()));
    m_yearlabel->setText(PlayerDetailTexts::labelled("年代:", record.assetYear()));
    m_kindlabel->setText(PlayerDetailTexts::labelled("分类:", record.categoryName()));
    m_regionlabel->setText(record.assetRegion().value_or(std::string {}));
    m_categorylabel->setText("");
    m_gradebutton->setTitle(PlayerDetailTexts::gradeText(record.assetVote()), ui::ControlStates::Normal);
    m_downloadlabel->setText(PlayerDetailTexts::clickText(record.clickTotal()));
    // The same address again must load again: the icon gate waits for this video's arrival.
    m_iconthumbview->setUrlPath("");
    if (const auto icon = imageAddressForPath(record.iconUrl()))
        m_iconthumbview->setUrlPath(*icon);
    else
        iconArrived(ui::Image::imageNamed(kStandInIconName));
    m_textView->setText(PlayerDetailTexts::descriptionText(record.descriptionText(), *m_textView->font(),
        m_textView->frame().width(), isTallPlayerDetailScreen()));
}

void PlayerDetailViewController::setLoadingView(const ns::Ref<ui::View>& view)
{
    if (view == m_loadingView)
        return;
    if (m_loadingView)
        m_loadingView->removeFromSuperview();
    m_loadingView = view;
}

void PlayerDetailViewController::showLoading(bool show)
{
    if (!m_loadingView)
        return;
    m_loadingView->removeFromSuperview();
    if (show && isViewLoaded())
        view()->addSubview(m_loadingView);
}

void PlayerDetailViewController::setTitleEx(const std::string& text)
{
    setTitle(text);
    navigationItem()->setTitleView(BaseViewController::navigationTitleLabel(text, ui::Font::systemFontOfSize(20)));
}

void PlayerDetailViewController::reply()
{
    if (auto navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}

void PlayerDetailViewController::handleSwipeFrom(const ns::Ref<ns::Object>& recognizer)
{
    auto swipe = std::dynamic_pointer_cast<ui::SwipeGestureRecognizer>(recognizer);
    if (swipe && swipe->state() == ui::GestureRecognizer::Recognized && swipe->direction == ui::SwipeDirections::Right)
        reply();
}

void PlayerDetailViewController::shareArticle()
{
    const std::string text = "分享星澜视界这部影片：" + (m_namelabel ? m_namelabel->text() : std::string {}) + " "
        + (m_pricelabel ? m_pricelabel->text() : std::string {}) + "。APP下载地址："
        + device::Settings::shared().serviceAddress("StorePageAddress");
    const auto image = m_launcherImage ? m_launcherImage : ui::Image::imageNamed(kStandInIconName);
    std::vector<sdk::SharePlatform> platforms;
    for (int platform = 0; platform < sdk::kSharePlatformCount; ++platform)
        platforms.push_back(static_cast<sdk::SharePlatform>(platform));
    sdk::SharingClient::presentShareSheet(self<PlayerDetailViewController>(), device::Settings::shared().text("AnalyticsAppKey"),
        text, image, platforms, self<PlayerDetailViewController>());
}

void PlayerDetailViewController::resolverDidReadDetail()
{
    showLoading(false);
}

void PlayerDetailViewController::resolverDidResolve(Purpose purpose, bool playable)
{
    switch (purpose) {
    case Purpose::StandardPlay:
        setPlayerPlaying(!playable);
        break;
    case Purpose::HighDefinitionPlay:
        setPlayerHdPlaying(!playable);
        break;
    case Purpose::OfflineCache:
        setPlayerDownload(!playable);
        break;
    }
}

void PlayerDetailViewController::bannerViewDidLoadAd(const ns::Ref<sdk::PlacementBannerView>& banner)
{
    (void)banner;
    if (m_bannerAdView && sdk::Analytics::isConfigSwitchOn("player_domob"))
        m_bannerAdView->setHidden(false);
}

void PlayerDetailViewController::loadView()
{
    fw::ViewController::loadView();
    view()->setBackgroundColor(kPlayerDetailBackground);
    buildHeaderViews();
    auto swipe = ns::alloc<ui::SwipeGestureRecognizer>();
    swipe->initWithTarget(ui::Action(self<PlayerDetailViewController>(), &PlayerDetailViewController::handleSwipeFrom));
    swipe->direction = ui::SwipeDirections::Right;
    m_textView->addGestureRecognizer(swipe);
    showLoading(true);
    refreshPlayerDetail();
}

void PlayerDetailViewController::buildHeaderViews()
{
    const ui::Rect application = ui::Screen::mainScreen().applicationFrame();
    auto loading = ns::alloc<ui::View>();
    loading->initWithFrame(ui::Rect(0, 0, application.width(), application.height() - kPlayerDetailBarHeight));
    loading->autoresizingMask = ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight;
    loading->setBackgroundColor(ui::Color::clearColor());
    auto activity = ns::alloc<fw::ActivityLabel>()->initWithFrame(loading->bounds(), fw::ActivityLabel::Style::BlackBox,
        ns::Bundle::mainBundle().localizedStringForKey("Loading..."));
    activity->autoresizingMask = ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight;
    activity->setBackgroundColor(ui::Color::clearColor());
    loading->addSubview(activity);
    setLoadingView(loading);

    auto page = ns::alloc<PlayerDetailTextView>();
    page->initWithFrame(ui::Rect(0, 0, 320, ui::Screen::mainScreen().bounds().height() - kPlayerDetailTextBottomGap));
    page->setFont(ui::Font::systemFontOfSize(16));
    page->textColor = kPlayerDetailPageText;
    page->setBackgroundColor(ui::Color::clearColor());
    page->textAlignment = ui::TextAlignment::Left;
    page->autoresizingMask = ui::Autoresizing::FlexibleHeight;
    page->editable = false;
    page->scrollEnabled = true;
    view()->addSubview(page);
    m_textView = page;

    auto icon = ns::alloc<fw::ImageView>();
    icon->initWithFrame(ui::Rect(12, 13, 75, 85));
    icon->setDelegate(self<PlayerDetailViewController>());
    page->addSubview(icon);
    m_iconthumbview = icon;

    m_regionlabel = playerDetailLabel(*page, ui::Rect(16, 103, 33, 15), 12, 10, ui::TextAlignment::Center);
    m_categorylabel = playerDetailLabel(*page, ui::Rect(16, 85, 70, 15), 12, 10, ui::TextAlignment::Center);

    auto grade = ui::Button::buttonWithType(ui::ButtonType::Custom);
    grade->setFrame(ui::Rect(51, 104.5, 30, 13));
    grade->titleLabel()->setFont(ui::Font::systemFontOfSize(9));
    grade->setBackgroundImage(ui::Image::imageNamed("playerdetail_grade.png"), ui::ControlStates::Disabled);
    grade->setTitleColor(ui::Color::whiteColor(), ui::ControlStates::Disabled);
    grade->titleLabel()->setBackgroundColor(ui::Color::clearColor());
    grade->titleLabel()->setTextAlignment(ui::TextAlignment::Center);
    grade->setEnabled(false);
    page->addSubview(grade);
    m_gradebutton = grade;

    m_downloadlabel = playerDetailLabel(*page, ui::Rect(16, 123, 70, 11), 10, 10, ui::TextAlignment::Center);
    m_namelabel = playerDetailLabel(*page, ui::Rect(95, 15, 200, 21), 18, 15, ui::TextAlignment::Left);
    m_pricelabel = playerDetailLabel(*page, ui::Rect(95, 43, 200, 18), 15, 12, ui::TextAlignment::Left);
    m_stamplabel = playerDetailLabel(*page, ui::Rect(95, 66, 200, 18), 15, 12, ui::TextAlignment::Left);
    m_yearlabel = playerDetailLabel(*page, ui::Rect(95, 112, 200, 18), 15, 12, ui::TextAlignment::Left);
    m_kindlabel = playerDetailLabel(*page, ui::Rect(95, 89, 200, 18), 15, 12, ui::TextAlignment::Left);

    m_favoritebutton = playerDetailButton(*page, ui::Rect(10, 140, 93, 31));
    m_playingbutton = playerDetailButton(*page, ui::Rect(113, 140, 93, 31));
    m_downloadbutton = playerDetailButton(*page, ui::Rect(216, 140, 93, 31));

    auto caption = playerDetailLabel(*page, ui::Rect(10, 180, 300, 20), 17, 17, ui::TextAlignment::Left);
    caption->setTextColor(ui::Color::blackColor());
    caption->setText("剧情简介:");
    caption->adjustsFontSizeToFitWidth = true;

    m_descriplabel = playerDetailLabel(*page, ui::Rect(10, 198, 300, 2), 15, 15, ui::TextAlignment::Left);
    m_descriplabel->setTextColor(ui::Color::blackColor());
    m_descriplabel->setNumberOfLines(15);
    m_descriplabel->adjustsFontSizeToFitWidth = true;
}

void PlayerDetailViewController::viewDidLoad()
{
    m_bannerAdView = addCatalogueBanner(*view(), ui::Screen::mainScreen().bounds().height() - kPlayerDetailBannerBottomGap,
        self<PlayerDetailViewController>(), self<PlayerDetailViewController>());
    fw::ViewController::viewDidLoad();
}

void PlayerDetailViewController::viewWillAppear(bool animated)
{
    fw::ViewController::viewWillAppear(animated);
    ui::Application::sharedApplication().setStatusBarHidden(false, ui::StatusBarAnimation::Fade);
}

void PlayerDetailViewController::viewDidAppear(bool animated)
{
    fw::ViewController::viewDidAppear(animated);
    showSharedTabBar(false);
}

void PlayerDetailViewController::viewDidUnload()
{
    fw::ViewController::viewDidUnload();
    setLoadingView(nullptr);
    m_textView = nullptr;
    m_iconthumbview = nullptr;
    m_regionlabel = nullptr;
    m_categorylabel = nullptr;
    m_gradebutton = nullptr;
    m_downloadlabel = nullptr;
    m_namelabel = nullptr;
    m_pricelabel = nullptr;
    m_stamplabel = nullptr;
    m_yearlabel = nullptr;
    m_kindlabel = nullptr;
    m_favoritebutton = nullptr;
    m_playingbutton = nullptr;
    m_downloadbutton = nullptr;
    m_descriplabel = nullptr;
    m_bannerAdView = nullptr;
}

void PlayerDetailViewController::didReceiveMemoryWarning()
{
    fw::ViewController::didReceiveMemoryWarning();
    m_audioPlayer = nullptr;
}
