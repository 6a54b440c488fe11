/*
 * Builds the app-list page: a themed strip holding the rank and fee switches, with the app table
 * under it. A switch tap or a category change ends in refreshData, which gives the table an
 * address built from the category, the kind and both switch indexes and then reloads it.
 */
#include "appdeals/AppView_iphone.h"

#include "appdeals/DataTableView.h"
#include "core/ConfigCfgManager.h"
#include "core/ThemeInfo.h"
#include "core/UIImageViewTheme.h"
#include "device/Settings.h"
#include "foundation/Format.h"
#include "uikit/Action.h"
#include "uikit/Control.h"
#include "widgets/CustomSlideButtons.h"

#include <string>
#include <vector>

namespace {

constexpr const char* kServiceKey = "AppSearchServiceAddress";

// Both theme pictures are set on each switch, and every tap calls the page's refreshView; the
// switch starts on index 0.
ns::Ref<CustomSlideButtons> makeSwitch(const ui::Rect& frame, const std::vector<std::string>& titles, const ns::Ref<AppView_iphone>& page)
{
    auto slide = ns::alloc<CustomSlideButtons>()->initWithFrame(frame, titles);
    for (const std::int32_t theme : { ThemeInfo::kDay, ThemeInfo::kNight }) {
        slide->slideview->setImagePathByType(theme, "category_segment", "png");
        slide->backimageview->setImagePathByType(theme, "category_segmentbg", "png");
    }
    slide->addTarget(ui::Action(page, &AppView_iphone::refreshView), ui::ControlEvent::TouchUpInside);
    slide->SetDefaultSelect(0);
    return slide;
}

} // namespace

ns::Ref<ui::View> AppView_iphone::initWithFrame(const ui::Rect& frame)
{
    if (!UIViewTheme::initWithFrame(frame))
        return nullptr;
    const auto me = self<AppView_iphone>();
    const double width = frame.size.width;

    auto strip = ns::alloc<UIImageViewTheme>();
    strip->initWithFrame(ui::Rect(0, 0, width, kStripHeight));
    strip->setImagePathByType(ThemeInfo::kDay, "day_myapp_topslidebg", "png");
    strip->setImagePathByType(ThemeInfo::kNight, "night_myapp_topslidebg", "png");
    addSubview(strip);

    // The indexes of these two switches become the second and third fields of the page address.
    rankType = makeSwitch(ui::Rect(37, 3, 116, 28), { "最热", "最新" }, me);
    strip->addSubview(rankType);
    feeType = makeSwitch(ui::Rect(168, 3, 116, 28), { "免费", "收费" }, me);
    strip->addSubview(feeType);

    appList = ns::alloc<DataTableView>();
    appList->initWithFrame(ui::Rect(0, kStripHeight, width, frame.size.height - kStripHeight));
    appList->setTouchdelegate(me);
    addSubview(appList);

    // Until categoryChanged runs, the page stands for the apps of category 0.
    isApp = true;
    categoryId = 0;
    // The table's first load counts as a refresh.
    appList->isRefresh = true;
    return me;
}

void AppView_iphone::categoryChanged(std::int64_t category, bool app)
{
    categoryId = category;
    isApp = app;
    refreshView();
}

void AppView_iphone::refreshView()
{
    // The refresh flag is set before the address is handed over, so every switch tap or category
    // change reloads as a refresh.
    appList->isRefresh = true;
    refreshData();
}

std::string AppView_iphone::pageAddress() const
{
    // The category, the rank index, the fee index and 1 fill the four fields in order; for
    // example, category 12 with hottest and paid gives 12-0-1-1.
    const std::string path = ns::format(isApp ? kAppsPath : kGamesPath, categoryId, rankType->selectIndex(), feeType->selectIndex(), 1);
    // The path goes after the host that the settings keep under "AppSearchServiceAddress".
    return device::Settings::shared().serviceAddress(kServiceKey) + path;
}

void AppView_iphone::refreshData()
{
    appList->SetRequestAddress(pageAddress(), true);
    appList->RefreshView();
    // The current theme is applied again after the reload.
    chanageTheme(ConfigCfgManager::singleton().currentTheme);
}

// Returns an empty value, so tapping a row does nothing.
ns::Value AppView_iphone::ItemBeTouchAndShowDetail(const ns::Ref<ns::Object>&, const ns::Ref<ns::Object>&)
{
    return {};
}
