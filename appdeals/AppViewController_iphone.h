#pragma once
// The phone app-list screen: the base screen with a title button in its top bar and the app-list page
// under it. It follows the category notice "Notification_CategoryChanged", whose text holds fields
// separated by "##": field 0 the category id, field 1 the title, field 3 the kind (0, or anything that
// is not a number, for apps; another number for games). A text of fewer than four fields is ignored.
// Main thread only.

#include "widgets/BaseUIViewController.h"

#include <cstdint>

class AppView_iphone;
class TopBarButton_iphone;

class AppViewController_iphone : public BaseUIViewController {
public:
    ns::Ref<BaseUIViewController> initWithFrame(const ui::Rect& frame) override;

    void onCategoryChanged(const ns::Notification& notice);
    // 2 with an empty table forces the next load; then the page reloads (a refresh only when forced or stale).
    void RefreshData(std::int32_t type);

    // Held through the bar.
    ns::Ref<TopBarButton_iphone> topButton;
    // Held through the screen's view.
    ns::Ref<AppView_iphone> appview;
};
