/*
 * Builds and fills the rows of the downloaded-items lists. buildRow gives the row a grey 239, 239,
 * 239 background, the background picture and a 53 x 53 placeholder logo at the caller's x.
 * addLabel makes a clear-backed label inside the content view and returns it. showItem writes the
 * entity-decoded name and adds a new rounded logo view at (6, 6, 66, 52), loading the icon only
 * when it has an address. Because each showItem adds a view, a reused row goes through
 * clearOldData first, which removes that logo and empties the title and version labels.
 */
#include "downloads/ui/DownloadedItemCell.h"

#include "core/AsyncImageViewBase.h"
#include "core/DecodeHTMLEntities.h"
#include "foundation/Value.h"
#include "models/AppUpdateInfo.h"
#include "uikit/Font.h"
#include "uikit/Image.h"
#include "uikit/ImageView.h"
#include "uikit/Label.h"

void DownloadedItemCell::buildRow(double defaultLogoX)
{
    setBackgroundColor(ui::Color::fromRGB255(239, 239, 239));
    auto background = ns::alloc<ui::ImageView>()->initWithImage(ui::Image::imageNamed(kBackgroundImage));
    background->accessibilityLabel = std::string();
    setBackgroundView(background);

    auto defaultLogo = ns::alloc<ui::ImageView>()->initWithImage(ui::Image::imageNamed(kDefaultLogoImage));
    defaultLogo->setFrame(ui::Rect(defaultLogoX, 6, 53, 53));
    defaultLogo->accessibilityLabel = std::string();
    contentView()->addSubview(defaultLogo);
}

ns::Ref<ui::Label> DownloadedItemCell::addLabel(const ui::Rect& frame, const std::string& fontName, double fontSize,
    const ui::Color& color, ui::TextAlignment alignment)
{
    auto label = std::static_pointer_cast<ui::Label>(ns::alloc<ui::Label>()->initWithFrame(frame));
    label->setFont(ui::Font::fontWithName(fontName, fontSize));
    label->setTextColor(color);
    label->setTextAlignment(alignment);
    label->setBackgroundColor(ui::Color::clearColor());
    contentView()->addSubview(label);
    return label;
}

void DownloadedItemCell::showItem(const AppUpdateInfo& item)
{
    m_titleLabel->setText(DecodeHTMLEntities(item.appName));
    m_logo = std::static_pointer_cast<CornerRadiusImageView>(ns::alloc<CornerRadiusImageView>()->initWithFrame(ui::Rect(6, 6, 66, 52)));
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
