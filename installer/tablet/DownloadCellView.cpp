/*
 * Builds and refreshes a local-package row. initWithStyle lays out the fixed parts once per cell:
 * the default logo picture, the name and version labels, and the hidden arrow. reloadNewData
 * replaces the per-item parts each time the list shows an item. The icon view, the state mark and
 * the action strip are made again on every reload, each after its predecessor is removed from the
 * content view, while the labels are reused. The strip's actions come from parentDelegate, and
 * setSelected shows or hides the arrow and the strip together, which is how the list's expansion
 * becomes visible.
 */
#include "installer/tablet/DownloadCellView.h"

#include "core/AsyncImageViewBase.h"
#include "core/DecodeHTMLEntities.h"
#include "core/IMPAction.h"
#include "downloads/DownloadManager.h"
#include "downloads/screens/DownloadRowViews.h"
#include "foundation/Format.h"
#include "foundation/ThreadCheck.h"
#include "installer/tablet/ExpandCellView.h"
#include "installer/tablet/LoadedRowActions.h"
#include "models/AppUpdateInfo.h"
#include "models/DownloadItemState.h"
#include "models/Notices.h"
#include "uikit/Image.h"
#include "uikit/ImageView.h"
#include "uikit/Label.h"

namespace {

// The default picture and the live icon share this frame, so a loaded icon covers the default
// exactly.
const ui::Rect kLogoFrame(10, 17, 62, 62);

} // namespace

ns::Ref<ui::TableViewCell> DownloadCellView::initWithStyle(ui::TableViewCellStyle style, const std::string& reuseIdentifier)
{
    if (!ui::TableViewCell::initWithStyle(style, reuseIdentifier))
        return nullptr;
    selectionStyle = ui::TableViewCellSelectionStyle::None;
    contentView()->addSubview(makeDownloadDecoration(kLogoFrame, ui::Image::imageNamed(kDefaultLogoImage)));
    m_titleLabel = makeDownloadLabel(ui::Rect(88, 17, 360, 30), "Arial-BoldMT", 14, ui::Color::blackColor());
    contentView()->addSubview(m_titleLabel);
    m_versionLabel = makeDownloadLabel(ui::Rect(88, 47, 360, 30), "Arial", 14, ui::Color::blackColor());
    contentView()->addSubview(m_versionLabel);
    // At y 80 the arrow sits on the border between the 90-point row and the strip below it.
    m_arrowView = makeDownloadDecoration(ui::Rect(231, 80, 27, 13), ui::Image::imageNamed(kArrowImage));
    m_arrowView->setHidden(true);
    contentView()->addSubview(m_arrowView);
    return self<ui::TableViewCell>();
}

void DownloadCellView::reloadNewData(const ns::Ref<AppUpdateInfo>& item)
{
    ns::checkMainThread();
    // A null item leaves the cell as it was, including whatever the previous item left.
    if (!item)
        return;
    m_app = item;
    showStateMark(*item);
    showIcon(*item);
    m_titleLabel->setText(DecodeHTMLEntities(item->appName));
    m_versionLabel->setText(ns::format("当前版本: %@ | %@", item->version, item->appSize()));
    // Every reload starts collapsed; the list's willDisplayCell then selects the row if it is the
    // expanded one.
    m_arrowView->setHidden(true);
    makeStrip(item);
}

void DownloadCellView::showStateMark(const AppUpdateInfo& item)
{
    if (m_stateMark) {
        m_stateMark->removeFromSuperview();
        m_stateMark = nullptr;
    }
    const std::int32_t state = item.state();
    // Any other state leaves the row without a mark, since the old mark was removed above.
    if (state != DownloadItemStateUnverified && state != DownloadItemStateUnsupported)
        return;
    const char* image = state == DownloadItemStateUnverified ? kDownloadErrorImage : kInstallErrorImage;
    m_stateMark = std::static_pointer_cast<ui::ImageView>(ns::alloc<ui::ImageView>()->initWithFrame(ui::Rect(370, 10, 69, 68)));
    m_stateMark->setImage(ui::Image::imageNamed(image));
    contentView()->addSubview(m_stateMark);
}

void DownloadCellView::showIcon(const AppUpdateInfo& item)
{
    if (m_logo)
        m_logo->removeFromSuperview();
    m_logo = std::static_pointer_cast<CornerRadiusImageView>(ns::alloc<CornerRadiusImageView>()->initWithFrame(kLogoFrame));
    // Without an icon address, getIconWithBundleIdentifier gives null, so the default picture
    // underneath shows through.
    if (item.iconUrl.empty())
        m_logo->setImage(getIconWithBundleIdentifier(item.identifier));
    else
        m_logo->loadImageFromURL(ns::Value(item.iconUrl));
    contentView()->addSubview(m_logo);
}

void DownloadCellView::makeStrip(const ns::Ref<AppUpdateInfo>& item)
{
    if (m_expandView)
        m_expandView->removeFromSuperview();
    // The strip starts at y 90, right under the 90-point row, and is 77 points high, so the
    // expanded row is 90 + 77 = 167 points.
    const ui::Rect frame(0, kStripY, 500, kStripHeight);
    const auto list = parentDelegate();
    // An unverified item gets the variant with re-download; every other state gets re-install.
    // Both variants get delete.
    if (item->state() == DownloadItemStateUnverified) {
        m_expandView = ns::alloc<ExpandCellView>()->initWithFrame(frame, 1);
        // With no live parent list, the strip gets a bare IMPAction with no target set here
        // instead of null.
        m_expandView->reDownloadAction = list ? list->reDownloadAction() : ns::alloc<IMPAction>();
    } else {
        m_expandView = std::static_pointer_cast<ExpandCellView>(ns::alloc<ExpandCellView>()->initWithFrame(frame));
        m_expandView->reInstallAction = list ? list->reInstallAction() : ns::alloc<IMPAction>();
    }
    m_expandView->deleteAction = list ? list->deleteAction() : ns::alloc<IMPAction>();
    m_expandView->appObject = item;
    m_expandView->setHidden(true);
    contentView()->addSubview(m_expandView);
}

void DownloadCellView::clearOldData()
{
    if (m_logo) {
        m_logo->removeFromSuperview();
        m_logo = nullptr;
    }
    // The labels are emptied but kept, since initWithStyle made them once.
    m_titleLabel->setText({});
    m_versionLabel->setText({});
    if (m_stateMark) {
        m_stateMark->removeFromSuperview();
        m_stateMark = nullptr;
    }
}

void DownloadCellView::setSelected(bool selected, bool animated)
{
    if (m_arrowView) {
        // Brought to the front so it draws above the icon and mark that reloadNewData added after
        // it.
        if (selected)
            contentView()->bringSubviewToFront(m_arrowView);
        m_arrowView->setHidden(!selected);
    }
    if (m_expandView)
        m_expandView->setHidden(!selected);
    ui::TableViewCell::setSelected(selected, animated);
}

void DownloadCellView::onTapInstall(const ns::Ref<ns::Object>&)
{
    ns::checkMainThread();
    // The notice goes out only when the engine accepted the item; the list's appReInstalledStart
    // then runs the re-install on the main loop.
    if (m_app && DownloadManager::getInstance().addApp2InstallingArray(m_app))
        ns::postNotice(notice::kAppReInstalledStart, m_app);
}

ns::Ref<ui::Image> DownloadCellView::getIconWithBundleIdentifier(const std::string&)
{
    return nullptr;
}
