#pragma once
// The content of the phone app-list page: a strip with two slide switches (rank: hottest or newest; fee:
// free or paid) over the paged app table. It builds the page address of the app-search service from the
// category, the kind (apps or games) and the switches, and reloads page 0 whenever one of them changes.
// Nothing loads before the first category arrives. A tap on a row opens nothing. Main thread only.

#include "appdeals/AppListProtocol.h"
#include "core/UIThemeViews.h"

#include <cstdint>
#include <string>

class CustomSlideButtons;
class DataTableView;
namespace ui {
class ViewController;
}

class AppView_iphone : public UIViewTheme, public AppListProtocol {
public:
    static constexpr double kStripHeight = 35;
    static constexpr const char* kAppsPath = "/hub460/iphoneservicev2/%d-%ld-%ld-%d.html";
    static constexpr const char* kGamesPath = "/hub460/iphoneservicegame/%d-%ld-%ld-%d.html";

    ns::Ref<ui::View> initWithFrame(const ui::Rect& frame) override;

    void categoryChanged(std::int64_t category, bool app);
    // Forces page 0 (also the action of both switches).
    void refreshView();
    void refreshData();
    // The page address without page number, on the app-search service's host.
    std::string pageAddress() const;

    ns::Value ItemBeTouchAndShowDetail(const ns::Ref<ns::Object>& sender, const ns::Ref<ns::Object>& record) override;

    ns::Ref<CustomSlideButtons> rankType;
    ns::Ref<CustomSlideButtons> feeType;
    bool isApp = true;
    std::int64_t categoryId = 0;
    // Held through the view.
    ns::Ref<DataTableView> appList;
    // The screen that owns the view; not retained.
    ns::Weak<ui::ViewController> containerController;
};
