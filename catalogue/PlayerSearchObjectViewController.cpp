/*
 * Sets up the search results list and routes a tapped result. init gives the screen a fresh
 * PlayerSearchObjectDataSource, and viewWillAppear styles and sizes the table each time the screen
 * shows. didSelectObject lets the base class run the row's route, then hands the record to the
 * detail or episode-set screen.
 */
#include "catalogue/PlayerSearchObjectViewController.h"

#include "catalogue/PlayerDetailReceiver.h"
#include "catalogue/PlayerObject.h"
#include "catalogue/PlayerSearchObjectDataSource.h"
#include "catalogue/PlayerSetHandOver.h"
#include "core/UIDeviceSystemVersion.h"
#include "framework/TableItem.h"
#include "uikit/Color.h"

namespace {

constexpr double kSearchTabBarHeight = 49;

} // namespace

ns::Ref<PlayerSearchObjectViewController> PlayerSearchObjectViewController::init()
{
    if (!ui::ViewController::init())
        return nullptr;
    setDataSource(ns::alloc<PlayerSearchObjectDataSource>()->init());
    return self<PlayerSearchObjectViewController>();
}

ns::Ref<ui::ViewController> PlayerSearchObjectViewController::initWithNibName(
    const std::optional<std::string>& nibName, const ns::Ref<ns::Object>& bundle)
{
    if (!fw::TableViewController::initWithNibName(nibName, bundle))
        return nullptr;
    hidesBottomBarWhenPushed = true;
    return self<ui::ViewController>();
}

void PlayerSearchObjectViewController::viewWillAppear(bool animated)
{
    tableViewStyle = ui::TableViewStyle::Grouped;
    auto table = tableView();
    ui::Rect frame = table->frame();
    const double height = view()->bounds().height();
    // Example: a view 568 points high gives a table 519 high before system version 7.0, and 568
    // from that version on.
    frame.size.height = UIDeviceSystemVersion::byVersion7(height - kSearchTabBarHeight, height);
    table->setFrame(frame);
    table->separatorStyle = ui::TableViewCellSeparatorStyle::None;
    table->setBackgroundColor(ui::Color::fromRGB255(239, 239, 239));
    table->opaque = true;
    // The base class runs only after the table has been sized and styled.
    fw::TableViewController::viewWillAppear(animated);
}

void PlayerSearchObjectViewController::didSelectObject(const ns::Ref<ns::Object>& object, const ui::IndexPath& indexPath)
{
    // The base selection runs first, so the navigator has already opened the screen that the
    // record is handed to.
    fw::TableViewController::didSelectObject(object, indexPath);
    auto item = std::dynamic_pointer_cast<fw::TableItem>(object);
    auto record = item ? std::dynamic_pointer_cast<PlayerObject>(item->userInfo) : nullptr;
    // The web search row, and any object that is not a TableItem with a PlayerObject, stops here
    // with nothing handed over.
    if (!record)
        return;
    if (record->assetType() == kFilmType)
        handPlayerObjectToDetail(record);
    else
        handPlayerObjectToSet(record);
}

void PlayerSearchObjectViewController::showError(bool show)
{
    (void)show;
    // The view is cleared on every call, whatever show asks for.
    setErrorView(nullptr);
}

void PlayerSearchObjectViewController::showEmpty(bool show)
{
    (void)show;
    setEmptyView(nullptr);
}
