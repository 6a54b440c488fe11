/*
 * Builds the app row's subviews once, fills them from an AppObject, and opens the record's address
 * from the download button. A row is reused by calling cleanCellData and then LoadByObject, which
 * puts a fresh icon view above the watermark. The icon image loads only when RefreshImage is
 * called. showPrice and shownDate turn the record's price fields and update date into label text,
 * and every load ends by applying the configuration's current theme.
 */
#include "appdeals/DataTableItem.h"

#include "appdeals/AppDealsLinks.h"
#include "appdeals/AppListProtocol.h"
#include "appdeals/DecodeHtmlEntitiesWithStar.h"
#include "appdeals/ServerLink.h"
#include "core/ConfigCfgManager.h"
#include "core/ThemeInfo.h"
#include "core/UIButtonTheme.h"
#include "core/UIImageViewTheme.h"
#include "core/UIThemeTextViews.h"
#include "foundation/Format.h"
#include "foundation/Text.h"
#include "foundation/ThreadCheck.h"
#include "services/AppObject.h"
#include "uikit/Action.h"
#include "uikit/Application.h"
#include "uikit/Color.h"
#include "uikit/Font.h"
#include "uikit/TextMetrics.h"
#include "widgets/AsyncImageView.h"
#include "widgets/StarView.h"

#include <cmath>

namespace {

// A date this long or longer loses its last characters in the info line.
constexpr std::size_t kDateCutFrom = 8;
// Example: a 19-character date keeps its first 12 characters, an 8-character one keeps 1, and a
// 7-character one is shown whole.
constexpr std::size_t kDateCut = 7;

// Every row label gets a clear background and left alignment; each caller then sets its own
// colours and line break.
ns::Ref<UILabelTheme> makeRowLabel(const ui::Rect& frame, const char* fontName, double fontSize)
{
    auto label = ns::alloc<UILabelTheme>();
    label->initWithFrame(frame);
    label->setBackgroundColor(ui::Color::clearColor());
    label->setFont(ui::Font::fontWithName(fontName, fontSize));
    label->setTextAlignment(ui::TextAlignment::Left);
    return label;
}

// Registers one png for the day theme and one for the night theme, one per ThemeInfo type.
ns::Ref<UIImageViewTheme> makeRowImage(const ui::Rect& frame, const char* dayName, const char* nightName)
{
    auto image = ns::alloc<UIImageViewTheme>();
    image->initWithFrame(frame);
    image->isreadinmemory = true;
    image->setImagePathByType(ThemeInfo::kDay, dayName, "png");
    image->setImagePathByType(ThemeInfo::kNight, nightName, "png");
    return image;
}

std::string shownDate(const std::optional<std::string>& date)
{
    // A missing date becomes empty text, which is shorter than the cut length and so is shown as
    // empty.
    std::string text = date.value_or("");
    if (text.size() >= kDateCutFrom)
        text.resize(text.size() - kDateCut);
    return text;
}

} // namespace

ns::Ref<ui::TableViewCell> DataTableItem::initWithStyle(ui::TableViewCellStyle style, const std::string& reuseIdentifier)
{
    // If the base cell fails to initialise, no subviews are built and null is returned.
    if (!UITableViewCellTheme::initWithStyle(style, reuseIdentifier))
        return nullptr;
    const auto content = contentView();

    // The watermark takes the same 57-point square at (10, 10) that LoadByObject gives the icon
    // view, so a loaded icon covers it exactly.
    defaultimage = makeRowImage(ui::Rect(10, 10, 57, 57), "day_watermark", "night_watermark");
    content->addSubview(defaultimage);

    labelTitle = makeRowLabel(ui::Rect(79, 13, 190, 18), "Arial-BoldMT", 15);
    labelTitle->setLineBreakMode(ui::LineBreakMode::Clip);
    labelTitle->dayTextColor = ui::Color::fromRGB255(82, 82, 82);
    labelTitle->nightTextColor = ui::Color::fromRGB255(136, 155, 184);
    content->addSubview(labelTitle);

    star = ns::alloc<StarView>()->initWithRating(0, "appitem_iphone");
    star->setFrame(ui::Rect(79, 34, 70, 14));
    star->setStartSize(9, 2);
    star->userInteractionEnabled = false;
    content->addSubview(star);

    labelPrice = makeRowLabel(ui::Rect(160, 33, 100, 18), "Arial", 10);
    content->addSubview(labelPrice);
    // The strike line is a subview of the price label, so its frame is in the label's coordinates;
    // it starts empty and only showPrice sizes it.
    priceline = makeRowImage(ui::Rect(0, 0, 0, 0), "day_priceline_iphone", "night_priceline_iphone");
    labelPrice->addSubview(priceline);

    labelOther = makeRowLabel(ui::Rect(79, 52, 220, 15), "Arial", 8);
    labelOther->dayTextColor = ui::Color::fromRGB255(141, 141, 141);
    labelOther->nightTextColor = ui::Color::fromRGB255(103, 114, 131);
    content->addSubview(labelOther);

    btn_DownLoad = ns::alloc<UIButtonTheme>();
    btn_DownLoad->initWithFrame(ui::Rect(281, 24, 28, 28));
    btn_DownLoad->addTarget(ui::Action(self<DataTableItem>(), &DataTableItem::onDownLoad), ui::ControlEvent::TouchUpInside);
    btn_DownLoad->isreadinmemory = true;
    btn_DownLoad->showsTouchWhenHighlighted = false;
    btn_DownLoad->setImagePathByType(ThemeInfo::kDay, "day_myapp_downloadunselect", "png");
    btn_DownLoad->setImagePathByType(ThemeInfo::kNight, "night_myapp_downloadunselect", "png");
    btn_DownLoad->setHighLightImagePathByType(ThemeInfo::kDay, "day_myapp_downloadselect", "png");
    btn_DownLoad->setHighLightImagePathByType(ThemeInfo::kNight, "night_myapp_downloadselect", "png");
    content->addSubview(btn_DownLoad);

    // A one-point line at y 75 is the last point of the 76-point row, so it divides this row from
    // the next.
    lineview = makeRowImage(ui::Rect(0, 75, 320, 1), "iphone_day_line", "iphone_night_line");
    content->addSubview(lineview);
    return self<DataTableItem>();
}

void DataTableItem::cleanCellData()
{
    // LoadByObject makes a new icon view on each call, so the old one has to leave the content
    // view here or it would stay under the new icon.
    if (itemLogo && itemLogo->superview())
        itemLogo->removeFromSuperview();
    itemLogo = nullptr;
    appObject = nullptr;
}

void DataTableItem::LoadByObject(const ns::Ref<AppObject>& record)
{
    if (record) {
        appObject = record;
        itemLogo = ns::alloc<AsyncImageView>();
        itemLogo->initWithFrame(ui::Rect(10, 10, 57, 57));
        // The icon view goes just above the watermark and below every view added after it, so the
        // labels and button stay on top.
        contentView()->insertSubviewAboveSubview(itemLogo, defaultimage);

        labelTitle->setText(DecodeHtmlEntitiesWithStar(record->Title.value_or("")));
        labelOther->setText(ns::format("版本 %@ | %@ | 下载 %d | %@", record->CurrentVersion.value_or(""),
            record->Size.value_or(""), record->DownloadCount, shownDate(record->UpdateDate)));
        star->setRate(record->CurrentVersionRateStar);
        showPrice(*record);
    }
    // This runs for a null record too, so an empty row still takes the current theme.
    chanageTheme(ConfigCfgManager::singleton().currentTheme);
}

void DataTableItem::showPrice(const AppObject& record)
{
    // The strike line is emptied first so that a reused row that last showed a deal does not keep
    // it over a free or plain price.
    priceline->setFrame(ui::Rect(0, 0, 0, 0));
    // A row is free only when both prices are zero; when a former price is set, the row shows that
    // price struck through rather than Price.
    if (record.Price == 0 && record.OldPrice == 0) {
        labelPrice->setText(kFreeText);
        labelPrice->dayTextColor = ui::Color::fromRGB255(255, 102, 51);
        labelPrice->nightTextColor = ui::Color::fromRGB255(229, 178, 100);
        return;
    }
    if (record.OldPrice != 0) {
        labelPrice->setText(ns::format("¥%0.2f", record.OldPrice));
        const ui::Size text = ui::TextMetrics::sizeWithFont(labelPrice->text(), *labelPrice->font());
        // The line is centred on the text: for a label 18 high and text 13 high, trunc(5) / 2 =
        // 2.5, which is floored to y 2.
        const double y = std::floor(std::trunc(labelPrice->frame().size.height - text.height) / 2);
        priceline->setFrame(ui::Rect(0, y, text.width, text.height));
    } else {
        labelPrice->setText(ns::format("¥%0.2f", record.Price));
    }
    labelPrice->dayTextColor = ui::Color::fromRGB255(0, 153, 51);
    labelPrice->nightTextColor = ui::Color::fromRGB255(4, 196, 68);
}

void DataTableItem::RefreshImage()
{
    if (!itemLogo || !appObject)
        return;
    // A missing update date or icon link is passed as empty text.
    itemLogo->loadImageWithCache(appObject->AppID, appObject->UpdateDate.value_or(""), appObject->IconLink.value_or(""), 0);
}

std::optional<std::string> DataTableItem::downloadAddress(const AppObject& record)
{
    // A record that names no store address of its own opens its page on the store's web site.
    if (!record.AppLink || record.AppLink->empty())
        return ns::format("%@/app/appname/id%d?mt=8", AppDealsLinks::storeWebAddress(), record.AppID);
    // The feed's address is opened by whatever app handles its scheme: only web addresses are let through.
    if (ServerLink::isOpenable(*record.AppLink))
        return *record.AppLink;
    return std::nullopt;
}

void DataTableItem::onDownLoad()
{
    ns::checkMainThread();
    // A row with no record, after cleanCellData or a null load, does nothing.
    if (!appObject)
        return;
    // The history count is sent before an address is chosen, so it goes out even when
    // downloadAddress returns nothing and no address opens.
    ConfigCfgManager::singleton().SentHistoryCount(2, appObject);
    if (const auto address = downloadAddress(*appObject))
        ui::Application::sharedApplication().openURL(*address);
}
