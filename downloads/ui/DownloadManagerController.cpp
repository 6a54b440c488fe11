// The my-videos screen: its creation (switch, panes, collaborators, bar buttons), its appearance, the switch,
// the right bar item per pane, the list reloads and the bar buttons.

#include "downloads/ui/DownloadManagerController.h"

#include "catalogue/SharedTabBar.h"
#include "core/BaseViewController.h"
#include "core/UIBarButtonItemCustomImage.h"
#include "core/UIDeviceSystemVersion.h"
#include "downloads/screens/DownloadManagerWebDisk.h"
#include "downloads/screens/DownloadRowViews.h"
#include "downloads/screens/DownloadingTableView.h"
#include "downloads/screens/InstalledTableView.h"
#include "downloads/ui/DownloadManagerEngineSide.h"
#include "downloads/ui/DownloadManagerPlaylist.h"
#include "downloads/ui/DownloadedTableView.h"
#include "downloads/ui/PaneSwitchView.h"
#include "foundation/Bundle.h"
#include "foundation/Class.h"
#include "foundation/RunLoop.h"
#include "foundation/ThreadCheck.h"
#include "framework/LauncherView.h"
#include "uikit/Animation.h"
#include "uikit/Application.h"
#include "uikit/BarButtonItem.h"
#include "uikit/Button.h"
#include "uikit/Font.h"
#include "uikit/Image.h"
#include "uikit/ImageView.h"
#include "uikit/Label.h"
#include "uikit/NavigationItem.h"
#include "uikit/Screen.h"
#include "uikit/Touch.h"

namespace {

// Layout numbers in points. Panes start right under the switch band (kSwitchHeight tall).
// kPaneHeightLess comes off the pane height after the navigation bar height is taken from the
// application frame (see buildPanes).
constexpr double kNavigationBarHeight = 44;
constexpr double kSwitchHeight = 39;
constexpr double kSwitchX = 35.5;
constexpr double kPaneHeightLess = 86;
constexpr double kBarButtonWidth = 60;
// How long the marker slides when choosePane animates.
constexpr double kMarkerMoveSeconds = 0.2;

// The space before every bar item of the screen.
double barSpace()
{
    // byVersion7 returns its first argument where buildBarButtons' beforeVersion7 is true, so the
    // space is 2 there and -14 otherwise; both bar sides use it.
    return UIDeviceSystemVersion::byVersion7(2.0, -14.0);
}

// Where a pane's caption sits in the switch and what it says; the marker uses the same x, so it
// lands over that caption.
struct PaneLook {
    double markerX;
    const char* caption;
};

// Left to right, the captions are: playlist at 0, queue at 83, cached at 166 (multiples of
// kSwitchCaptionWidth). Any value but the first two gets the playlist look.
PaneLook paneLook(std::int64_t pane)
{
    switch (pane) {
    case kDownloadQueuePane:
        return { DownloadManagerController::kSwitchCaptionWidth, "下载队列" };
    case kCachedVideosPane:
        return { 2 * DownloadManagerController::kSwitchCaptionWidth, "缓存视频" };
    default:
        return { 0, "播放列表" };
    }
}

// Shared by the grey captions and the white marker label: bold 14-point Arial, centred, clear
// shadow with a one-point downward offset.
ns::Ref<ui::Label> switchLabel(const ui::Rect& frame, const std::string& text, const ui::Color& color)
{
    auto label = makeDownloadLabel(frame, "Arial-BoldMT", 14, color, ui::TextAlignment::Center);
    label->shadowColor = ui::Color::clearColor();
    label->shadowOffset = ui::Size { 0, 1 };
    label->setText(text);
    return label;
}

// A picture of the switch's look, stretched between its left caps.
ns::Ref<ui::ImageView> capImageView(const ui::Rect& frame, const char* name, std::int64_t leftCap)
{
    // A missing image gives a decoration with no image instead of failing.
    auto image = ui::Image::imageNamed(name);
    return makeDownloadDecoration(frame, image ? image->stretchableImageWithLeftCapWidth(leftCap, 0) : nullptr);
}

} // namespace

// Built once, on the first call, by a function-local static; the route then makes screens through
// initWithTitle.
ns::Class& DownloadManagerController::routeClass()
{
    static ns::Class& routed
        = ns::Class::of<DownloadManagerController>().addInitialiser("initWithTitle:", &DownloadManagerController::initWithTitle);
    return routed;
}

// Returns nullptr and builds nothing when the base initialiser fails. The builders run before the
// collaborators exist, so nothing they trigger may use m_engineSide or m_webDisk.
ns::Ref<DownloadManagerController> DownloadManagerController::initWithTitle(const std::string&)
{
    ns::checkMainThread();
    if (!initWithNibName(std::nullopt, nullptr))
        return nullptr;
    hidesBottomBarWhenPushed = true;
    setTitleEx("管理");
    view()->setBackgroundColor(ui::Color::fromRGB255(239, 239, 239));
    buildSwitch();
    buildPanes();
    // This runs after buildPanes. That order works because m_tableFlag is still kPlaylistPane
    // during the installed list's first load, so switchBarButton's default branch needs only the
    // playlist. The right item set by that load is then replaced here by the edit button until the
    // next switchBarButton.
    buildBarButtons();
    // Both collaborators get this screen; the engine side keeps it only weakly.
    const auto screen = self<DownloadManagerController>();
    m_engineSide = ns::alloc<DownloadManagerEngineSide>()->initWithScreen(screen);
    m_webDisk = ns::alloc<DownloadManagerWebDisk>()->initWithScreen(screen);
    DownloadManager::getInstance().addDelegate(screen);
    // The member starts at kPlaylistPane already; setting it again at the end overrides whatever
    // happened while building.
    m_tableFlag = kPlaylistPane;
    return screen;
}

void DownloadManagerController::setTitleEx(const std::string& text)
{
    navigationItem()->setTitleView(BaseViewController::navigationTitleLabel(text, ui::Font::fontWithName("Arial-BoldMT", 20)));
    setTitle(text);
}

void DownloadManagerController::buildSwitch()
{
    // The grey band behind the switch spans the full 320-point width and kSwitchHeight, stretched
    // past a 5-point left cap.
    view()->addSubview(capImageView(ui::Rect(0, 0, 320, kSwitchHeight), "category_barbg.png", 5));
    auto image = ui::Image::imageNamed("download_switch_bg.png");
    // 249 = 3 × kSwitchCaptionWidth, so the three 83-point captions fill the switch exactly; x
    // 35.5 centres it in 320 (35.5 + 249 + 35.5).
    m_stateSwith = std::static_pointer_cast<PaneSwitchView>(ns::alloc<PaneSwitchView>()->initWithFrame(ui::Rect(kSwitchX, 2, 249, 35)));
    m_stateSwith->setImage(image ? image->stretchableImageWithLeftCapWidth(12, 0) : nullptr);
    m_stateSwith->accessibilityLabel = std::string();
    const ui::Color grey = ui::Color::fromRGB255(113, 113, 113);
    std::vector<ns::Ref<ui::Label>> captions;
    // The loop order only fixes the order the captions are handed over; each x comes from
    // paneLook.
    for (std::int64_t pane : { kPlaylistPane, kDownloadQueuePane, kCachedVideosPane }) {
        const PaneLook look = paneLook(pane);
        captions.push_back(switchLabel(ui::Rect(look.markerX, 2, kSwitchCaptionWidth, 35), look.caption, grey));
    }
    m_stateSwith->setCaptions(captions);
    // The marker starts over the playlist caption (x 0), matching the initial m_tableFlag. Its
    // white label is a subview, so the label moves with it and choosePane only changes the text.
    m_stateSelected = capImageView(ui::Rect(0, 0.8, kSwitchCaptionWidth, 35), "download_switch.png", 12);
    m_stateLabel = switchLabel(ui::Rect(0, 0, kSwitchCaptionWidth, 35), paneLook(kPlaylistPane).caption, ui::Color::whiteColor());
    // Drops the clear shadow colour switchLabel set, leaving the white label with no shadow colour
    // at all.
    m_stateLabel->shadowColor.reset();
    m_stateSelected->addSubview(m_stateLabel);
    m_stateSwith->setMarker(m_stateSelected);
    view()->addSubview(m_stateSwith);
}

void DownloadManagerController::buildPanes()
{
    // Example: an application frame 460 tall gives 416 here, so the panes are 330 tall, starting
    // at y 39.
    const double height = ui::Screen::mainScreen().applicationFrame().height() - kNavigationBarHeight;
    const ui::Rect frame(0, kSwitchHeight, 320, height - kPaneHeightLess);
    // All four panes share one frame and sit stacked; choosePane decides which one is visible and
    // frontmost.
    const auto parent = std::static_pointer_cast<DownloadListParent>(self<DownloadManagerController>());
    m_installedTable = std::static_pointer_cast<InstalledTableView>(ns::alloc<InstalledTableView>()->initWithFrame(frame));
    m_installedTable->setParentController(parent);
    // The installed list is added hidden and choosePane never shows it; it is kept for what its
    // reload does.
    m_installedTable->setHidden(true);
    view()->addSubview(m_installedTable);
    m_downloadedTable = std::static_pointer_cast<DownloadedTableView>(ns::alloc<DownloadedTableView>()->initWithFrame(frame));
    m_downloadedTable->setParentController(parent);
    m_downloadedTable->setHidden(true);
    view()->addSubview(m_downloadedTable);
    m_downloadingTable = std::static_pointer_cast<DownloadingTableView>(ns::alloc<DownloadingTableView>()->initWithFrame(frame));
    m_downloadingTable->setParentController(parent);
    m_downloadingTable->setHidden(true);
    view()->addSubview(m_downloadingTable);

    // The playlist gets the same frame and parent; its launcher view is added after the three
    // lists.
    m_playlist = ns::alloc<DownloadManagerPlaylist>()->initWithFrame(frame, parent);
    // The left item is built here, not in buildBarButtons; it sends cleanData, which forwards to
    // the playlist.
    auto clean = UIBarButtonItemCustomImage::initWithTitleEx(ns::alloc<ui::BarButtonItem>(),
        ns::Bundle::mainBundle().localizedStringForKey("CleanEx"), UIBarButtonItemCustomImage::kStyleText,
        ui::Action(self<DownloadManagerController>(), &DownloadManagerController::cleanData));
    clean->width = kBarButtonWidth;
    BaseViewController::setLeftNavigationBarItem(*this, clean, barSpace());
    view()->addSubview(m_playlist->launcherView());
    // The installed list's first load counts its rows, which asks this screen for its right bar item: the
    // playlist has to exist by then.
    m_installedTable->getInstalledAppInfo();
}

void DownloadManagerController::buildBarButtons()
{
    // Read once and captured by the lambda: when true, the buttons get a background image and a
    // 14-point title, otherwise no image and 16 points.
    const bool beforeVersion7 = UIDeviceSystemVersion::byVersion7(true, false);
    const auto makeButton = [&](const char* title, void (DownloadManagerController::*action)(const ns::Ref<ns::Object>&)) {
        auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
        button->setFrame(ui::Rect(0, 0, kBarButtonWidth, 30));
        button->setBackgroundColor(ui::Color::clearColor());
        if (beforeVersion7)
            button->setBackgroundImage(ui::Image::imageNamed("buttonbar_edit"), ui::ControlStates::Normal);
        button->setTitle(std::string(title), ui::ControlStates::Normal);
        button->setTitleColor(ui::Color::whiteColor(), ui::ControlStates::Normal);
        button->titleLabel()->setFont(ui::Font::boldSystemFontOfSize(beforeVersion7 ? 14 : 16));
        button->addTarget(ui::Action(self<DownloadManagerController>(), action), ui::ControlEvent::TouchUpInside);
        return button;
    };
    // m_editButton is kept so toggleEdit and switchBarButton can retitle it; the clear-all button
    // lives only inside m_deleteBtn.
    m_editButton = makeButton("编 辑", &DownloadManagerController::toggleEdit);
    m_editBtn = ns::alloc<ui::BarButtonItem>()->initWithCustomView(m_editButton);
    m_deleteBtn = ns::alloc<ui::BarButtonItem>()->initWithCustomView(makeButton("清 空", &DownloadManagerController::deleteAllIpa));
    BaseViewController::setRightNavigationBarItem(*this, m_editBtn, barSpace());
}

const ns::Ref<fw::LauncherView>& DownloadManagerController::launcherView() const
{
    // Reaches through the playlist, so it must not be called before buildPanes has made
    // m_playlist.
    return m_playlist->launcherView();
}

void DownloadManagerController::viewWillAppear(bool animated)
{
    ns::checkMainThread();
    CustomViewController::viewWillAppear(animated);
    ui::Application::sharedApplication().setStatusBarHidden(false, ui::StatusBarAnimation::Fade);
    m_playlist->refreshPlayedVideos();
    auto& engine = DownloadManager::getInstance();
    // While anything downloads, the pane chosen before is kept. Otherwise the cached pane is
    // chosen if the engine has local items, else the playlist, without animation.
    if (engine.downloadingItems().empty())
        choosePane(engine.localItems().empty() ? kPlaylistPane : kCachedVideosPane, false);
    // The pane shown, chosen now or before, gets its header and the right bar item of its own.
    reloadChosenPane();
    showSharedTabBar(true);
}

void DownloadManagerController::didReceiveMemoryWarning()
{
    CustomViewController::didReceiveMemoryWarning();
    m_playlist->releaseMemory();
}

void DownloadManagerController::viewDidUnload()
{
    CustomViewController::viewDidUnload();
    m_playlist->releaseGrid();
}

std::optional<DownloadPane> DownloadManagerController::paneForSwitchTouch(double x, double switchX)
{
    // Example with switchX 35.5: x 150 misses 35.5–118.5 and falls in 118.5–201.5, so the queue
    // pane. At x 118.5 both ranges match and the playlist wins, being tested first. x 300 lies
    // past 284.5 and gives none.
    if (x >= switchX && x <= switchX + kSwitchCaptionWidth)
        return kPlaylistPane;
    if (x >= switchX + kSwitchCaptionWidth && x <= switchX + 2 * kSwitchCaptionWidth)
        return kDownloadQueuePane;
    if (x >= switchX + 2 * kSwitchCaptionWidth && x <= switchX + 3 * kSwitchCaptionWidth)
        return kCachedVideosPane;
    return std::nullopt;
}

void DownloadManagerController::touchesEnded(const ui::Touches& touches)
{
    ns::checkMainThread();
    // With no touch, or no switch yet, there is nothing to choose.
    if (touches.empty() || !m_stateSwith)
        return;
    const ui::Point point = touches.front()->locationInView(view());
    // Only touches in the top 40 points across the view's width count, a band covering the
    // 39-point switch strip.
    if (!ui::Rect(0, 0, view()->bounds().width(), 40).contains(point))
        return;
    // Compared against the switch's current left edge, so the hit ranges follow the switch if it
    // moves.
    const auto pane = paneForSwitchTouch(point.x, m_stateSwith->frame().minX());
    if (!pane)
        return;
    choosePane(*pane, true);
    // The reload is posted, so it runs after this handler returns, with m_tableFlag already
    // holding the new pane.
    performOnMain(&DownloadManagerController::reloadChosenPane);
}

void DownloadManagerController::reloadChosenPane()
{
    // Only the three known pane values reload anything; the playlist's reload goes through
    // installedTableReload.
    switch (m_tableFlag) {
    case kPlaylistPane:
        installedTableReload();
        break;
    case kDownloadQueuePane:
        loadingTableReload();
        break;
    case kCachedVideosPane:
        loadedTableReload();
        break;
    }
}

void DownloadManagerController::choosePane(DownloadPane pane, bool animated)
{
    ns::checkMainThread();
    const PaneLook look = paneLook(pane);
    // Only the marker's frame change sits inside the animation block; the caption text and pane
    // visibility switch at once.
    if (animated) {
        ui::Animation::beginAnimations("paneSwitch");
        ui::Animation::setAnimationDuration(kMarkerMoveSeconds);
        ui::Animation::setAnimationCurve(ui::AnimationCurve::EaseIn);
    }
    m_stateSelected->setFrame(ui::Rect(look.markerX, 0.8, kSwitchCaptionWidth, 35));
    if (animated)
        ui::Animation::commitAnimations();
    m_stateLabel->setText(look.caption);
    // Skips panes not built yet. The shown pane is brought to the front because all panes share
    // one frame.
    const auto show = [this](const ns::Ref<ui::View>& pane, bool shown) {
        if (!pane)
            return;
        pane->setHidden(!shown);
        if (shown)
            view()->bringSubviewToFront(pane);
    };
    show(m_downloadingTable, pane == kDownloadQueuePane);
    show(m_downloadedTable, pane == kCachedVideosPane);
    // The playlist pane is the launcher view; the installed list stays hidden whichever pane is
    // chosen.
    show(launcherView(), pane == kPlaylistPane);
    // Stored after the views change; tableFlag() returns it, so a switchBarButton from here on
    // acts on the new pane.
    m_tableFlag = pane;
}

void DownloadManagerController::setRightBarItem(const ns::Ref<ui::BarButtonItem>& item)
{
    // All right items are cleared first, so a null item leaves none and a new item never joins an
    // old one.
    navigationItem()->setRightBarButtonItems({});
    if (item)
        BaseViewController::setRightNavigationBarItem(*this, item, barSpace());
}

void DownloadManagerController::switchBarButton()
{
    ns::checkMainThread();
    auto& engine = DownloadManager::getInstance();
    switch (m_tableFlag) {
    case kDownloadQueuePane:
        // With nothing downloading, the queue pane drops its item, leaves edit mode without
        // animation and resets the title, so the title matches the non-editing table.
        if (engine.downloadingItems().empty()) {
            setRightBarItem(nullptr);
            if (m_downloadingTable)
                m_downloadingTable->setEditing(false, false);
            m_editButton->setTitle(std::string("编 辑"), ui::ControlStates::Normal);
        } else {
            setRightBarItem(m_editBtn);
        }
        break;
    case kCachedVideosPane:
        // The clear-all item shows only while the engine has local items.
        setRightBarItem(engine.localItems().empty() ? nullptr : m_deleteBtn);
        break;
    // The playlist and any unknown flag value take the playlist's edit item; a null one leaves the
    // right side empty.
    default:
        setRightBarItem(m_playlist->editItem());
        break;
    }
}

bool DownloadManagerController::isApplicationActive()
{
    // Reloads check this when they run, not when they were posted.
    return ui::Application::sharedApplication().applicationState() == ui::ApplicationState::Active;
}

void DownloadManagerController::performOnMain(void (DownloadManagerController::*member)())
{
    // The closure holds the screen weakly: a post never keeps the screen alive, and if the screen
    // is gone when the main loop runs it, nothing happens.
    ns::RunLoop::main()->post([weak = ns::Weak<DownloadManagerController>(self<DownloadManagerController>()), member] {
        if (auto screen = weak.lock())
            ((*screen).*member)();
    });
}

void DownloadManagerController::loadingTableReload()
{
    ns::checkMainThread();
    if (isApplicationActive() && m_downloadingTable)
        m_downloadingTable->loadingTableReload();
}

void DownloadManagerController::loadedTableReload()
{
    ns::checkMainThread();
    if (isApplicationActive() && m_downloadedTable)
        m_downloadedTable->loadedTableReload();
}

void DownloadManagerController::scrollCachedPaneToTop()
{
    // No animation; does nothing before the cached list exists.
    if (m_downloadedTable)
        m_downloadedTable->setContentOffset(ui::Point { 0, 0 }, false);
}

void DownloadManagerController::installedTableReload()
{
    // Unlike the queue and cached reloads, this one does not check whether the application is
    // active.
    if (m_installedTable)
        m_installedTable->reloadInstalled();
    // A null grid skips the save.
    if (const auto& grid = launcherView())
        grid->persistLauncherItems();
}

void DownloadManagerController::reloadAllWhenEnterForeground()
{
    // Both reloads are posted, so each checks the application state only when the main loop
    // reaches it.
    performOnMain(&DownloadManagerController::loadingTableReload);
    performOnMain(&DownloadManagerController::loadedTableReload);
}

void DownloadManagerController::listsChanged()
{
    // Runs both reloads synchronously, unlike reloadAllWhenEnterForeground; each still checks the
    // application state.
    ns::checkMainThread();
    loadingTableReload();
    loadedTableReload();
}

void DownloadManagerController::updateModal()
{
    // Passes a null sender; appInstalledStart does not use it.
    m_engineSide->appInstalledStart(nullptr);
}

void DownloadManagerController::showDownloaded()
{
    choosePane(kCachedVideosPane, false);
    loadedTableReload();
}

void DownloadManagerController::toggleEdit(const ns::Ref<ns::Object>&)
{
    ns::checkMainThread();
    if (!m_downloadingTable)
        return;
    // The state comes from the table, not the button title; the title follows it.
    const bool editing = !m_downloadingTable->isEditing();
    m_downloadingTable->setEditing(editing, true);
    m_editButton->setTitle(std::string(editing ? "完 成" : "编 辑"), ui::ControlStates::Normal);
    // The queue list reloads on a later main-loop pass so its rows reflect the new editing state.
    performOnMain(&DownloadManagerController::loadingTableReload);
}

void DownloadManagerController::deleteAllIpa(const ns::Ref<ns::Object>& sender)
{
    // The engine side asks first and clears only after the user confirms.
    m_engineSide->deleteAllIpa(sender);
}

void DownloadManagerController::cleanData(const ns::Ref<ns::Object>& sender)
{
    m_playlist->cleanData(sender);
}
