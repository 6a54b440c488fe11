/*
 * Sets up the phone's app screen below the navigation bar, with the category title button in the
 * bar, and follows category changes. Each change notice carries a "##"-separated text: its first
 * field is the category id, its second the title and its fourth a flag. These are passed on to the
 * title button and the app view.
 */
#include "appdeals/AppViewController_iphone.h"

#include "appdeals/AppView_iphone.h"
#include "appdeals/DataTableView.h"
#include "catalogue/CategoryView_iphone.h"
#include "catalogue/TopBarButton_iphone.h"
#include "core/ConfigCfgManager.h"
#include "core/UIButtonTheme.h"
#include "core/UIImageViewTheme.h"
#include "foundation/Notification.h"
#include "foundation/ObserveNotification.h"
#include "foundation/Text.h"
#include "foundation/ThreadCheck.h"

#include <string>
#include <vector>

namespace {

constexpr const char* kFieldSeparator = "##";
constexpr std::size_t kFieldsRead = 4;

} // namespace

ns::Ref<BaseUIViewController> AppViewController_iphone::initWithFrame(const ui::Rect& frame)
{
    if (!BaseUIViewController::initWithFrame(frame))
        return nullptr;
    const auto me = self<AppViewController_iphone>();
    appview = ns::alloc<AppView_iphone>();
    // The app view starts below the bar and takes the rest of the height.
    appview->initWithFrame(ui::Rect(0, kBarHeight, frame.size.width, frame.size.height - kBarHeight));
    appview->containerController = me;
    view()->addSubview(appview);

    topButton = ns::alloc<TopBarButton_iphone>();
    topButton->initWithFrame(ui::Rect(90, 0, 140, kBarHeight));
    NavigationBar->addSubview(topButton);
    btn_Search->setHidden(false);
    chanageTheme(ConfigCfgManager::singleton().currentTheme);
    ns::observeNotification(me, CategoryView_iphone::kCategoryChangedNotification, &AppViewController_iphone::onCategoryChanged);
    return me;
}

void AppViewController_iphone::onCategoryChanged(const ns::Notification& notice)
{
    ns::checkMainThread();
    if (!notice.object().isText())
        return;
    const std::vector<std::string> fields = ns::split(notice.object().asText(), kFieldSeparator);
    // Notices with fewer than four fields are ignored; the third field is present but not read.
    if (fields.size() < kFieldsRead)
        return;
    topButton->updateText(fields[1]);
    // A fourth field of 0 passes true, and any other number passes false.
    appview->categoryChanged(ns::integerValue(fields[0]), ns::intValue(fields[3]) == 0);
}

void AppViewController_iphone::RefreshData(std::int32_t type)
{
    // For type 2 with no records shown, the app list is marked for a refresh before refreshData
    // runs.
    if (type == 2 && appview->appList->datasource.empty())
        appview->appList->isRefresh = true;
    appview->refreshData();
}
