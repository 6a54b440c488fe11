/*
 * Builds and fills one grid tile. initWithFrame makes every element at the large layout;
 * UpdateSize later moves and restyles them for a size mode and centres the tile by its tag.
 * RefreshNoImage fills the texts, price and stars and adds a fresh icon view showing a watermark,
 * RefreshImage starts that icon's load, and RefreshByData does both in that order. The background
 * pictures come from GetBackImage, which reads the size mode and theme from the settings manager;
 * touches only swap between the two pictures.
 */
#include "appdeals/AppsListItem.h"

#include "appdeals/AppTileLayout.h"
#include "appdeals/DataTableItem.h"
#include "appdeals/DecodeHtmlEntitiesWithStar.h"
#include "core/ConfigCfgManager.h"
#include "foundation/ThreadCheck.h"
#include "services/AppObject.h"
#include "core/ThemeInfo.h"
#include "core/UIImageViewTheme.h"
#include "core/UIThemeTextViews.h"
#include "uikit/Action.h"
#include "uikit/Application.h"
#include "uikit/Button.h"
#include "uikit/Color.h"
#include "uikit/Font.h"
#include "uikit/Image.h"
#include "uikit/ImageView.h"
#include "uikit/Label.h"
#include "uikit/TextMetrics.h"
#include "uikit/Touch.h"
#include "widgets/AsyncImageView.h"
#include "widgets/StarView.h"

#include <cmath>
#include <cstdio>
#include <optional>
#include <string>

namespace {

ns::Ref<UILabelTheme> makeLabel(const ui::Rect& frame, ui::TextAlignment alignment)
{
    auto label = ns::alloc<UILabelTheme>();
    label->initWithFrame(frame);
    label->setBackgroundColor(ui::Color::clearColor());
    label->setTextAlignment(alignment);
    return label;
}

// Turns 0–255 channels into fractions at full opacity; for example, 255, 102, 51 gives 1, 0.4,
// 0.2.
ui::Color rgb(double red, double green, double blue)
{
    return ui::Color(red / 255, green / 255, blue / 255, 1);
}

ns::Ref<ui::Font> arial(double size)
{
    return ui::Font::fontWithName("Arial", size);
}

} // namespace

ns::Ref<ui::View> AppsListItem::initWithFrame(const ui::Rect& frame)
{
    if (!UIViewTheme::initWithFrame(frame))
        return nullptr;
    // Anything outside the tile's bounds is clipped, and UpdateSize later changes those bounds.
    clipsToBounds = true;
    const AppTileLayout& large = AppTileLayout::forSizeMode(0);

    backimageview = ns::alloc<ui::ImageView>();
    backimageview->initWithFrame(ui::Rect(ui::Point(), frame.size));
    addSubview(backimageview);

    lab_Title = makeLabel(large.titleFrame, ui::TextAlignment::Left);
    lab_Title->setLineBreakMode(ui::LineBreakMode::Clip);
    lab_Title->dayTextColor = rgb(82, 82, 82);
    lab_Title->nightTextColor = rgb(136, 155, 184);
    addSubview(lab_Title);

    lab_Price = makeLabel(large.priceFrame, ui::TextAlignment::Right);
    addSubview(lab_Price);
    // The strike line is a child of the price label, so its frame is in label coordinates; it
    // starts zero-sized until showPrice places it.
    priceline = ns::alloc<UIImageViewTheme>();
    priceline->initWithFrame(ui::Rect());
    priceline->setImagePathByType(ThemeInfo::kDay, "day_priceline", "png");
    priceline->setImagePathByType(ThemeInfo::kNight, "night_priceline", "png");
    lab_Price->addSubview(priceline);

    // The stars start at 0 and take no touches, so touches on them reach the tile.
    star = ns::alloc<StarView>()->initWithRating(0, large.starImagePrefix);
    star->setFrame(large.starFrame);
    star->isEditable = false;
    star->userInteractionEnabled = false;
    addSubview(star);

    // The size label and its caption are 60 wide here; UpdateSize later gives them the layout's
    // frames.
    ui::Rect sizeFrame = large.sizeFrame;
    sizeFrame.size.width = 60;
    lab_Size = makeLabel(sizeFrame, ui::TextAlignment::Left);
    lab_Size->dayTextColor = rgb(82, 82, 82);
    lab_Size->nightTextColor = rgb(86, 96, 109);
    addSubview(lab_Size);

    ui::Rect sizeTextFrame = large.sizeTextFrame;
    sizeTextFrame.size.width = 60;
    lab_SizeText = makeLabel(sizeTextFrame, ui::TextAlignment::Center);
    lab_SizeText->setText("大小");
    lab_SizeText->dayTextColor = rgb(141, 141, 141);
    lab_SizeText->nightTextColor = rgb(86, 96, 109);
    addSubview(lab_SizeText);

    // The download button is the only control on the tile that starts anything.
    btn_DownLoad = ui::Button::buttonWithType(ui::ButtonType::Custom);
    btn_DownLoad->setFrame(large.downloadFrame);
    btn_DownLoad->addTarget(ui::Action(self<AppsListItem>(), &AppsListItem::onDownLoad), ui::ControlEvent::TouchUpInside);
    addSubview(btn_DownLoad);
    return self<ui::View>();
}

void AppsListItem::UpdateSize(std::int32_t sizeMode)
{
    const AppTileLayout& layout = AppTileLayout::forSizeMode(sizeMode);
    setBounds(ui::Rect(ui::Point(), layout.tileSize));
    backimageview->setFrame(ui::Rect(ui::Point(), layout.tileSize));
    // The rect is kept because RefreshNoImage creates the icon view later, using this rect.
    iconRect = layout.iconRect;
    if (icon)
        icon->setFrame(iconRect);

    star->setFrame(layout.starFrame);
    star->setStartSize(layout.starSize, layout.starMargin);
    star->setImageNameMask(layout.starImagePrefix);
    lab_Title->setFrame(layout.titleFrame);
    lab_Title->setFont(arial(layout.titleFontSize));
    lab_Price->setFrame(layout.priceFrame);
    lab_Price->setFont(arial(layout.priceFontSize));
    lab_Size->setFrame(layout.sizeFrame);
    lab_Size->setFont(arial(layout.sizeFontSize));
    lab_SizeText->setFrame(layout.sizeTextFrame);
    lab_SizeText->setFont(arial(layout.sizeTextFontSize));
    // The caption shows only in layouts that ask for it.
    lab_SizeText->setHidden(!layout.showsSizeText);
    btn_DownLoad->setFrame(layout.downloadFrame);
    btn_DownLoad->setBackgroundImage(ui::Image::imageNamed(layout.downloadImage), ui::ControlStates::Normal);
    btn_DownLoad->setBackgroundImage(ui::Image::imageNamed(layout.downloadTouchedImage), ui::ControlStates::Highlighted);

    // The tag minus 100 is the tile's position in its row and picks its centre; tag 102 gives
    // position 2.
    setCenter(layout.tileCenter(tag - kFirstTileTag));
    // GetBackImage reads the size mode from the settings rather than from sizeMode, so the
    // pictures follow the settings' mode.
    GetBackImage();
}

void AppsListItem::GetBackImage()
{
    const AppTileLayout& layout = AppTileLayout::forSizeMode(ConfigCfgManager::singleton().sizemodel);
    const bool day = currentThemeCode() == ThemeInfo::kDay;
    // The watermark goes back only on an icon that has not finished loading, so a loaded icon
    // keeps its picture.
    if (icon && !icon->isLoadFinished())
        icon->setImage(ui::Image::imageNamed(day ? "day_watermark.png" : "night_watermark.png"));
    NormalImage = ui::Image::imageNamed(day ? layout.dayBackground : layout.nightBackground);
    highLightImage = ui::Image::imageNamed(day ? layout.dayTouchedBackground : layout.nightTouchedBackground);
    backimageview->setImage(NormalImage);
}

void AppsListItem::chanageTheme(ns::Ref<ThemeInfo> theme)
{
    GetBackImage();
    // The tile's own pictures are picked first, then the base applies the theme.
    UIViewTheme::chanageTheme(std::move(theme));
}

void AppsListItem::RefreshNoImage(const ns::Ref<AppObject>& record)
{
    appinfo = record;
    // Each call adds a new icon view; removing one is left to ClearView.
    icon = ns::alloc<AsyncImageView>();
    icon->initWithFrame(iconRect);
    icon->setImage(ui::Image::imageNamed(currentThemeCode() == ThemeInfo::kDay ? "day_watermark.png" : "night_watermark.png"));
    addSubview(icon);
    // With a null record the tile keeps its old texts behind the new watermark, and appinfo
    // becomes null, so RefreshImage and onDownLoad then do nothing.
    if (!record)
        return;

    lab_Title->setText(DecodeHtmlEntitiesWithStar(record->Title.value_or("")));
    const std::string size = record->Size.value_or("");
    lab_Size->setText(size);
    const ui::Rect sizeFrame = lab_Size->frame();
    // The caption is sized to the size text as measured inside the size label's frame with tail
    // truncation, and it keeps its own origin.
    const ui::Size captionSize = ui::TextMetrics::sizeWithFont(size, *lab_Size->font(), sizeFrame.size,
                                                               ui::LineBreakMode::TailTruncation);
    lab_SizeText->setFrame(ui::Rect(lab_SizeText->frame().origin, captionSize));

    showPrice(*record);
    // The price label and its line are themed again because showPrice has just changed the price
    // colours.
    const auto& theme = ConfigCfgManager::singleton().currentTheme;
    lab_Price->chanageTheme(theme);
    priceline->chanageTheme(theme);
    star->setRate(record->CurrentVersionRateStar);
}

void AppsListItem::showPrice(const AppObject& record)
{
    priceline->setFrame(ui::Rect());
    // Only when both prices are 0 does the tile show "FREE", in the orange colours, with no line.
    if (record.Price == 0 && record.OldPrice == 0) {
        lab_Price->setText("FREE");
        lab_Price->dayTextColor = rgb(255, 102, 51);
        lab_Price->nightTextColor = rgb(229, 178, 100);
        return;
    }
    char text[64];
    // The former price wins when set: OldPrice 6 gives "¥6.00" with a line; OldPrice 0 with Price
    // 1.99 gives "¥1.99" without one.
    std::snprintf(text, sizeof text, "¥%0.2f", record.OldPrice != 0 ? record.OldPrice : record.Price);
    lab_Price->setText(text);
    lab_Price->dayTextColor = rgb(0, 153, 51);
    lab_Price->nightTextColor = rgb(4, 196, 68);
    if (record.OldPrice != 0) {
        const ui::Size textSize = ui::TextMetrics::sizeWithFont(text, *lab_Price->font());
        const ui::Size labelSize = lab_Price->frame().size;
        // The line covers the text at the right end of the right-aligned label and is centred
        // vertically with the fraction dropped; for example, label height 20 and text height 15
        // give y 2.
        const double y = std::trunc((labelSize.height - textSize.height) / 2);
        priceline->setFrame(ui::Rect(labelSize.width - textSize.width, y, textSize.width, textSize.height));
    }
}

void AppsListItem::RefreshImage()
{
    if (!icon || !appinfo)
        return;
    const AppTileLayout& layout = AppTileLayout::forSizeMode(ConfigCfgManager::singleton().sizemodel);
    // Icon type 1 uses the small icon address and any other type uses IconLink; a missing address
    // becomes an empty string.
    const std::optional<std::string>& url = layout.iconType == 1 ? appinfo->smallIconUrl : appinfo->IconLink;
    // The app id and the update date, empty when missing, go to the icon cache along with the
    // address.
    icon->loadImageWithCache(appinfo->AppID, appinfo->UpdateDate.value_or(""), url.value_or(""), layout.iconType);
}

void AppsListItem::RefreshByData(const ns::Ref<AppObject>& record)
{
    RefreshNoImage(record);
    RefreshImage();
}

void AppsListItem::onDownLoad()
{
    ns::checkMainThread();
    if (!appinfo)
        return;
    // The record is reported to the settings manager before its address is looked up; when there
    // is no address, nothing opens.
    ConfigCfgManager::singleton().SentHistoryCount(2, appinfo);
    if (const auto address = DataTableItem::downloadAddress(*appinfo))
        ui::Application::sharedApplication().openURL(*address);
}

void AppsListItem::ClearView()
{
    // The icon view is removed only while it is still a child of this tile.
    if (icon && icon->superview().get() == this)
        icon->removeFromSuperview();
    icon = nullptr;
}

void AppsListItem::touchesBegan(const ui::Touches&)
{
    // While a finger is down, the tile shows the touched picture picked by GetBackImage.
    backimageview->setImage(highLightImage);
}

// A tap shows the touched look only; the tile starts nothing but through its download button.
void AppsListItem::touchesEnded(const ui::Touches&)
{
    backimageview->setImage(NormalImage);
}

void AppsListItem::touchesCancelled(const ui::Touches&)
{
    // A cancelled touch restores the untouched picture, just as an ended one does.
    backimageview->setImage(NormalImage);
}

std::int32_t AppsListItem::currentThemeCode()
{
    const auto& theme = ConfigCfgManager::singleton().currentTheme;
    // With no current theme, the code is 0.
    return theme ? theme->theme : 0;
}
