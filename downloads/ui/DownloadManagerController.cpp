// The my-videos screen: its creation (switch, panes, grid, bar buttons, notices), its appearance, the switch,
// the right bar item per pane, the list reloads and the screen's alerts.

#include "downloads/ui/DownloadManagerController.h"

#include "catalogue/PlayHistoryGrid.h"
#include "catalogue/SharedTabBar.h"
#include "core/BaseViewController.h"
#include "core/UIBarButtonItemCustomImage.h"
#include "core/UIDeviceSystemVersion.h"
#include "downloads/InstallNotifications.h"
#include "downloads/ui/DownloadRowViews.h"
#include "downloads/ui/DownloadedTableView.h"
#include "downloads/ui/DownloadingTableView.h"
#include "downloads/ui/PaneSwitchView.h"
#include "downloads/ui/WebDiskLinkRule.h"
#include "foundation/Bundle.h"
#include "foundation/Class.h"
#include "foundation/NotificationCenter.h"
#include "foundation/PropertyList.h"
#include "foundation/RunLoop.h"
#include "framework/LauncherItem.h"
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

constexpr double kNavigationBarHeight = 44;
constexpr double kSwitchHeight = 39;
constexpr double kSwitchX = 35.5;
constexpr double kPaneHeightLess = 86;
constexpr double kBarButtonWidth = 60;
constexpr double kMarkerMoveSeconds = 0.2;
constexpr std::int64_t kGridColumns = 4;
constexpr std::int64_t kGridRows = 4;

// The 16 TV channels of a first start, in grid order: the channel key and its picture.
constexpr std::pair<const char*, const char*> kChannels[] = {
    { "sport_item_bj", "btvty.png" },
    { "sport_item_sh", "wuxingty.png" },
    { "sport_item_gd", "gdty.png" },
    { "sport_item_sd", "sdty.png" },
    { "sport_item_football", "fyzq.png" },
    { "sport_item_europe", "ouzhouzq.png" },
    { "sport_item_cctv5", "cctv5.png" },
    { "sport_item_cctv1", "cctv1.png" },
    { "sport_item_cctv2", "cctv2.png" },
    { "sport_item_cctv3", "cctv3.png" },
    { "sport_item_cctv4", "cctv4.png" },
    { "sport_item_cctv13", "cctvxw.png" },
    { "sport_item_fh", "fenghuang.png" },
    { "sport_item_hn", "hunan.png" },
    { "sport_item_js", "jiangsu.png" },
    { "sport_item_zj", "zhejiang.png" },
};

// The space before every bar item of the screen.
double barSpace()
{
    return UIDeviceSystemVersion::byVersion7(2.0, -14.0);
}

struct PaneLook {
    double markerX;
    const char* caption;
};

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
    auto image = ui::Image::imageNamed(name);
    return makeDownloadDecoration(frame, image ? image->stretchableImageWithLeftCapWidth(leftCap, 0) : nullptr);
}

} // namespace

DownloadManagerController::DownloadManagerController() = default;

bool DownloadManagerController::isListEmpty(DownloadManager& engine, DownloadManager::ItemList& (DownloadManager::*list)())
{
    std::lock_guard lock(engine.lock());
    return (engine.*list)().empty();
}

DownloadManagerController::~DownloadManagerController()
{
    ns::NotificationCenter::defaultCenter().removeObserver(this);
}

ns::Class& DownloadManagerController::routeClass()
{
    static ns::Class& routed
        = ns::Class::of<DownloadManagerController>().addInitialiser("initWithTitle:", &DownloadManagerController::initWithTitle);
    return routed;
}

ns::Ref<DownloadManagerController> DownloadManagerController::initWithTitle(const std::string&)
{
    if (!initWithNibName(std::nullopt, nullptr))
        return nullptr;
    hidesBottomBarWhenPushed = true;
    setTitleEx("管理");
    if (const auto path = ns::Bundle::mainBundle().pathForResource("Sport", "plist"))
        sportArray = ns::PropertyList::arrayWithContentsOfFile(*path);
    view()->setBackgroundColor(ui::Color::fromRGB255(239, 239, 239));
    buildSwitch();
    buildPanes();
    buildBarButtons();
    const auto screen = self<DownloadManagerController>();
    DownloadManager::getInstance().setDelegate(std::static_pointer_cast<DownloadManagerDelegate>(screen));
    m_tableFlag = kPlaylistPane;

    m_hintView = makeDownloadDecoration(ui::Rect(0, 414, 320, 20), ui::Image::imageNamed("hint_bg.png"));
    m_hintAppName = makeDownloadLabel(ui::Rect(0, 0, 320, 20), "Arial-BoldMT", 10, ui::Color::blackColor(), ui::TextAlignment::Center);
    m_hintView->addSubview(m_hintAppName);

    auto& center = ns::NotificationCenter::defaultCenter();
    const auto observer = std::static_pointer_cast<ns::Object>(screen);
    const ns::Weak<DownloadManagerController> weak = screen;
    const auto handler = [weak](void (DownloadManagerController::*member)(const ns::Notification&)) {
        return [weak, member](const ns::Notification& notification) {
            if (auto screen = weak.lock())
                ((*screen).*member)(notification);
        };
    };
    center.addObserver(observer, handler(&DownloadManagerController::freshLoadingTable), DownloadManager::kWaitCountNotification);
    center.addObserver(observer, handler(&DownloadManagerController::appFromWifiReceivedFinish), kFromWifiReceivedFinishNotification);
    center.addObserver(observer, handler(&DownloadManagerController::appReInstalledStart), DownloadedTableView::kReInstalledStartNotification);
    center.addObserver(observer, handler(&DownloadManagerController::installedSucceed), install_notice::kAppInstalledFinished);
    center.addObserver(observer, handler(&DownloadManagerController::installedError), install_notice::kAppInstalledError);
    return screen;
}

void DownloadManagerController::setTitleEx(const std::string& text)
{
    navigationItem()->setTitleView(BaseViewController::navigationTitleLabel(text, ui::Font::fontWithName("Arial-BoldMT", 20)));
    setTitle(text);
}

void DownloadManagerController::buildSwitch()
{
    view()->addSubview(capImageView(ui::Rect(0, 0, 320, kSwitchHeight), "category_barbg.png", 5));
    auto image = ui::Image::imageNamed("download_switch_bg.png");
    m_stateSwith = std::static_pointer_cast<PaneSwitchView>(ns::alloc<PaneSwitchView>()->initWithFrame(ui::Rect(kSwitchX, 2, 249, 35)));
    m_stateSwith->setImage(image ? image->stretchableImageWithLeftCapWidth(12, 0) : nullptr);
    m_stateSwith->accessibilityLabel = std::string();
    const ui::Color grey = ui::Color::fromRGB255(113, 113, 113);
    std::vector<ns::Ref<ui::Label>> captions;
    for (std::int64_t pane : { kPlaylistPane, kDownloadQueuePane, kCachedVideosPane }) {
        const PaneLook look = paneLook(pane);
        captions.push_back(switchLabel(ui::Rect(look.markerX, 2, kSwitchCaptionWidth, 35), look.caption, grey));
    }
    m_stateSwith->setCaptions(captions);
    m_stateSelected = capImageView(ui::Rect(0, 0.8, kSwitchCaptionWidth, 35), "download_switch.png", 12);
    m_stateLabel = switchLabel(ui::Rect(0, 0, kSwitchCaptionWidth, 35), paneLook(kPlaylistPane).caption, ui::Color::whiteColor());
    m_stateLabel->shadowColor.reset();
    m_stateSelected->addSubview(m_stateLabel);
    m_stateSwith->setMarker(m_stateSelected);
    view()->addSubview(m_stateSwith);
}

void DownloadManagerController::buildPanes()
{
    const double height = ui::Screen::mainScreen().applicationFrame().height() - kNavigationBarHeight;
    const ui::Rect frame(0, kSwitchHeight, 320, height - kPaneHeightLess);
    const auto parent = std::static_pointer_cast<DownloadListParent>(self<DownloadManagerController>());
    // The installed-apps list of the store's screens would come first, hidden: this product has none.
    m_downloadedTable = std::static_pointer_cast<DownloadedTableView>(ns::alloc<DownloadedTableView>()->initWithFrame(frame));
    m_downloadedTable->setParentController(parent);
    m_downloadedTable->setHidden(true);
    view()->addSubview(m_downloadedTable);
    m_downloadingTable = std::static_pointer_cast<DownloadingTableView>(ns::alloc<DownloadingTableView>()->initWithFrame(frame));
    m_downloadingTable->setParentController(parent);
    m_downloadingTable->setHidden(true);
    view()->addSubview(m_downloadingTable);

    auto clean = UIBarButtonItemCustomImage::initWithTitleEx(ns::alloc<ui::BarButtonItem>(),
        ns::Bundle::mainBundle().localizedStringForKey("CleanEx"), UIBarButtonItemCustomImage::kStyleText,
        ui::Action(self<DownloadManagerController>(), &DownloadManagerController::cleanData));
    clean->width = kBarButtonWidth;
    BaseViewController::setLeftNavigationBarItem(*this, clean, barSpace());

    launcherView = std::static_pointer_cast<fw::LauncherView>(ns::alloc<fw::LauncherView>()->initWithFrame(frame));
    launcherView->setBackgroundColor(ui::Color::clearColor());
    launcherView->setDelegate(std::static_pointer_cast<fw::LauncherViewDelegate>(self<DownloadManagerController>()));
    launcherView->setColumnCount(kGridColumns);
    launcherView->setRowCount(kGridRows);
    launcherView->setEditable(true);
    launcherView->persistenceMode = fw::LauncherPersistenceMode::All;
    launcherView->persistenceKey = kPersistenceKey;
    if (!launcherView->restoreLauncherItems()) {
        fw::LauncherView::Page channels;
        for (const auto& [key, picture] : kChannels)
            channels.push_back(ns::alloc<fw::LauncherItem>()->initWithTitle("", std::string("bundle://") + picture, kChannelURLPrefix + std::string(key), false));
        launcherView->setPages({ channels });
    }
    view()->addSubview(launcherView);
}

void DownloadManagerController::buildBarButtons()
{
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
    m_editButton = makeButton("编 辑", &DownloadManagerController::toggleEdit);
    m_editBtn = ns::alloc<ui::BarButtonItem>()->initWithCustomView(m_editButton);
    m_deleteBtn = ns::alloc<ui::BarButtonItem>()->initWithCustomView(makeButton("清 空", &DownloadManagerController::deleteAllIpa));
    BaseViewController::setRightNavigationBarItem(*this, m_editBtn, barSpace());
}

void DownloadManagerController::viewWillAppear(bool animated)
{
    CustomViewController::viewWillAppear(animated);
    ui::Application::sharedApplication().setStatusBarHidden(false, ui::StatusBarAnimation::Fade);
    if (launcherView) {
        PlayHistoryGrid::refreshItems(*launcherView, kItemURLPrefix);
        launcherView->persistLauncherItems();
    }
    auto& engine = DownloadManager::getInstance();
    if (isListEmpty(engine, &DownloadManager::downloadingArray))
        choosePane(isListEmpty(engine, &DownloadManager::localAppIpaArray) ? kPlaylistPane : kCachedVideosPane, false);
    // The pane shown, chosen now or before, gets its header and the right bar item of its own.
    reloadChosenPane();
    showSharedTabBar(true);
}

void DownloadManagerController::didReceiveMemoryWarning()
{
    CustomViewController::didReceiveMemoryWarning();
    launcherItem = nullptr;
    audioPlayer = nullptr;
}

void DownloadManagerController::viewDidUnload()
{
    CustomViewController::viewDidUnload();
    launcherView = nullptr;
}

std::optional<DownloadPane> DownloadManagerController::paneForSwitchTouch(double x, double switchX)
{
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
    if (touches.empty() || !m_stateSwith)
        return;
    const ui::Point point = touches.front()->locationInView(view());
    if (!ui::Rect(0, 0, view()->bounds().width(), 40).contains(point))
        return;
    const auto pane = paneForSwitchTouch(point.x, m_stateSwith->frame().minX());
    if (!pane)
        return;
    choosePane(*pane, true);
    performOnMain(&DownloadManagerController::reloadChosenPane);
}

void DownloadManagerController::reloadChosenPane()
{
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

void DownloadManagerController::choosePane(std::int64_t pane, bool animated)
{
    const PaneLook look = paneLook(pane);
    if (animated) {
        ui::Animation::beginAnimations("paneSwitch");
        ui::Animation::setAnimationDuration(kMarkerMoveSeconds);
        ui::Animation::setAnimationCurve(ui::AnimationCurve::EaseIn);
    }
    m_stateSelected->setFrame(ui::Rect(look.markerX, 0.8, kSwitchCaptionWidth, 35));
    if (animated)
        ui::Animation::commitAnimations();
    m_stateLabel->setText(look.caption);
    const auto show = [this](const ns::Ref<ui::View>& pane, bool shown) {
        if (!pane)
            return;
        pane->setHidden(!shown);
        if (shown)
            view()->bringSubviewToFront(pane);
    };
    show(m_downloadingTable, pane == kDownloadQueuePane);
    show(m_downloadedTable, pane == kCachedVideosPane);
    show(launcherView, pane == kPlaylistPane);
    m_tableFlag = pane;
}

void DownloadManagerController::setRightBarItem(const ns::Ref<ui::BarButtonItem>& item)
{
    navigationItem()->setRightBarButtonItems({});
    if (item)
        BaseViewController::setRightNavigationBarItem(*this, item, barSpace());
}

ns::Ref<ui::BarButtonItem> DownloadManagerController::gridEditItem(bool editing)
{
    if (!launcherView)
        return nullptr;
    auto item = UIBarButtonItemCustomImage::initWithTitleEx(ns::alloc<ui::BarButtonItem>(),
        ns::Bundle::mainBundle().localizedStringForKey(editing ? "DoneEx" : "EditEx"), UIBarButtonItemCustomImage::kStyleText,
        ui::Action(launcherView, editing ? &fw::LauncherView::endEditing : &fw::LauncherView::beginEditing));
    item->width = kBarButtonWidth;
    return item;
}

void DownloadManagerController::switchBarButton()
{
    auto& engine = DownloadManager::getInstance();
    switch (m_tableFlag) {
    case kDownloadQueuePane: {
        const bool empty = isListEmpty(engine, &DownloadManager::downloadingArray);
        if (empty) {
            setRightBarItem(nullptr);
            if (m_downloadingTable)
                m_downloadingTable->setEditing(false, false);
            m_editButton->setTitle(std::string("编 辑"), ui::ControlStates::Normal);
        } else {
            setRightBarItem(m_editBtn);
        }
        break;
    }
    case kCachedVideosPane: {
        const bool empty = isListEmpty(engine, &DownloadManager::localAppIpaArray);
        setRightBarItem(empty ? nullptr : m_deleteBtn);
        break;
    }
    default:
        setRightBarItem(gridEditItem(launcherView && launcherView->isEditing()));
        break;
    }
}

void DownloadManagerController::launcherViewDidBeginEditing(const ns::Ref<fw::LauncherView>&)
{
    setRightBarItem(gridEditItem(true));
}

void DownloadManagerController::launcherViewDidEndEditing(const ns::Ref<fw::LauncherView>&)
{
    setRightBarItem(gridEditItem(false));
}

bool DownloadManagerController::isApplicationActive()
{
    return ui::Application::sharedApplication().applicationState() == ui::ApplicationState::Active;
}

void DownloadManagerController::performOnMain(void (DownloadManagerController::*member)())
{
    ns::RunLoop::main()->post([weak = ns::Weak<DownloadManagerController>(self<DownloadManagerController>()), member] {
        if (auto screen = weak.lock())
            ((*screen).*member)();
    });
}

void DownloadManagerController::loadingTableReload()
{
    if (isApplicationActive() && m_downloadingTable)
        m_downloadingTable->loadingTableReload();
}

void DownloadManagerController::loadedTableReload()
{
    if (isApplicationActive() && m_downloadedTable)
        m_downloadedTable->loadedTableReload();
}

void DownloadManagerController::installedTableReload()
{
    // The installed list belongs to the store's screens; what stays is the count every list reports and the
    // grid saved.
    switchBarButton();
    if (launcherView)
        launcherView->persistLauncherItems();
}

void DownloadManagerController::showAlert(AlertKind kind, const std::string& title, const std::string& message,
    const std::optional<std::string>& cancel, const std::vector<std::string>& others)
{
    auto alert = ns::alloc<ui::AlertView>()->initWithTitle(title, message,
        std::static_pointer_cast<ui::AlertViewDelegate>(self<DownloadManagerController>()), cancel, others);
    m_shownAlerts.emplace_back(alert, kind);
    alert->show();
}

void DownloadManagerController::clickedButtonAtIndex(const ns::Ref<ui::AlertView>& alertView, std::int64_t buttonIndex)
{
    const auto found = std::find_if(m_shownAlerts.begin(), m_shownAlerts.end(), [&alertView](const auto& shown) { return shown.first == alertView; });
    if (found == m_shownAlerts.end())
        return;
    const AlertKind kind = found->second;
    m_shownAlerts.erase(found);
    switch (kind) {
    case AlertKind::ClearCaches:
        // Index 1 is "确定".
        if (buttonIndex == 1)
            startClearing();
        break;
    case AlertKind::ClearCached:
        if (buttonIndex == 1) {
            DownloadManager::getInstance().deleteAllIPA();
            performOnMain(&DownloadManagerController::loadedTableReload);
        }
        break;
    case AlertKind::RemovePlayed: {
        // Index 0 is "删除".
        const auto item = std::exchange(launcherItem, nullptr);
        if (buttonIndex == 0 && item && launcherView)
            launcherView->removeItem(item, true);
        break;
    }
    case AlertKind::Notice:
        break;
    }
}
