/*
 * Builds a queue row's fixed layout once in initWithStyle: the background, a combine view holding
 * a default logo, and two labels. reloadNewData then fills the row for each item. It first clears
 * the previous icon view, so a reused row never stacks two icons.
 */
#include "installer/storeapps/WaitingCellViewiPhone.h"

#include "core/AsyncImageViewBase.h"
#include "core/DecodeHTMLEntities.h"
#include "downloads/screens/DownloadRowViews.h"
#include "foundation/Format.h"
#include "foundation/ThreadCheck.h"
#include "models/AppUpdateInfo.h"
#include "uikit/Image.h"
#include "uikit/ImageView.h"
#include "uikit/Label.h"

ns::Ref<ui::TableViewCell> WaitingCellViewiPhone::initWithStyle(ui::TableViewCellStyle style, const std::string& reuseIdentifier)
{
    if (!ui::TableViewCell::initWithStyle(style, reuseIdentifier))
        return nullptr;
    // The background is sized from the cell's bounds at creation.
    setBackgroundView(makeDownloadDecoration(bounds(), ui::Image::imageNamed(kBackgroundImage)));
    m_combineView = ns::alloc<ui::View>()->initWithFrame(ui::Rect(10, 0, 250, 81));
    m_combineView->setBackgroundColor(ui::Color::clearColor());
    addSubview(m_combineView);
    // The default logo stays under the item's icon and shows until that icon loads.
    m_combineView->addSubview(makeDownloadDecoration(ui::Rect(0, 6, 53, 53), ui::Image::imageNamed(kDefaultLogoImage)));
    m_titleLabel = makeDownloadLabel(ui::Rect(68, 11, 160, 16), "Arial-BoldMT", 14, ui::Color::blackColor());
    m_combineView->addSubview(m_titleLabel);
    m_infoLabel = makeDownloadLabel(ui::Rect(68, 40, 160, 20), "Arial", 10, ui::Color::fromRGB255(75, 99, 54));
    m_combineView->addSubview(m_infoLabel);
    return self<ui::TableViewCell>();
}

void WaitingCellViewiPhone::reloadNewData(const ns::Ref<AppUpdateInfo>& item)
{
    ns::checkMainThread();
    if (!item)
        return;
    // A reused row shows one icon: the previous item's view goes first.
    clearOldData();
    // The icon's frame (2, 8, 49, 49) sits 2 points inside the 53×53 default logo at (0, 6): 0 + 2
    // = 2, 6 + 2 = 8, 53 − 4 = 49.
    m_logo = std::static_pointer_cast<CornerRadiusImageView>(
        ns::alloc<CornerRadiusImageView>()->initWithFrame(ui::Rect(2, 8, 49, 49)));
    m_combineView->addSubview(m_logo);
    m_logo->loadImageFromURL(ns::Value(item->iconUrl));
    // Store names may carry HTML entities; they are decoded before display.
    m_titleLabel->setText(DecodeHTMLEntities(item->appName));
    m_infoLabel->setText(ns::format(kInfoFormat, item->version, item->appSize()));
}

void WaitingCellViewiPhone::clearOldData()
{
    // On first use there is no icon view; an icon already detached is not removed again.
    if (m_logo && m_logo->superview())
        m_logo->removeFromSuperview();
    m_logo = nullptr;
    m_titleLabel->setText("");
    m_infoLabel->setText("");
}
