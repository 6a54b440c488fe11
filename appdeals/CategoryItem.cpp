/*
 * Builds a category row from a background shown on the selected row and a centred title over it,
 * both 100 wide and 50 high, each with day and night looks. LoadByObject fills the row.
 */
#include "appdeals/CategoryItem.h"

#include "core/ConfigCfgManager.h"
#include "core/ThemeInfo.h"
#include "core/UIImageViewTheme.h"
#include "core/UIThemeTextViews.h"
#include "models/CategoryObject.h"
#include "uikit/Color.h"
#include "uikit/Font.h"
#include "uikit/TextMetrics.h"

ns::Ref<ui::TableViewCell> CategoryItem::initWithStyle(ui::TableViewCellStyle style, const std::string& reuseIdentifier)
{
    if (!UITableViewCellTheme::initWithStyle(style, reuseIdentifier))
        return nullptr;
    const ui::Rect rowFrame(0, 0, 100, kRowHeight);

    selectbackimageview = ns::alloc<UIImageViewTheme>();
    selectbackimageview->initWithFrame(rowFrame);
    selectbackimageview->setImagePathByType(ThemeInfo::kDay, "day_categorybg", "png");
    selectbackimageview->setImagePathByType(ThemeInfo::kNight, "night_categorybg", "png");
    addSubview(selectbackimageview);

    labelTitle = ns::alloc<UILabelTheme>();
    labelTitle->initWithFrame(rowFrame);
    labelTitle->setFont(ui::Font::fontWithName("Arial", 16));
    labelTitle->setTextAlignment(ui::TextAlignment::Center);
    labelTitle->setBackgroundColor(ui::Color::clearColor());
    labelTitle->setTextColor(ui::Color::fromRGB255(170, 193, 212)); // until the first theme is applied
    // The title gets a dark shadow one point below it.
    labelTitle->shadowColor = ui::Color::fromRGB255(50, 50, 50);
    labelTitle->shadowOffset = ui::Size(0, 1);
    labelTitle->dayTextColor = ui::Color::whiteColor();
    labelTitle->nightTextColor = ui::Color::fromRGB255(173, 196, 232);
    addSubview(labelTitle);
    return self<ui::TableViewCell>();
}

void CategoryItem::LoadByObject(const ns::Ref<CategoryObject>& category, bool isSelect)
{
    // A null category shows an empty title.
    labelTitle->setText(category ? category->name : std::string());
    selectbackimageview->setHidden(!isSelect);
    // The theme is applied on every load, so reused cells take the current day or night colours.
    chanageTheme(ConfigCfgManager::singleton().currentTheme);
}
