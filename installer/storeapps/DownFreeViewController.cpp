/*
 * Implements the free-download screen for one app. Created from the app's detail, it posts the app
 * id to the update-info service and observes the handler's result key. It then groups the returned
 * records into version sections, shown as one row per download source with a button. A fast-server
 * tap reinstalls a local package or posts the start-download notice, then plays the closing
 * transition, after which the screen pops itself. A web-disk tap either reinstalls and closes the
 * same way, or asks the delegate for the web page. The handler is held weakly and detached on the
 * first result or on destruction.
 */
#include "installer/storeapps/DownFreeViewController.h"

#include "downloads/screens/DownloadRowViews.h"
#include "downloads/screens/DownloadWebViewController.h"
#include "foundation/Format.h"
#include "foundation/NotificationCenter.h"
#include "foundation/ThreadCheck.h"
#include "installer/storeapps/DownFreeButton.h"
#include "installer/storeapps/DownloadWebViewOpener.h"
#include "installer/storeapps/StoreDownloadStart.h"
#include "models/AppUpdateInfo.h"
#include "models/Notices.h"
#include "store/StoreServiceURLs.h"
#include "store/UpdateInfoRequestHandler.h"
#include "store/VersionCompare.h"
#include "uikit/ActivityIndicatorView.h"
#include "uikit/Animation.h"
#include "uikit/BarButtonItem.h"
#include "uikit/Device.h"
#include "uikit/Font.h"
#include "uikit/Image.h"
#include "uikit/ImageView.h"
#include "uikit/Label.h"
#include "uikit/NavigationController.h"
#include "uikit/NavigationItem.h"
#include "uikit/TableView.h"
#include "uikit/TextMetrics.h"

namespace {

constexpr const char* kVersionsFont = "Arial";
constexpr const char* kVersionsBoldFont = "Arial-BoldMT";
// Word wrap within this box keeps a measured width at or below 200 points.
constexpr ui::Size kMeasureBox { 200, 200 };

// The width of the text in the font, within the measuring box.
double textWidth(const std::string& text, const char* fontName, double fontSize)
{
    return ui::TextMetrics::sizeWithFont(text, *ui::Font::fontWithName(fontName, fontSize), kMeasureBox,
        ui::LineBreakMode::WordWrap)
        .width;
}

// A section's header: the folder picture, then the version, the size and the requirement side by side.
ns::Ref<ui::View> makeVersionHeader(const AppUpdateInfo& record, double width)
{
    auto header = ns::alloc<ui::View>()->initWithFrame(ui::Rect(0, 0, width, DownFreeViewController::kHeaderHeight));
    header->setBackgroundColor(ui::Color::clearColor());
    header->addSubview(
        makeDownloadDecoration(ui::Rect(12, 16, 30, 30), ui::Image::imageNamed(DownFreeViewController::kFolderImage)));

    const std::string version = DownFreeVersions::versionText(record);
    // The header's labels run left to right by measured width. For example, a version 60 points
    // wide puts the size at 115; a 40-point size text gets a 50-point label; the requirement then
    // starts at 165.
    const double versionWidth = textWidth(version, kVersionsBoldFont, 14);
    auto versionLabel = makeDownloadLabel(ui::Rect(50, 23, versionWidth, 20), kVersionsBoldFont, 14, ui::Color::blackColor());
    versionLabel->setText(version);
    header->addSubview(versionLabel);

    const std::string size = DownFreeVersions::sizeText(record);
    const double sizeX = 50 + versionWidth + 5;
    const double sizeWidth = textWidth(size, kVersionsFont, 14) + 10;
    auto sizeLabel = makeDownloadLabel(ui::Rect(sizeX, 23, sizeWidth, 20), kVersionsFont, 14, ui::Color::fromRGB255(155, 155, 155));
    sizeLabel->setText(size);
    header->addSubview(sizeLabel);

    const std::string requirement = DownFreeVersions::requirementText(record);
    auto requirementLabel = makeDownloadLabel(ui::Rect(sizeX + sizeWidth, 24, textWidth(requirement, kVersionsFont, 12), 20),
        kVersionsFont, 12, ui::Color::fromRGB255(28, 73, 0));
    requirementLabel->setText(requirement);
    header->addSubview(requirementLabel);
    return header;
}

} // namespace

DownFreeViewController::~DownFreeViewController()
{
    // The controller detaches first, so the handler stops observing into and reporting to a
    // controller that is going away.
    detachRequest();
    ns::NotificationCenter::defaultCenter().removeObserver(this);
}

ns::Ref<DownFreeViewController> DownFreeViewController::initWithAppDetailInfo(const ns::Ref<AppUpdateInfo>& detail)
{
    ns::checkMainThread();
    // A null detail or a failed init returns null before any view is built or any request is sent.
    if (!detail || !init())
        return nullptr;
    buildNavigationItem();

    // The frame is empty at first; viewDidLoad sizes the table to the view.
    m_downFreeView = std::static_pointer_cast<ui::TableView>(
        ns::alloc<ui::TableView>()->initWithFrame(ui::Rect(), ui::TableViewStyle::Grouped));
    m_downFreeView->setBackgroundColor(ui::Color::withPatternImage(ui::Image::imageNamed(kBackgroundImage)));
    m_downFreeView->setDataSource(self<ui::TableViewDataSource>());
    m_downFreeView->setDelegate(self<ui::TableViewDelegate>());
    m_downFreeView->showsHorizontalScrollIndicator = false;
    m_downFreeView->sectionHeaderHeight = kHeaderHeight;
    m_downFreeView->sectionFooterHeight = 0;

    m_indicatorView = ns::alloc<ui::ActivityIndicatorView>()->initWithActivityIndicatorStyle(
        ui::ActivityIndicatorViewStyle::Gray);
    m_indicatorView->startAnimating();

    // Touching the view loads it, so viewDidLoad places the table and the spinner before the
    // request starts.
    view();
    // The category is saved before the request, because groupByVersion stamps it onto every record
    // of the result.
    m_tracCategoryMark = detail->categoryID;
    sendRequest(*detail);
    return self<DownFreeViewController>();
}

void DownFreeViewController::buildNavigationItem()
{
    auto title = makeDownloadLabel(ui::Rect(0, 0, 275, 44), kVersionsBoldFont, 14, ui::Color::whiteColor());
    title->shadowColor = ui::Color::blackColor();
    title->shadowOffset = ui::Size { 0, -1 };
    title->setText(ns::format(kTitleFormat, ui::Device::currentDevice().systemVersion()));
    navigationItem()->setTitleView(title);

    // The standard back button is hidden and replaced by the custom one, whose tap goes through
    // onTapBackButton's top-of-stack check.
    navigationItem()->hidesBackButton = true;
    auto backButton = ui::Button::buttonWithType(ui::ButtonType::Custom);
    backButton->setFrame(ui::Rect(0, 0, 30, 30));
    backButton->setBackgroundImage(ui::Image::imageNamed(kBackButtonImage), ui::ControlStates::Normal);
    backButton->addTarget({ self<DownFreeViewController>(), &DownFreeViewController::onTapBackButton },
        ui::ControlEvent::TouchUpInside);
    navigationItem()->setLeftBarButtonItem(ns::alloc<ui::BarButtonItem>()->initWithCustomView(backButton));
}

void DownFreeViewController::viewDidLoad()
{
    ns::checkMainThread();
    CustomViewController::viewDidLoad();
    // The table and the indicator outlive an unloaded view, so the versions are still there when it loads again.
    view()->setBackgroundColor(ui::Color::clearColor());
    const ui::Size size = view()->bounds().size;
    m_downFreeView->setFrame(ui::Rect(0, 0, size.width, size.height - 94));
    view()->addSubview(m_downFreeView);
    // The 30-point spinner is centred across the view and sits 50 points above its middle: in a
    // 320 by 460 view it is at (145, 165).
    m_indicatorView->setFrame(ui::Rect(size.width / 2 - 15, size.height / 2 - 50 - 15, 30, 30));
    view()->addSubview(m_indicatorView);
}

void DownFreeViewController::sendRequest(const AppUpdateInfo& detail)
{
    auto request = ns::alloc<UpdateInfoRequestHandler>()->initWithURL(updateInfoServiceURL());
    // Without a handler nothing is sent.
    if (!request)
        return;
    request->setParserMutID(false);
    // The post body is the app id in decimal; for id 42 it is "42".
    request->setPostData(ns::format("%ld", static_cast<long>(detail.appId)));
    request->setOriginalDelegate(self());
    // kContext marks this registration, so observeValueForKeyPath can tell it apart from any
    // other.
    request->addObserver(self(), UpdateInfoRequestHandler::kResultKey, ns::KeyValueObservingOptions::New, kContext);
    // Kept weakly: the controller never owns the request, and detachRequest only acts on a handler
    // that still exists.
    m_upVerInfoHandler = request;
    request->startContentRequest();
}

void DownFreeViewController::detachRequest()
{
    // If the handler has already gone, only the weak reference is cleared.
    if (const auto request = m_upVerInfoHandler.lock()) {
        request->removeObserver(this, UpdateInfoRequestHandler::kResultKey);
        request->setOriginalDelegate(nullptr);
    }
    m_upVerInfoHandler.reset();
}

void DownFreeViewController::observeValueForKeyPath(const std::string& keyPath, const ns::Ref<ns::Object>&,
    const ns::Value& change, const std::string& context)
{
    if (context != kContext)
        return;
    // The first result is the only one taken.
    detachRequest();
    // The handler is detached for any key path under kContext, but only the result key is acted
    // on.
    if (keyPath == UpdateInfoRequestHandler::kResultKey)
        onGetDownloadInfo(change[ns::kKeyValueChangeNewKey]);
}

void DownFreeViewController::onGetDownloadInfo(const ns::Value& list)
{
    ns::checkMainThread();
    // The spinner stops whether or not records arrive.
    m_indicatorView->stopAnimating();
    const auto records = UpdateInfoRequestHandler::records(list);
    // An empty or unreadable result leaves the sections and the table as they were.
    if (records.empty())
        return;
    // The new sections replace the old ones whole before the table reloads.
    m_updateInfoDic = DownFreeVersions::groupByVersion(records, m_tracCategoryMark);
    m_downFreeView->reloadData();
}

ns::Ref<AppUpdateInfo> DownFreeViewController::recordAt(const ui::IndexPath& indexPath) const
{
    // Out-of-range sections or rows give null, which the header and cell code turn into no view.
    if (indexPath.section < 0 || indexPath.section >= static_cast<std::int64_t>(m_updateInfoDic.size()))
        return nullptr;
    const auto& section = m_updateInfoDic[static_cast<std::size_t>(indexPath.section)];
    if (indexPath.row < 0 || indexPath.row >= static_cast<std::int64_t>(section.size()))
        return nullptr;
    return section[static_cast<std::size_t>(indexPath.row)];
}

std::int64_t DownFreeViewController::numberOfSectionsInTableView(const ns::Ref<ui::TableView>&)
{
    return static_cast<std::int64_t>(m_updateInfoDic.size());
}

std::int64_t DownFreeViewController::numberOfRowsInSection(const ns::Ref<ui::TableView>&, std::int64_t section)
{
    if (section < 0 || section >= static_cast<std::int64_t>(m_updateInfoDic.size()))
        return 0;
    return static_cast<std::int64_t>(m_updateInfoDic[static_cast<std::size_t>(section)].size());
}

double DownFreeViewController::heightForRowAtIndexPath(const ns::Ref<ui::TableView>&, const ui::IndexPath&)
{
    return kRowHeight;
}

ns::Ref<ui::View> DownFreeViewController::viewForHeaderInSection(const ns::Ref<ui::TableView>& tableView, std::int64_t section)
{
    // A section's header is built from its first record; an empty section has no header.
    const auto first = recordAt(ui::IndexPath::indexPathForRow(0, section));
    return first ? makeVersionHeader(*first, tableView->bounds().size.width) : nullptr;
}

ns::Ref<ui::TableViewCell> DownFreeViewController::cellForRowAtIndexPath(const ns::Ref<ui::TableView>&, const ui::IndexPath& indexPath)
{
    const auto record = recordAt(indexPath);
    if (!record)
        return nullptr;
    // A new cell each time: the rows are few and each carries its own button.
    auto cell = ns::alloc<ui::TableViewCell>()->initWithStyle(ui::TableViewCellStyle::Default, "");
    cell->setBackgroundColor(ui::Color::whiteColor());
    cell->selectionStyle = ui::TableViewCellSelectionStyle::None;

    auto label = makeDownloadLabel(ui::Rect(83, 11, DownFreeVersions::rowTextWidth(*record), 30), kVersionsFont, 16, ui::Color::blackColor());
    label->setText(DownFreeVersions::rowText(*record));
    cell->contentView()->addSubview(label);

    auto button = std::static_pointer_cast<DownFreeButton>(ns::alloc<DownFreeButton>()->initWithFrame(ui::Rect(240, 9, 30, 30)));
    // isCDN picks both the button's picture and its action: downloadTaped for the fast server,
    // downloadFromWebTaped for the web disk.
    button->setImage(ui::Image::imageNamed(record->isCDN ? kFastServerButtonImage : kWebDiskButtonImage), ui::ControlStates::Normal);
    button->addTarget({ self<DownFreeViewController>(),
                          record->isCDN ? &DownFreeViewController::downloadTaped : &DownFreeViewController::downloadFromWebTaped },
        ui::ControlEvent::TouchUpInside);
    // The record travels with the button, so a tap needs no index lookup; the tag keeps the row
    // number.
    button->info = record;
    button->tag = indexPath.row;
    // The button is enabled by checking against the device's system version each time the cell is
    // built.
    button->setEnabled(DownFreeVersions::isDownloadable(*record, ui::Device::currentDevice().systemVersion()));
    cell->contentView()->addSubview(button);
    return cell;
}

namespace {

// The record a download button carries; null for another sender or another kind of object.
ns::Ref<AppUpdateInfo> recordOfButton(const ns::Ref<ns::Object>& sender)
{
    // Both casts must succeed: another sender, or a button whose info is not a download record,
    // gives null.
    const auto button = std::dynamic_pointer_cast<DownFreeButton>(sender);
    return button ? std::dynamic_pointer_cast<AppUpdateInfo>(button->info) : nullptr;
}

} // namespace

void DownFreeViewController::downloadTaped(const ns::Ref<ns::Object>& sender)
{
    ns::checkMainThread();
    const auto record = recordOfButton(sender);
    if (!record)
        return;
    // Only a record with no local package posts the start-download notice; the closing animation
    // plays in every case that gets this far.
    if (reinstallIfLocalPackage(record) == LocalPackageOutcome::NotLocal)
        ns::postNotice(notice::kStartDownload, record);
    downloadAnimation();
}

void DownFreeViewController::downloadFromWebTaped(const ns::Ref<ns::Object>& sender)
{
    ns::checkMainThread();
    const auto record = recordOfButton(sender);
    if (!record)
        return;
    // A reinstalled local package closes the screen like a fast download; otherwise the screen
    // stays and the delegate opens the web page.
    if (reinstallIfLocalPackage(record) != LocalPackageOutcome::NotLocal) {
        downloadAnimation();
        return;
    }
    // With no delegate the tap does nothing.
    if (const auto opener = delegate())
        opener->onShowDownloadWebView(record);
}

void DownFreeViewController::downloadAnimation()
{
    // The animation uses the web view's closing ID, and animationDidStop uses that ID to decide to
    // pop.
    ui::Animation::beginAnimations(DownloadWebViewController::kClosingAnimation);
    ui::Animation::setAnimationDelegate(self<DownFreeViewController>(), &DownFreeViewController::animationDidStop);
    ui::Animation::setAnimationTransition(DownloadWebViewController::kClosingTransition, view(), true);
    ui::Animation::setAnimationDuration(DownloadWebViewController::kClosingSeconds);
    ui::Animation::commitAnimations();
}

void DownFreeViewController::animationDidStop(const std::string& animationID, bool, const ns::Ref<ns::Object>&)
{
    // Only the closing animation leads to a pop; any other animation ID is ignored.
    if (animationID == DownloadWebViewController::kClosingAnimation)
        onTapBackButton(nullptr);
}

int DownFreeViewController::compareVersions(const std::string& a, const std::string& b)
{
    // The global qualifier calls the shared compareVersions, not this member, which would
    // otherwise call itself.
    return ::compareVersions(a, b);
}

void DownFreeViewController::viewWillAppear(bool animated)
{
    ns::checkMainThread();
    CustomViewController::viewWillAppear(animated);
    // The bar shadow is brought to the front, so the table added in viewDidLoad does not cover it.
    if (barShadow())
        view()->bringSubviewToFront(barShadow());
}

void DownFreeViewController::reloadAllWhenEnterForeground()
{
    // Rebuilds every row, which also rechecks each button against the system version.
    m_downFreeView->reloadData();
}

void DownFreeViewController::onTapBackButton(const ns::Ref<ns::Object>&)
{
    ns::checkMainThread();
    // Only the screen on top pops: a late stop of the closing transition leaves another screen alone.
    const auto navigation = navigationController();
    // A back tap or the end of the closing transition pops only while this screen is on top.
    if (navigation && navigation->topViewController() == self<ui::ViewController>())
        navigation->popViewControllerAnimated(true);
}
