/*
 * Builds a phone topic table cell: an async icon that starts on a placeholder image, three themed
 * labels, and a themed 1-point line at y 75. Topic data and taps go through the AlbumTopicItem
 * base. initWithStyle must run before LoadByObject or cleanCellData, since both use icon.
 */
#include "appdeals/AlbumListViewItem_iPhone.h"

#include "core/ThemeInfo.h"
#include "core/UIImageViewTheme.h"
#include "core/UIThemeTextViews.h"
#include "services/Topic.h"
#include "uikit/Color.h"
#include "uikit/Font.h"
#include "uikit/Image.h"
#include "uikit/TextMetrics.h"
#include "widgets/AsyncImageView.h"

#include <string>

namespace {

// The three row labels differ only in frame, font size and day and night colours; each gets left
// alignment and a clear background.
ns::Ref<UILabelTheme> makeRowLabel(const ui::Rect& frame, double fontSize, const ui::Color& day, const ui::Color& night)
{
    auto label = ns::alloc<UILabelTheme>();
    label->initWithFrame(frame);
    label->setFont(ui::Font::fontWithName("Arial", fontSize));
    label->setTextAlignment(ui::TextAlignment::Left);
    label->setBackgroundColor(ui::Color::clearColor());
    label->dayTextColor = day;
    label->nightTextColor = night;
    return label;
}

} // namespace

ns::Ref<ui::TableViewCell> AlbumListViewItem_iPhone::initWithStyle(ui::TableViewCellStyle style, const std::string& reuseIdentifier)
{
    if (!UITableViewCellTheme::initWithStyle(style, reuseIdentifier))
        return nullptr;
    accessoryType = ui::TableViewCellAccessoryType::DisclosureIndicator;

    icon = ns::alloc<AsyncImageView>();
    icon->initWithFrame(ui::Rect(10, 10, 57, 57));
    addSubview(icon);
    // Called once the icon exists, so a new row shows the watermark before any picture arrives.
    cleanCellData();

    const auto titleColour = ui::Color::fromRGB255(100, 10, 0);
    lab_Title = makeRowLabel(ui::Rect(80, 12, 220, 15), 15, titleColour, ui::Color::whiteColor());
    // The title and description get a 1,1 shadow, but the count does not.
    lab_Title->shadowOffset = ui::Size(1, 1);
    addSubview(lab_Title);
    lab_Content = makeRowLabel(ui::Rect(80, 34, 220, 10), 10, titleColour, ui::Color::fromRGB255(201, 201, 201));
    lab_Content->shadowOffset = ui::Size(1, 1);
    addSubview(lab_Content);
    lab_Count = makeRowLabel(ui::Rect(80, 52, 120, 15), 13, ui::Color::fromRGB255(91, 91, 91), ui::Color::fromRGB255(109, 130, 148));
    addSubview(lab_Count);

    line = ns::alloc<UIImageViewTheme>();
    // The line spans 320 at y 75, just below the count label, which ends at y 67.
    line->initWithFrame(ui::Rect(0, 75, 320, 1));
    line->setImagePathByType(ThemeInfo::kDay, "iphone_day_line", "png");
    line->setImagePathByType(ThemeInfo::kNight, "iphone_night_line", "png");
    addSubview(line);
    return self<ui::TableViewCell>();
}

void AlbumListViewItem_iPhone::LoadByObject(const ns::Ref<Topic>& topic)
{
    // With a null topic the row keeps its old labels and picture but no longer answers a tap.
    if (!keepTopic(topic, *icon, *lab_Count))
        return;
    lab_Title->setText(topic->Name.value_or(""));
    lab_Content->setText(topic->Content.value_or(""));
}

void AlbumListViewItem_iPhone::cleanCellData()
{
    // Only the icon is reset; the labels keep their text until the next LoadByObject.
    icon->setImage(ui::Image::imageNamed(kPlaceholderImage));
}

void AlbumListViewItem_iPhone::touchesEnded(const ui::Touches& touches)
{
    touchEndedOn(self<ui::View>(), touches);
}
