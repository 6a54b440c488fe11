/*
 * Holds what the download rows share. buildRow gives the grey background, its picture and the
 * default icon picture; addLabel puts a styled label into the content view. showItem sets the
 * decoded title and makes a fresh icon view for the item, and clearOldData removes that view and
 * empties both labels so a reused row starts blank.
 */
#include "downloads/screens/DownloadedItemCell.h"

#include "core/AsyncImageViewBase.h"
#include "core/DecodeHTMLEntities.h"
#include "downloads/screens/DownloadRowViews.h"
#include "foundation/Value.h"
#include "models/AppUpdateInfo.h"
#include "uikit/Image.h"
#include "uikit/Label.h"

void DownloadedItemCell::buildRow(double defaultLogoX)
{
    setBackgroundColor(ui::Color::fromRGB255(239, 239, 239));
    setBackgroundView(makeDownloadDecoration(bounds(), ui::Image::imageNamed(kBackgroundImage)));
    contentView()->addSubview(makeDownloadDecoration(ui::Rect(defaultLogoX, 6, 53, 53), ui::Image::imageNamed(kDefaultLogoImage)));
}

ns::Ref<ui::Label> DownloadedItemCell::addLabel(const ui::Rect& frame, const std::string& fontName, double fontSize,
    const ui::Color& color, ui::TextAlignment alignment)
{
    auto label = makeDownloadLabel(frame, fontName, fontSize, color, alignment);
    contentView()->addSubview(label);
    return label;
}

void DownloadedItemCell::showItem(const AppUpdateInfo& item, const ui::Rect& logoFrame)
{
    m_titleLabel->setText(DecodeHTMLEntities(item.appName));
    // A new icon view every call; showItem removes no earlier one, so a reused row needs
    // clearOldData first or the views pile up.
    m_logo = std::static_pointer_cast<CornerRadiusImageView>(ns::alloc<CornerRadiusImageView>()->initWithFrame(logoFrame));
    contentView()->addSubview(m_logo);
    if (!item.iconUrl.empty())
        m_logo->loadImageFromURL(ns::Value(item.iconUrl));
}

void DownloadedItemCell::clearOldData()
{
    if (m_logo) {
        m_logo->removeFromSuperview();
        m_logo = nullptr;
    }
    m_titleLabel->setText({});
    m_versionLabel->setText({});
}
