/*
 * Runs the detail page of one video record. initWithNibName creates the address resolver with the
 * page as its delegate, then the actions object and the segment chain, both sharing that resolver,
 * and sets up the title, the back button and the share button. loadView builds the views, adds the
 * right-swipe gesture, shows the loading overlay and refreshes. A refresh needs a record and a
 * loaded view; it clears the previous icon and any pending segment, fills the texts, disables the
 * three buttons and starts resolving. Resolver replies enable the buttons one at a time, and the
 * icon's arrival or failure removes the overlay.
 */
#include "catalogue/PlayerDetailViewController.h"

#include "catalogue/ImageServiceAddress.h"
#include "catalogue/PlayerDetailTexts.h"
#include "catalogue/PlayerObject.h"
#include "catalogue/SharedTabBar.h"
#include "core/BaseViewController.h"
#include "core/UIBarButtonItemCustomImage.h"
#include "core/UIDeviceSystemVersion.h"
#include "device/Settings.h"
#include "foundation/Bundle.h"
#include "foundation/Text.h"
#include "foundation/ThreadCheck.h"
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
#include "uikit/SwipeGestureRecognizer.h"
#include "uikit/TextView.h"

#include <vector>

PlayerDetailViewController::PlayerDetailViewController() = default;

PlayerDetailViewController::~PlayerDetailViewController()
{
    // Detaches the banner from the page so it keeps no delegate or root controller pointing at a
    // page being destroyed.
    if (m_views.bannerAdView) {
        m_views.bannerAdView->setDelegate(nullptr);
        m_views.bannerAdView->setRootViewController(nullptr);
    }
}

ns::Ref<ui::ViewController> PlayerDetailViewController::initWithNibName(const std::optional<std::string>& nibName,
    const ns::Ref<ns::Object>& bundle)
{
    // When the base initialisation fails, nothing is created and null is returned.
    if (!fw::ViewController::initWithNibName(nibName, bundle))
        return nullptr;
    wantsFullScreenLayout = true;
    hidesBottomBarWhenPushed = true;
    // This one reference is the target and delegate handed to every collaborator and button action
    // below.
    const auto page = self<PlayerDetailViewController>();
    m_resolver = ns::alloc<PlayerAddressResolver>();
    m_resolver->setDelegate(page);
    // The actions object and the segment chain get the same resolver, so both read the addresses
    // of whichever video it last resolved.
    m_actions = ns::alloc<PlayerDetailActions>(page, m_resolver);
    m_segments = ns::alloc<PlayerSegmentChain>(page, m_resolver);
    setTitleEx(ns::Bundle::mainBundle().localizedStringForKey("AppDetail"));
    UIBarButtonItemCustomImage::installBackButton(*this, ui::Action(page, &PlayerDetailViewController::reply));
    auto share = UIBarButtonItemCustomImage::initWithTitleEx(ns::alloc<ui::BarButtonItem>(), "",
        UIBarButtonItemCustomImage::kStyleShare, ui::Action(page, &PlayerDetailViewController::shareArticle));
    share->width = 60;
    // The button's picture says "分享"; so does the button to whoever cannot see it (the console reads it so).
    if (share->customView)
        share->customView->accessibilityLabel = kShareCaption;
    BaseViewController::setRightNavigationBarItem(*this, share, UIDeviceSystemVersion::byVersion7(-8.0, -18.0));
    return page;
}

void PlayerDetailViewController::setPlayerObject(const ns::Ref<PlayerObject>& playerObject)
{
    ns::checkMainThread();
    m_playerObject = playerObject;
}

void PlayerDetailViewController::refreshPlayerDetail()
{
    ns::checkMainThread();
    // Without a record, or before the view exists, nothing happens; loadView calls this again, so
    // a record set earlier is shown once the view loads.
    if (!m_playerObject || !isViewLoaded())
        return;
    // Nothing of the video shown before may reach this one: its icon, a segment about to open, and (the
    // resolver starts over) its pages, addresses and requests.
    m_actions->forgetIcon();
    m_segments->cancel();
    showRecordTexts();
    // Passing true disables each button; only resolverDidResolve enables them again, one per
    // address that arrives.
    setPlayerPlaying(true);
    setPlayerHdPlaying(true);
    setPlayerDownload(true);
    // Resolving comes last, after the disabling, so a reply that arrives straight away cannot be
    // overwritten by it.
    m_resolver->resolve(*m_playerObject);
}

void PlayerDetailViewController::showRecordTexts()
{
    const PlayerObject& record = *m_playerObject;
    // An absent name gives empty text for both the screen title and the name label.
    const std::string name = record.assetName().value_or(std::string {});
    setTitleEx(name);
    m_views.namelabel->setText(name);
    m_views.pricelabel->setText(PlayerDetailTexts::actorLine(record.assetActor()));
    m_views.stamplabel->setText(PlayerDetailTexts::labelled("导演:", record.assetDirector()));
    m_views.yearlabel->setText(PlayerDetailTexts::labelled("年代:", record.assetYear()));
    m_views.kindlabel->setText(PlayerDetailTexts::labelled("分类:", record.categoryName()));
    m_views.regionlabel->setText(record.assetRegion().value_or(std::string {}));
    // The category label is always cleared; the category text goes to kindlabel instead.
    m_views.categorylabel->setText("");
    // For example, a vote of "1.7" becomes "8.5分", and no vote becomes "0.0分".
    m_views.gradebutton->setTitle(PlayerDetailTexts::gradeText(record.assetVote()), ui::ControlStates::Normal);
    m_views.downloadlabel->setText(PlayerDetailTexts::clickText(record.clickTotal()));
    // The same address again must load again: the icon gate waits for this video's arrival.
    m_views.iconthumbview->setUrlPath("");
    if (const auto icon = imageAddressForPath(record.iconUrl()))
        m_views.iconthumbview->setUrlPath(*icon);
    else
        iconArrived(ui::Image::imageNamed(kStandInIconName));
    // The padding is measured with the text view's own font and width. On a tall screen, a
    // description two view widths long gets 12 - 2 = 10 line breaks.
    m_views.textView->setText(PlayerDetailTexts::descriptionText(record.descriptionText(), *m_views.textView->font(),
        m_views.textView->frame().width(), PlayerDetailViews::isTallScreen()));
}

void PlayerDetailViewController::setLoadingView(const ns::Ref<ui::View>& view)
{
    // Re-setting the current overlay does nothing, so it is not pulled out of the view it is in.
    if (view == m_loadingView)
        return;
    // The old overlay leaves the screen before it is replaced, so setting null removes it.
    if (m_loadingView)
        m_loadingView->removeFromSuperview();
    m_loadingView = view;
}

void PlayerDetailViewController::showLoading(bool show)
{
    if (!m_loadingView)
        return;
    // The overlay is always removed first and then added again, so it ends up topmost and is never
    // added twice.
    m_loadingView->removeFromSuperview();
    // It is added only to a loaded view; before that, showLoading(true) just removes it.
    if (show && isViewLoaded())
        view()->addSubview(m_loadingView);
}

void PlayerDetailViewController::setTitleEx(const std::string& text)
{
    setTitle(text);
    // The title view is a separate label in a 20-point system font.
    navigationItem()->setTitleView(BaseViewController::navigationTitleLabel(text, ui::Font::systemFontOfSize(20)));
}

void PlayerDetailViewController::reply()
{
    // Without a navigation controller, going back does nothing.
    if (auto navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}

void PlayerDetailViewController::handleSwipeFrom(const ns::Ref<ns::Object>& recognizer)
{
    // The cast yields null for any other kind of object, which is then ignored.
    auto swipe = std::dynamic_pointer_cast<ui::SwipeGestureRecognizer>(recognizer);
    if (swipe && swipe->state() == ui::GestureRecognizer::Recognized && swipe->direction == ui::SwipeDirections::Right)
        reply();
}

void PlayerDetailViewController::shareArticle()
{
    const auto& name = m_views.namelabel;
    const auto& actors = m_views.pricelabel;
    // The text comes from what the labels show, not from the record; pricelabel holds the actor
    // line, for example "主演:ABC". A missing label adds empty text.
    const std::string text = "分享星澜视界这部影片：" + (name ? name->text() : std::string {}) + " "
        + (actors ? actors->text() : std::string {}) + "。APP下载地址："
        + device::Settings::shared().serviceAddress("StorePageAddress");
    const auto image = launcherImage() ? launcherImage() : ui::Image::imageNamed(kStandInIconName);
    std::vector<sdk::SharePlatform> platforms;
    // Offers every platform index from 0 up to kSharePlatformCount - 1.
    for (int platform = 0; platform < sdk::kSharePlatformCount; ++platform)
        platforms.push_back(static_cast<sdk::SharePlatform>(platform));
    // The page both presents the sheet and receives the sharing client's callbacks; the app key
    // comes from the device settings.
    sdk::SharingClient::presentShareSheet(self<PlayerDetailViewController>(), device::Settings::shared().text("AnalyticsAppKey"),
        text, image, platforms, self<PlayerDetailViewController>());
}

void PlayerDetailViewController::setPlayerPlaying(bool disabled)
{
    // The standard-definition action is bound to favoritebutton.
    PlayerDetailViews::setButtonState(m_views.favoritebutton, "标清播放",
        ui::Action(self<PlayerDetailViewController>(), &PlayerDetailViewController::statplaying), "playerdetail_activeplay.png",
        disabled);
}

void PlayerDetailViewController::setPlayerHdPlaying(bool disabled)
{
    // The high-definition action is bound to playingbutton.
    PlayerDetailViews::setButtonState(m_views.playingbutton, "高清播放",
        ui::Action(self<PlayerDetailViewController>(), &PlayerDetailViewController::stathdplaying), "playerdetail_activeplay.png",
        disabled);
}

void PlayerDetailViewController::setPlayerDownload(bool disabled)
{
    PlayerDetailViews::setButtonState(m_views.downloadbutton, "离线缓存",
        ui::Action(self<PlayerDetailViewController>(), &PlayerDetailViewController::statdownload),
        "playerdetail_activedownload.png", disabled);
}

void PlayerDetailViewController::statplaying(const ns::Ref<ns::Object>&)
{
    ns::checkMainThread();
    // Hands over the resolver's current standard address; the actions object decides what a tap
    // does with it.
    m_actions->play(m_playerObject, m_resolver->playerRealUrl());
}

void PlayerDetailViewController::stathdplaying(const ns::Ref<ns::Object>&)
{
    ns::checkMainThread();
    // Same as standard play, but with the high-definition address.
    m_actions->play(m_playerObject, m_resolver->playerRealHdUrl());
}

void PlayerDetailViewController::statdownload(const ns::Ref<ns::Object>&)
{
    ns::checkMainThread();
    m_actions->cacheOffline(m_playerObject);
}

void PlayerDetailViewController::stathistory()
{
    ns::checkMainThread();
    m_actions->writeHistoryRow(m_playerObject);
}

void PlayerDetailViewController::statbrowse()
{
    ns::checkMainThread();
    // The browse record is built from the app texts set with setPlayerDetailDictionary, which may
    // be null.
    m_actions->writeBrowseRecord(m_playerDetailDictionary);
}

void PlayerDetailViewController::transformImage(const ns::Ref<ui::Image>& image)
{
    ns::checkMainThread();
    m_actions->keepIcon(image);
}

void PlayerDetailViewController::audioplayer(const std::string& name, const std::string& type)
{
    ns::checkMainThread();
    m_actions->playSound(name, type);
}

void PlayerDetailViewController::PlayerVideoViewPlaybackEnded(std::int64_t nextIndex)
{
    ns::checkMainThread();
    // The flag tells the chain which kind of player screen to open for the next segment: true
    // after the video view, false after the ad view.
    m_segments->scheduleNext(nextIndex, true);
}

void PlayerDetailViewController::PlayerVideoAdViewPlaybackEnded(std::int64_t nextIndex)
{
    ns::checkMainThread();
    m_segments->scheduleNext(nextIndex, false);
}

void PlayerDetailViewController::PlayerVideo(const std::string& index)
{
    ns::checkMainThread();
    // The index arrives as text and is read as an integer before opening.
    m_segments->open(ns::integerValue(index), true);
}

void PlayerDetailViewController::PlayerVideoAd(const std::string& index)
{
    ns::checkMainThread();
    m_segments->open(ns::integerValue(index), false);
}

void PlayerDetailViewController::resolverDidReadDetail()
{
    ns::checkMainThread();
    showLoading(false);
}

void PlayerDetailViewController::resolverDidResolve(Purpose purpose, bool playable)
{
    ns::checkMainThread();
    // Each purpose maps to exactly one button, and the playable result is inverted into that
    // button's disabled flag.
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

void PlayerDetailViewController::didLoadImage(const ns::Ref<fw::ImageView>& imageView, const ns::Ref<ui::Image>& image)
{
    ns::checkMainThread();
    // Only loads of the icon view count; any other image view reporting to the page is ignored.
    if (imageView && imageView == m_views.iconthumbview)
        iconArrived(image);
}

void PlayerDetailViewController::didFailLoadWithError(const ns::Ref<fw::ImageView>& imageView, const std::string&)
{
    ns::checkMainThread();
    if (imageView && imageView == m_views.iconthumbview)
        iconArrived(ui::Image::imageNamed(kStandInIconName));
}

void PlayerDetailViewController::iconArrived(const ns::Ref<ui::Image>& image)
{
    // The icon is kept first, so the gate is already open when the browse record is written.
    m_actions->keepIcon(image);
    m_actions->writeBrowseRecord(m_playerDetailDictionary);
    showLoading(false);
}

void PlayerDetailViewController::bannerViewDidLoadAd(const ns::Ref<sdk::PlacementBannerView>&)
{
    // The banner is shown only if it exists and the online switch is on; otherwise its visibility
    // is left unchanged.
    if (m_views.bannerAdView && sdk::Analytics::isConfigSwitchOn("player_domob"))
        m_views.bannerAdView->setHidden(false);
}

void PlayerDetailViewController::loadView()
{
    fw::ViewController::loadView();
    setLoadingView(PlayerDetailViews::makeLoadingView());
    // The views are built into the base view before the gesture is attached to the text view.
    m_views = PlayerDetailViews::build(*view(), self<PlayerDetailViewController>());
    auto swipe = ns::alloc<ui::SwipeGestureRecognizer>();
    swipe->initWithTarget(ui::Action(self<PlayerDetailViewController>(), &PlayerDetailViewController::handleSwipeFrom));
    swipe->direction = ui::SwipeDirections::Right;
    m_views.textView->addGestureRecognizer(swipe);
    // The overlay is shown before the refresh; the resolver's detail reply or the icon's arrival
    // takes it away.
    showLoading(true);
    refreshPlayerDetail();
}

void PlayerDetailViewController::viewDidLoad()
{
    // The banner is added before the base class's viewDidLoad runs, with the page as both its
    // delegate and its root controller.
    m_views.addBanner(*view(), self<PlayerDetailViewController>(), self<PlayerDetailViewController>());
    fw::ViewController::viewDidLoad();
}

void PlayerDetailViewController::viewWillAppear(bool animated)
{
    fw::ViewController::viewWillAppear(animated);
    // The status bar is shown with a fade each time the page is about to appear.
    ui::Application::sharedApplication().setStatusBarHidden(false, ui::StatusBarAnimation::Fade);
}

void PlayerDetailViewController::viewDidAppear(bool animated)
{
    fw::ViewController::viewDidAppear(animated);
    // The shared tab bar is hidden once the page is on screen.
    showSharedTabBar(false);
}

void PlayerDetailViewController::viewDidUnload()
{
    fw::ViewController::viewDidUnload();
    // The overlay and every view are dropped, so the view accessors return null; the next loadView
    // rebuilds them and refreshes.
    setLoadingView(nullptr);
    m_views = {};
}

void PlayerDetailViewController::didReceiveMemoryWarning()
{
    fw::ViewController::didReceiveMemoryWarning();
    // Only the sound player is dropped; the icon and the resolved addresses are kept.
    m_actions->forgetSound();
}
