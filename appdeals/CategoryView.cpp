/*
 * Builds the category column: a 100-wide themed background, the category table inset within it,
 * and top and bottom masks over the table's edges. RefreshByType copies the app or game categories
 * and the selected index from the settings; tapping another row tells the delegate and moves the
 * highlight. The theme reaches each direct subview that takes themes.
 */
#include "appdeals/CategoryView.h"

#include "appdeals/CategoryItem.h"
#include "appdeals/CategoryProtocol.h"
#include "core/ConfigCfgManager.h"
#include "core/ThemeInfo.h"
#include "core/UIImageViewTheme.h"
#include "core/UIThemeDelegate.h"
#include "foundation/ThreadCheck.h"
#include "models/CategoryObject.h"
#include "uikit/Color.h"
#include "uikit/IndexPath.h"
#include "uikit/TableView.h"

#include <string>

namespace {

ns::Ref<UIImageViewTheme> makeThemedImage(const ui::Rect& frame, const std::string& dayName, const std::string& nightName)
{
    auto image = ns::alloc<UIImageViewTheme>();
    image->initWithFrame(frame);
    image->setImagePathByType(ThemeInfo::kDay, dayName, "png");
    image->setImagePathByType(ThemeInfo::kNight, nightName, "png");
    return image;
}

} // namespace

ns::Ref<ui::View> CategoryView::initWithFrame(const ui::Rect& frame)
{
    if (!UIViewTheme::initWithFrame(frame))
        return nullptr;
    clipsToBounds = true;
    backimageview = makeThemedImage(ui::Rect(0, 0, 100, frame.size.height), "day_expandbg", "night_expandbg");
    addSubview(backimageview);
    const ui::Size background = backimageview->frame().size;

    tableview = ns::alloc<UITableViewTheme>();
    // The table is inset 2 on each side and starts 15 from the top, ending 20 above the bottom; a
    // height of 400 gives a table from 15 to 380.
    tableview->initWithFrame(ui::Rect(2, 15, background.width - 4, background.height - 35), ui::TableViewStyle::Plain);
    tableview->scrollsToTop = false;
    tableview->showsHorizontalScrollIndicator = false;
    tableview->showsVerticalScrollIndicator = false;
    tableview->separatorStyle = ui::TableViewCellSeparatorStyle::None;
    tableview->setBackgroundColor(ui::Color::clearColor());
    tableview->setDelegate(self<CategoryView>());
    tableview->setDataSource(self<CategoryView>());
    addSubview(tableview);

    // The top mask covers the table's first 9 points, from 15 to 24.
    masktopview = makeThemedImage(ui::Rect(2, 0, 96, 24), "day_category_topmask", "night_category_topmask");
    addSubview(masktopview);
    // The bottom mask starts 31 above the bottom, so it covers the table's last 11 points.
    maskbottomview = makeThemedImage(ui::Rect(2, background.height - 31, 96, 31), "day_category_bottommask", "night_category_bottommask");
    addSubview(maskbottomview);
    return self<ui::View>();
}

void CategoryView::RefreshByType(std::int32_t type)
{
    ShowType = type;
    auto& config = ConfigCfgManager::singleton();
    // For any other type, the list and selection stay as they were, but ShowType is still set and
    // the table reloads.
    if (type == kAppCategories) {
        datasource = config.appCategoryArray;
        selectindex = config.appcategoryindex;
    } else if (type == kGameCategories) {
        datasource = config.gameCategoryArray;
        selectindex = config.gamecategoryindex;
    }
    tableview->reloadData();
    chanageTheme(config.currentTheme);
}

void CategoryView::chanageTheme(ns::Ref<ThemeInfo> theme)
{
    // Only direct subviews that implement UIThemeDelegate get the theme.
    for (const auto& subview : subviews())
        if (auto themed = std::dynamic_pointer_cast<UIThemeDelegate>(subview))
            themed->chanageTheme(theme);
}

std::int64_t CategoryView::numberOfRowsInSection(const ns::Ref<ui::TableView>&, std::int64_t)
{
    return static_cast<std::int64_t>(datasource.size());
}

ns::Ref<ui::TableViewCell> CategoryView::cellForRowAtIndexPath(const ns::Ref<ui::TableView>& tableView, const ui::IndexPath& indexPath)
{
    // A reused row is taken by identifier, and a new one is made only when none is free.
    auto cell = std::dynamic_pointer_cast<CategoryItem>(tableView->dequeueReusableCellWithIdentifier(kCellIdentifier));
    if (!cell) {
        cell = ns::alloc<CategoryItem>();
        cell->initWithStyle(ui::TableViewCellStyle::Default, kCellIdentifier);
    }
    const auto row = indexPath.row;
    // Only rows inside the list get loaded.
    if (row >= 0 && row < static_cast<std::int64_t>(datasource.size()))
        cell->LoadByObject(datasource[static_cast<std::size_t>(row)], row == selectindex);
    return cell;
}

double CategoryView::heightForRowAtIndexPath(const ns::Ref<ui::TableView>&, const ui::IndexPath&)
{
    return CategoryItem::kRowHeight;
}

double CategoryView::heightForHeaderInSection(const ns::Ref<ui::TableView>&, std::int64_t)
{
    return 0;
}

void CategoryView::didSelectRowAtIndexPath(const ns::Ref<ui::TableView>& tableView, const ui::IndexPath& indexPath)
{
    ns::checkMainThread();
    // A tap on the selected row tells the delegate nothing.
    if (indexPath.row == selectindex)
        return;
    // The delegate hears about the tap before selectindex changes; the reload then redraws the old
    // and new highlighted rows. The new index is not written back to the settings.
    if (auto listener = delegate())
        listener->CategoryItemBeTouch(indexPath.row);
    selectindex = indexPath.row;
    tableView->reloadData();
}
