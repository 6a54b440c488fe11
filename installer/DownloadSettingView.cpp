/*
 * Builds the settings panel: a rounded backdrop, a title, a close button, a white paper with a
 * grouped table over it, and a footer with the app's display name and version. The table has three
 * sections: two switch rows, the contact rows and the cache row. Their looks come from the tables
 * below, and every cell is made new on each request. The two switches are created once at init
 * from ConfigRestoreHelper and placed into whichever settings cell is built. Switch changes are
 * written back and saved at once; the cache row clears the local cache once per panel and then
 * stays disabled.
 */
#include "installer/DownloadSettingView.h"

#include "core/ConfigRestoreHelper.h"
#include "device/Settings.h"
#include "downloads/screens/DownloadRowViews.h"
#include "foundation/Bundle.h"
#include "foundation/Format.h"
#include "foundation/PropertyList.h"
#include "foundation/ThreadCheck.h"
#include "installer/LocalFileUtility.h"
#include "uikit/Application.h"
#include "uikit/Button.h"
#include "uikit/Image.h"
#include "uikit/ImageView.h"
#include "uikit/Label.h"
#include "uikit/Layer.h"
#include "uikit/Switch.h"
#include "uikit/TableView.h"
#include "uikit/TableViewCell.h"

#include <algorithm>
#include <array>

namespace {

// The footer's text colour, given as 0–255 components divided down to 0–1.
const ui::Color kFooterColor(76 / 255.0, 89 / 255.0, 110 / 255.0, 1);
// The room kept between what a row shows and its right end.
constexpr double kRowEndMargin = 8;
// Row labels may shrink to this font size but no smaller.
constexpr double kSmallestFontSize = 10;
// A scrolling list ends this far above the panel's bottom, above the footer.
constexpr double kScrollingListBottomMargin = 44;
// Rows per section, in order: settings, contacts, cache. numberOfSectionsInTableView and
// numberOfRowsInSection both read this.
const std::array<std::int64_t, 3> kRowsInSection { 2, DownloadSettingView::ContactRowCount, 1 };

// One row of the contact section: its icon, font size, label width and whether it shows a disclosure mark.
struct ContactRowLook {
    const char* icon;
    double fontSize;
    double labelWidth;
    bool disclosure;
};
// One look per contact row, indexed by row. The first two have 100-point labels and the rest 250.
// Rows 0, 1, 5 and 6 show the disclosure mark.
const std::array<ContactRowLook, DownloadSettingView::ContactRowCount> kContactRows { {
    { "share_ipad.png", 18, 100, true },
    { "mail_ipad.png", 18, 100, true },
    { "weibo_ipad.png", 18, 250, false },
    { "msn_ipad.png", 16, 250, false },
    { "qq_ipad.png", 16, 250, false },
    { "browser_ipad.png", 16, 250, true },
    { "helper_ipad.png", 16, 250, true },
} };

ns::Ref<ui::TableViewCell> plainCell()
{
    // The panel never dequeues cells, so no reuse identifier is given.
    auto cell = ns::alloc<ui::TableViewCell>()->initWithStyle(ui::TableViewCellStyle::Default, "");
    cell->setBackgroundColor(ui::Color::whiteColor());
    cell->selectionStyle = ui::TableViewCellSelectionStyle::None;
    return cell;
}

ns::Ref<ui::Switch> makeSwitch(bool on)
{
    // The frame set here is later replaced in settingsCell, which places the switch by the row's
    // width.
    auto control = std::static_pointer_cast<ui::Switch>(ns::alloc<ui::Switch>()->initWithFrame(ui::Rect(280, 15, 50, 20)));
    control->setOn(on);
    return control;
}

// Where a row's switch stands: at 280, or nearer on a row too narrow to hold it whole there.
double switchLeft(double rowWidth)
{
    // On rows wide enough, 280 wins; on a narrower row the switch moves left so that its right
    // edge stays kRowEndMargin from the row's end.
    return std::min(280.0, rowWidth - ui::Switch::kSize.width - kRowEndMargin);
}

// A label that keeps to the row's room: in a row narrower than the tablet's, its text gets smaller rather
// than cut, down to kSmallestFontSize.
ns::Ref<ui::Label> makeRowLabel(double left, double width, double room, double fontSize)
{
    // The width is cut to the space between left and room and never goes below zero. For example,
    // left 42, width 200 and room 250 give 200; with room 200 they give 158.
    auto label = makeDownloadLabel(ui::Rect(left, 0, std::max(0.0, std::min(width, room - left)), DownloadSettingView::kRowHeight), "Arial",
        fontSize, ui::Color::blackColor());
    label->adjustsFontSizeToFitWidth = true;
    label->minimumFontSize = kSmallestFontSize;
    return label;
}

} // namespace

ns::Ref<ui::View> DownloadSettingView::initWithFrame(const ui::Rect& frame)
{
    ns::checkMainThread();
    // The base result is not checked; the panel carries on with this view.
    View::initWithFrame(frame);
    const auto me = self<DownloadSettingView>();
    const double width = frame.width();
    const double height = frame.height();
    m_titleArray = { "安装后删除软件包", "更新气泡提示", "删除本地缓存" };

    const auto back = bundlePicture("popover_bg");
    // With no popover_bg picture the decoration gets no image; otherwise the picture stretches
    // with caps of 24 and 80.
    auto backView = makeDownloadDecoration(ui::Rect(0, 0, width, height), back ? back->stretchableImageWithLeftCapWidth(24, 80) : nullptr);
    backView->layer()->cornerRadius = 10;
    backView->layer()->masksToBounds = true;
    backView->autoresizingMask = ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight;
    addSubview(backView);

    auto title = makeDownloadLabel(ui::Rect(0, 10, width, 17), "Arial", 18, ui::Color::whiteColor(), ui::TextAlignment::Center);
    title->setText(kTitle);
    title->autoresizingMask = ui::Autoresizing::FlexibleWidth;
    addSubview(title);

    auto close = ui::Button::buttonWithType(ui::ButtonType::Custom);
    // At −12,−12 the close button straddles the panel's top-left corner.
    close->setFrame(ui::Rect(-12, -12, 36, 36));
    close->setBackgroundImage(bundlePicture("close"), ui::ControlStates::Normal);
    close->addTarget(ui::Action(me, &DownloadSettingView::onClose), ui::ControlEvent::TouchUpInside);
    addSubview(close);

    auto paper = ns::alloc<ui::View>()->initWithFrame(ui::Rect(12, 50, width - 24, height - 62));
    paper->setBackgroundColor(ui::Color::whiteColor());
    paper->layer()->cornerRadius = 3;
    paper->layer()->masksToBounds = true;
    paper->autoresizingMask = ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight;
    addSubview(paper);

    // The table sits at 10,36 in the panel itself, not in the paper, and cannot scroll until
    // scrollListAboveFooter is called.
    m_contentTable = ns::alloc<ui::TableView>()->initWithFrame(ui::Rect(10, 36, width - 20, height - 45), ui::TableViewStyle::Grouped);
    m_contentTable->setBackgroundColor(ui::Color::clearColor());
    m_contentTable->setDelegate(me);
    m_contentTable->setDataSource(me);
    m_contentTable->scrollEnabled = false;
    m_contentTable->layer()->cornerRadius = 6;
    m_contentTable->layer()->masksToBounds = true;
    m_contentTable->autoresizingMask = ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight;
    addSubview(m_contentTable);

    auto footer = makeDownloadLabel(ui::Rect(0, height - 40, width, 20), "Arial", 15, kFooterColor, ui::TextAlignment::Center);
    ns::Bundle& bundle = ns::Bundle::mainBundle();
    // Both values come from the main bundle's info dictionary and are shown as text.
    footer->setText(ns::format("%@ 版本 %@", bundle.objectForInfoDictionaryKey("CFBundleDisplayName").asText(),
        bundle.objectForInfoDictionaryKey("CFBundleVersion").asText()));
    footer->autoresizingMask = ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleTopMargin;
    addSubview(footer);

    ConfigRestoreHelper& helper = ConfigRestoreHelper::sharedInstance();
    // Each switch starts from the saved setting and answers changes through its own handler;
    // m_clearFile belongs to row 0 and m_showUpdate to row 1.
    m_clearFile = makeSwitch(helper.autoDeletePack());
    m_clearFile->addTarget(ui::Action(me, &DownloadSettingView::isClearAppFile), ui::ControlEvent::ValueChanged);
    m_showUpdate = makeSwitch(helper.showUpdateCount());
    m_showUpdate->addTarget(ui::Action(me, &DownloadSettingView::isShowUpdateCount), ui::ControlEvent::ValueChanged);

    // Without an aboutinfo plist in the bundle, m_dataSource is not loaded here.
    if (const auto about = bundle.pathForResource("aboutinfo", "plist"))
        m_dataSource = ns::PropertyList::dictionaryWithContentsOfFile(*about);
    return self<View>();
}

void DownloadSettingView::scrollListAboveFooter()
{
    const ui::Rect list = m_contentTable->frame();
    // Keeps the table's origin and width and moves its bottom to 44 points above the panel's
    // bottom. For example, a 500-high panel with the table at y 36 gives a height of 420; a panel
    // too short gives zero.
    m_contentTable->setFrame(ui::Rect(list.minX(), list.minY(), list.width(),
        std::max(0.0, bounds().height() - kScrollingListBottomMargin - list.minY())));
    m_contentTable->scrollEnabled = true;
}

void DownloadSettingView::isClearAppFile(const ns::Ref<ns::Object>&)
{
    ns::checkMainThread();
    ConfigRestoreHelper& helper = ConfigRestoreHelper::sharedInstance();
    // The new value is written and saved on each flip of the switch.
    helper.setAutoDeletePack(m_clearFile->isOn());
    helper.save();
}

void DownloadSettingView::isShowUpdateCount(const ns::Ref<ns::Object>&)
{
    ns::checkMainThread();
    ConfigRestoreHelper& helper = ConfigRestoreHelper::sharedInstance();
    helper.setShowUpdateCount(m_showUpdate->isOn());
    helper.save();
}

void DownloadSettingView::onClose(const ns::Ref<ns::Object>&)
{
    ns::checkMainThread();
}

std::string DownloadSettingView::contactText(std::int64_t row) const
{
    // The accounts are looked up on every call, but only the MSN and QQ rows use them.
    const ns::Value& accounts = m_dataSource["AppInfo"];
    switch (row) {
    case RowShare:
        return "分享给好友";
    case RowFeedback:
        return "意见反馈";
    case RowMicroblog:
        // The microblog row shows the device setting under kMicroblogHandleKey rather than a fixed
        // text.
        return device::Settings::shared().text(kMicroblogHandleKey);
    case RowMSN:
        return ns::format("MSN: %@", accounts["MSN"].asText());
    case RowQQ:
        return ns::format("QQ: %@", accounts["QQ"].asText());
    case RowWebSite:
        return "产品官网";
    case RowIntroduction:
        return "软件介绍";
    default:
        // Rows outside the contact range get empty text.
        return {};
    }
}

std::int64_t DownloadSettingView::numberOfSectionsInTableView(const ns::Ref<ui::TableView>&)
{
    return static_cast<std::int64_t>(kRowsInSection.size());
}

std::int64_t DownloadSettingView::numberOfRowsInSection(const ns::Ref<ui::TableView>&, std::int64_t section)
{
    // A section outside 0–2 has no rows.
    return section >= 0 && section < static_cast<std::int64_t>(kRowsInSection.size()) ? kRowsInSection[static_cast<std::size_t>(section)] : 0;
}

double DownloadSettingView::heightForRowAtIndexPath(const ns::Ref<ui::TableView>&, const ui::IndexPath&)
{
    return kRowHeight;
}

ns::Ref<ui::TableViewCell> DownloadSettingView::cellForRowAtIndexPath(const ns::Ref<ui::TableView>& tableView, const ui::IndexPath& indexPath)
{
    // Every row gets a cell of its own: the rows hold the switches and the cache row's state.
    const double rowWidth = tableView->bounds().width();
    // Any section other than the first two, including one out of range, gets the cache cell.
    switch (indexPath.section) {
    case SectionSettings:
        return settingsCell(indexPath.row, rowWidth);
    case SectionContacts:
        return contactCell(indexPath.row, rowWidth);
    default:
        return cacheCell(rowWidth);
    }
}

ns::Ref<ui::TableViewCell> DownloadSettingView::settingsCell(std::int64_t row, double rowWidth) const
{
    auto cell = plainCell();
    // Row 0 gets m_clearFile and every other row gets m_showUpdate. It is the same switch object
    // each time, so each build adds that one switch to the new cell.
    const auto& control = row == 0 ? m_clearFile : m_showUpdate;
    control->setFrame(ui::Rect(switchLeft(rowWidth), 15, 50, 20));
    // The label starts at x 42 and ends at the switch's left edge at most, 200 points wide when
    // there is room.
    auto label = makeRowLabel(42, 200, control->frame().minX(), 18);
    // Only rows 0 and 1 get a title; any other row keeps an empty label.
    if (row >= 0 && row < 2)
        label->setText(m_titleArray.at(static_cast<std::size_t>(row)));
    cell->contentView()->addSubview(label);
    cell->contentView()->addSubview(control);
    return cell;
}

ns::Ref<ui::TableViewCell> DownloadSettingView::contactCell(std::int64_t row, double rowWidth) const
{
    auto cell = plainCell();
    // A row beyond the looks gets a plain empty cell.
    if (row < 0 || row >= ContactRowCount)
        return cell;
    const ContactRowLook& look = kContactRows[static_cast<std::size_t>(row)];
    cell->contentView()->addSubview(makeDownloadDecoration(ui::Rect(30, 3, 60, 49), ui::Image::imageNamed(look.icon)));
    // The label's room ends before the disclosure mark, when the row has one, and before the end
    // margin. With row width W, a disclosure row's label may reach W − kAccessoryWidth − 8.
    const double room = rowWidth - (look.disclosure ? ui::TableViewCell::kAccessoryWidth : 0) - kRowEndMargin;
    auto label = makeRowLabel(93, look.labelWidth, room, look.fontSize);
    label->setText(contactText(row));
    cell->contentView()->addSubview(label);
    if (look.disclosure)
        cell->accessoryType = ui::TableViewCellAccessoryType::DisclosureIndicator;
    return cell;
}

ns::Ref<ui::TableViewCell> DownloadSettingView::cacheCell(double width)
{
    auto cell = plainCell();
    // Only the cache row shows a selection highlight.
    cell->selectionStyle = ui::TableViewCellSelectionStyle::Blue;
    // The label is kept so that clearLocalCache can disable it, and each build replaces it with
    // the new cell's label.
    m_clearCacheLabel = makeDownloadLabel(ui::Rect(0, 0, width, kRowHeight), "Arial", 18, ui::Color::blackColor(), ui::TextAlignment::Center);
    m_clearCacheLabel->setText(m_titleArray.at(2));
    // A cell rebuilt after the clear comes out disabled and ignores touches.
    m_clearCacheLabel->setEnabled(!m_clearCacheDisabled);
    cell->userInteractionEnabled = !m_clearCacheDisabled;
    cell->contentView()->addSubview(m_clearCacheLabel);
    return cell;
}

void DownloadSettingView::didSelectRowAtIndexPath(const ns::Ref<ui::TableView>& tableView, const ui::IndexPath& indexPath)
{
    ns::checkMainThread();
    // The cache row is handled before the contact check. Among the contact rows only the web-site
    // and introduction rows act; the other contact rows and the settings rows do nothing on a tap.
    if (indexPath.section == SectionCache && indexPath.row == 0) {
        clearLocalCache(tableView, indexPath);
        return;
    }
    if (indexPath.section != SectionContacts)
        return;
    if (indexPath.row == RowWebSite)
        ui::Application::sharedApplication().openURL(device::Settings::shared().serviceAddress(kProductWebSiteKey));
    else if (indexPath.row == RowIntroduction)
        ns::postNotice(kShowHelperViewNotice);
}

void DownloadSettingView::clearLocalCache(const ns::Ref<ui::TableView>& tableView, const ui::IndexPath& indexPath)
{
    // The row is used once per panel, also when a tap reaches it before its cell shows it disabled.
    if (m_clearCacheDisabled)
        return;
    // The flag is set first, so any later cell build and any repeated tap see the row as used.
    m_clearCacheDisabled = true;
    if (m_clearCacheLabel)
        m_clearCacheLabel->setEnabled(false);
    // This reaches a cell only when the table has one for the row; otherwise the rebuilt cell
    // takes the state from the flag.
    if (auto cell = tableView->cellForRowAtIndexPath(indexPath))
        cell->userInteractionEnabled = false;
    tableView->deselectRowAtIndexPath(indexPath, true);
    // The clearing runs only after the row has been disabled and deselected.
    LocalFileUtility::getInstance().clearLocalCacheFile();
}
