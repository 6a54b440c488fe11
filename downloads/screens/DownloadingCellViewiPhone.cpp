/*
 * Drives one download-queue row. initWithStyle builds the views once, all but the button inside a
 * combine view that setEditing shifts. reloadNewData binds an item, fills the icon, title, bar,
 * line and button, and re-registers the row for that item's update and dead-link notices. Each
 * notice ends in freshProgreesBar, which draws an ended download at once and otherwise asks
 * m_progressRedraw for a paced redraw that reads the row's item when it fires. showProgress and
 * showLine write the bar, percentage, line and red mark, and clearOldData undoes the binding for
 * reuse.
 */
#include "downloads/screens/DownloadingCellViewiPhone.h"

#include "core/AsyncImageViewBase.h"
#include "core/UIDeviceSystemVersion.h"
#include "downloads/DownloadManager.h"
#include "downloads/screens/CustomProgressView_iphone.h"
#include "downloads/screens/DownloadQueueTexts.h"
#include "downloads/screens/DownloadRowViews.h"
#include "foundation/Format.h"
#include "foundation/NotificationCenter.h"
#include "foundation/ObserveNotification.h"
#include "foundation/ThreadCheck.h"
#include "models/AppUpdateInfo.h"
#include "models/DownloadItemState.h"
#include "models/Notices.h"
#include "uikit/Button.h"
#include "uikit/Font.h"
#include "uikit/Image.h"
#include "uikit/ImageView.h"
#include "uikit/Label.h"

#include <algorithm>

namespace {

constexpr const char* kQueueRowBackgroundImage = "playerobject_tableviewcell.png";
constexpr const char* kQueueRowDefaultIcon = "Icon1.png";
constexpr const char* kQueueRowFont = "Arial";
constexpr const char* kQueueRowBoldFont = "Arial-BoldMT";
// The size text before a red mark is measured in this font, within this box.
constexpr double kQueueRowInvalidMeasureFontSize = 14;
constexpr ui::Size kQueueRowInvalidMeasureBox { 200, 200 };

ui::Color queueRowTextColor()
{
    return ui::Color::fromRGB255(103, 95, 82);
}

} // namespace

ns::Ref<ui::TableViewCell> DownloadingCellViewiPhone::initWithStyle(ui::TableViewCellStyle style, const std::string& reuseIdentifier)
{
    if (!ui::TableViewCell::initWithStyle(style, reuseIdentifier))
        return nullptr;
    selectionStyle = ui::TableViewCellSelectionStyle::None;
    setBackgroundColor(ui::Color::fromRGB255(239, 239, 239));
    setBackgroundView(makeDownloadDecoration(bounds(), ui::Image::imageNamed(kQueueRowBackgroundImage)));

    // At x 10 and 235 wide; holding everything but the button lets setEditing move the content as
    // one piece.
    m_combineView = ns::alloc<ui::View>()->initWithFrame(ui::Rect(kCombineX, 0, 235, 81));
    m_combineView->setBackgroundColor(ui::Color::clearColor());
    addSubview(m_combineView);

    m_defaultPicture = makeDownloadDecoration(ui::Rect(0, 6, 53, 53), ui::Image::imageNamed(kQueueRowDefaultIcon));
    m_combineView->addSubview(m_defaultPicture);
    m_titleLabel = makeDownloadLabel(ui::Rect(68, 7, 280, 18), kQueueRowBoldFont, 12, queueRowTextColor(), ui::TextAlignment::Left);
    m_combineView->addSubview(m_titleLabel);
    m_progressBar = std::static_pointer_cast<CustomProgressView_iphone>(
        ns::alloc<CustomProgressView_iphone>()->initWithFrame(ui::Rect(kQueueBarX, 29, kQueueBarWidth, 9)));
    m_combineView->addSubview(m_progressBar);
    // An empty frame for now: showProgress sets the percentage label's frame from the bar each
    // time it draws.
    m_progressLabel = makeDownloadLabel(ui::Rect(), kQueueRowFont, 8, ui::Color::blackColor(), ui::TextAlignment::Center);
    m_combineView->addSubview(m_progressLabel);
    // Framed through infoFrame, the same source setEditing and showLine use to restore it.
    m_infoLabel = makeDownloadLabel(infoFrame(), kQueueRowFont, 10, queueRowTextColor(), ui::TextAlignment::Left);
    m_combineView->addSubview(m_infoLabel);
    m_alertLabel = makeDownloadLabel(ui::Rect(68, 57, 210, 20), kQueueRowFont, 10, ui::Color::redColor(), ui::TextAlignment::Left);
    m_combineView->addSubview(m_alertLabel);

    m_pauseBtn = ui::Button::buttonWithType(ui::ButtonType::Custom);
    m_pauseBtn->setFrame(ui::Rect(276, 13, 40, 40));
    m_pauseBtn->addTarget(ui::Action(self<DownloadingCellViewiPhone>(), &DownloadingCellViewiPhone::pauseDownloading),
        ui::ControlEvent::TouchUpInside);
    // Added to the row, not the combine view, so it stays in place when editing shifts the
    // content.
    addSubview(m_pauseBtn);
    return self<ui::TableViewCell>();
}

void DownloadingCellViewiPhone::setEditing(bool editing, bool animated)
{
    ui::TableViewCell::setEditing(editing, animated);
    const ui::Rect combine = m_combineView->frame();
    // Only x changes: 32 while editing, 10 otherwise, a 22-point move.
    m_combineView->setFrame(ui::Rect(editing ? kCombineEditingX : kCombineX, combine.y(), combine.width(), combine.height()));
    const ui::Rect bar = m_progressBar->frame();
    // The bar loses the shift at its right end, e.g. kQueueBarWidth minus 22 while editing; this
    // relies on the base call above having set the editing state that editingShift reads.
    m_progressBar->setFrame(ui::Rect(bar.x(), bar.y(), kQueueBarWidth - editingShift(), bar.height()));
    m_progressBar->layoutIfNeeded();
    // The percentage's position depends on the bar's width, so it is redrawn with the stored
    // fraction.
    showProgress(m_shownFraction);
    // A line with a mark keeps the width its text needs.
    if (m_alertLabel->text().empty())
        m_infoLabel->setFrame(infoFrame());
}

double DownloadingCellViewiPhone::editingShift() const
{
    // 32 - 10 = 22 while editing, else 0.
    return isEditing() ? kCombineEditingX - kCombineX : 0;
}

ui::Rect DownloadingCellViewiPhone::infoFrame() const
{
    // E.g. while editing the line is 210 - 22 = 188 wide.
    return ui::Rect(kQueueBarX, 46, kInfoWidth - editingShift(), 12);
}

void DownloadingCellViewiPhone::reloadNewData(const ns::Ref<AppUpdateInfo>& item)
{
    ns::checkMainThread();
    // A null item leaves the row as it was, still observing any earlier item.
    if (!item)
        return;
    m_app = item;
    // Drops a redraw asked for by the previous item's notice; when it fired it would draw m_app,
    // now the new item.
    m_progressRedraw.cancel();
    if (m_logo)
        m_logo->removeFromSuperview();
    // The icon view is remade per item and inserted just above the default picture, under the
    // labels.
    m_logo = std::static_pointer_cast<CornerRadiusImageView>(ns::alloc<CornerRadiusImageView>()->initWithFrame(ui::Rect(-4, 6, 66, 52)));
    m_combineView->insertSubviewAboveSubview(m_logo, m_defaultPicture);
    m_logo->loadImageFromURL(ns::Value(item->iconUrl));

    m_titleLabel->setText(queueTitleText(item->appName));
    // The bar's look is set only here and by the button, never by a notice.
    m_progressBar->setDownloadingState(item->state() != DownloadItemStatePaused);
    const std::uint64_t downloaded = item->downloadSize();
    // A total of 0 means the size is not known, so the bar gets no fraction instead of a division
    // by zero.
    if (item->totalSize != 0)
        showProgress(queueDownloadedFraction(downloaded, item->totalSize));
    else
        showProgress(std::nullopt);
    showLine(*item, queueRemainingSeconds(item->totalSize, downloaded, item->downloadSpeed));

    // Matches the three branches of pauseDownloading: resume for a paused item, pause with an
    // address, delete without one.
    if (item->state() == DownloadItemStatePaused)
        setButtonImage(kResumeImage);
    else
        setButtonImage(item->downloadUrl.empty() ? kDeleteImage : kPauseImage);
    // Registered last, once m_app is set, as the notices are filtered by it.
    observeItem();
}

void DownloadingCellViewiPhone::observeItem()
{
    // Drops every registration of this row, so it never observes two items at once.
    ns::NotificationCenter::defaultCenter().removeObserver(this);
    const auto me = self<DownloadingCellViewiPhone>();
    // Both notices come from the engine and its tasks on the main thread.
    ns::observeNotification(me, notice::kDownloadInvalidURL, &DownloadingCellViewiPhone::invalidUrlProcess, ns::Value(m_app));
    ns::observeNotification(me, notice::kDownloadUpdate, &DownloadingCellViewiPhone::freshProgreesBar, ns::Value(m_app));
}

void DownloadingCellViewiPhone::freshProgreesBar(const ns::Notification& notification)
{
    ns::checkMainThread();
    const auto item = ns::noticeObject(notice::kDownloadUpdate, notification);
    // A notice without an item, a row without one, or another appId changes nothing.
    if (!item || !m_app || item->appId != m_app->appId)
        return;
    // Only a downloading item under 100% with neither a dead link nor a failure is still going;
    // any other state is final and drawn now.
    const bool downloadGoesOn = item->state() == DownloadItemStateDownloading && item->downloadPercent < 1.0f
        && !item->isInvalidUrl && !item->isDownloadFailed;
    if (!downloadGoesOn) {
        // Cancelled so no paced redraw follows the final drawing.
        m_progressRedraw.cancel();
        showLiveProgress(*item);
        return;
    }
    // The closure holds the row weakly and reads m_app when it runs, so a freed row draws nothing.
    m_progressRedraw.request([weak = ns::Weak<DownloadingCellViewiPhone>(self<DownloadingCellViewiPhone>())] {
        if (const auto row = weak.lock(); row && row->m_app)
            row->showLiveProgress(*row->m_app);
    });
}

void DownloadingCellViewiPhone::showLiveProgress(AppUpdateInfo& item)
{
    // An item whose size text is still "0" takes one from its total once the total reaches 1048576
    // bytes; the item itself is changed.
    if (item.appSize() == "0" && item.totalSize >= 1048576)
        item.setAppSize(queueMegabytesText(item.totalSize));
    // Clamped so the bar never passes full; a percent of 1.02 shows as 1.0 with 0 bytes left.
    const float fraction = std::min(item.downloadPercent, 1.0f);
    if (item.totalSize != 0)
        showProgress(fraction);
    else
        showProgress(std::nullopt);
    // E.g. 0.25 of 4000000 bytes leaves 3000000 bytes for the time estimate.
    const float remainingBytes = (1.0f - fraction) * static_cast<float>(item.totalSize);
    showLine(item, queueRemainingSeconds(remainingBytes, item.downloadSpeed));
}

void DownloadingCellViewiPhone::invalidUrlProcess(const ns::Notification& notification)
{
    ns::checkMainThread();
    const auto item = ns::noticeObject(notice::kDownloadInvalidURL, notification);
    if (!item || !m_app)
        return;
    // A cached video has no bundle identifier: its own record is what names it (its row must show the
    // dead-link mark too).
    const bool sameIdentifier = !m_app->identifier.empty() && item->identifier == m_app->identifier;
    // freshProgreesBar still compares appId, so an item sharing the identifier but with another
    // appId is dropped there.
    if (item == m_app || sameIdentifier)
        freshProgreesBar(notification);
}

void DownloadingCellViewiPhone::pauseDownloading(const ns::Ref<ns::Object>& sender)
{
    ns::checkMainThread();
    // A local owning copy keeps the item alive through the posts below even if a handler clears
    // the row.
    const ns::Ref<AppUpdateInfo> item = m_app;
    if (!item)
        return;
    if (item->state() == DownloadItemStatePaused) {
        ns::postNotice(notice::kResumeDownload, item);
        // The picture and the bar's look change now, without waiting for the engine.
        setButtonImage(kPauseImage);
        m_progressBar->setDownloadingState(true);
        return;
    }
    if (!item->downloadUrl.empty()) {
        ns::postNotice(notice::kPauseDownload, item);
        setButtonImage(kResumeImage);
        m_progressBar->setDownloadingState(false);
        return;
    }
    // Without an address the item cannot be paused, so the button removes it; this row is not
    // touched here.
    DownloadManager::getInstance().removeQueuedItem(item);
}

void DownloadingCellViewiPhone::clearOldData()
{
    ns::checkMainThread();
    if (m_logo) {
        m_logo->removeFromSuperview();
        m_logo = nullptr;
    }
    // Together with the cancel below, a null m_app keeps any paced closure that still runs from
    // drawing.
    m_app = nullptr;
    m_progressRedraw.cancel();
    m_titleLabel->setText("");
    m_infoLabel->setText("");
    m_progressBar->setProgress(0);
    m_shownFraction = std::nullopt;
    m_progressLabel->setText("0.00%");
    // From here the row observes nothing until the next reloadNewData.
    ns::NotificationCenter::defaultCenter().removeObserver(this);
}

std::string DownloadingCellViewiPhone::getTimeFormat(std::uint64_t seconds)
{
    // At kQueueNoEstimateSeconds and above the ceiling text is shown; below, 3725 seconds gives
    // 01:02:05.
    if (seconds >= kQueueNoEstimateSeconds)
        return "99:59:59";
    return ns::format("%02ld:%02ld:%02ld", seconds / 3600, seconds % 3600 / 60, seconds % 60);
}

void DownloadingCellViewiPhone::showProgress(std::optional<float> fraction)
{
    // Kept so setEditing can redraw the same value after resizing the bar.
    m_shownFraction = fraction;
    // No fraction draws an empty bar.
    m_progressBar->setProgress(fraction.value_or(0));
    // The label sat a point lower under the older system look.
    const ui::Rect bar = m_progressBar->frame();
    const double labelY = bar.y() + UIDeviceSystemVersion::byVersion7(1.0, 0.0);
    // queueProgressLabel places the text along the bar's current width, so this runs after any
    // resize of the bar.
    const QueueProgressLabel label = queueProgressLabel(fraction, static_cast<float>(bar.width()), labelY);
    m_progressLabel->setText(label.text);
    m_progressLabel->setFrame(label.frame);
}

void DownloadingCellViewiPhone::showLine(const AppUpdateInfo& item, std::uint64_t remainingSeconds)
{
    const std::string size = item.appSize();
    // A dead link outranks a failure; either mark replaces the whole speed and state text.
    const char* mark = item.isInvalidUrl ? kInvalidURLText : item.isDownloadFailed ? kDownloadFailedText : nullptr;
    if (mark) {
        const std::string text = ns::format("%@ | ", size);
        m_infoLabel->setText(text);
        // The size label shrinks to its measured text width and the red mark starts just past it,
        // so the two read as one line.
        const ui::Size needed = ui::TextMetrics::sizeWithFont(
            text, *ui::Font::fontWithName(kQueueRowFont, kQueueRowInvalidMeasureFontSize), kQueueRowInvalidMeasureBox, ui::LineBreakMode::WordWrap);
        const ui::Rect info = m_infoLabel->frame();
        m_infoLabel->setFrame(ui::Rect(info.x(), info.y(), needed.width, info.height()));
        const ui::Rect alert = m_alertLabel->frame();
        m_alertLabel->setFrame(ui::Rect(info.x() + needed.width, info.y(), alert.width(), alert.height()));
        m_alertLabel->setText(mark);
        return;
    }
    // Without a mark the line gets its full frame back, undoing the narrowed one a former mark
    // left.
    m_infoLabel->setFrame(infoFrame());
    switch (item.state()) {
    case DownloadItemStateWaiting:
        m_infoLabel->setText(ns::format("%@ | 等待中", size));
        break;
    case DownloadItemStatePaused:
        m_infoLabel->setText(ns::format("%@ | 暂停中", size));
        break;
    default:
        // Any other state shows size, speed with two decimals and the time, e.g. "... | 45.60KB/s
        // | 00:01:05".
        m_infoLabel->setText(ns::format("%@ | %.2fKB/s | %@", size, item.downloadSpeed, getTimeFormat(remainingSeconds)));
        break;
    }
    // An empty mark is what lets setEditing re-frame the line.
    m_alertLabel->setText("");
}

void DownloadingCellViewiPhone::setButtonImage(const char* name)
{
    m_pauseBtn->setImage(ui::Image::imageNamed(name), ui::ControlStates::Normal);
}
