#pragma once
// The unpaged app grid: its owner hands it the records, which it ranks from 1 and shows three to a table
// row; icons load for the visible rows after a refill and when scrolling comes to rest. It refills itself
// when the tile size mode changes. Main thread.

#include "core/UIThemeViews.h"
#include "foundation/Object.h"
#include "uikit/TableViewDataSource.h"
#include "uikit/TableViewDelegate.h"

#include <cstdint>
#include <vector>

class AppListProtocol;
class AppObject;

class BaseAppListTableView : public UIViewTheme, public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    ~BaseAppListTableView() override;

    ns::Ref<ui::View> initWithFrame(const ui::Rect& frame) override;

    void RefreshByArray(const std::vector<ns::Ref<AppObject>>& records);
    void ClearList();
    void LoadAllImageIcon();
    // Tells the owner the grid was refilled.
    void FinishedAddData();
    void onAppSizeChange();

    std::int64_t numberOfRowsInSection(const ns::Ref<ui::TableView>& tableView, std::int64_t section) override;
    ns::Ref<ui::TableViewCell> cellForRowAtIndexPath(const ns::Ref<ui::TableView>& tableView, const ui::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(const ns::Ref<ui::TableView>& tableView, const ui::IndexPath& indexPath) override;
    void scrollViewDidEndDragging(const ns::Ref<ui::ScrollView>& scrollView, bool decelerate) override;
    void scrollViewDidEndDecelerating(const ns::Ref<ui::ScrollView>& scrollView) override;

    ns::Ref<UITableViewTheme> appTableView;
    std::int32_t rowheight = 0;
    std::vector<ns::Ref<AppObject>> datasource;

    ns::Ref<AppListProtocol> touchdelegate() const { return m_touchdelegate.lock(); }
    void setTouchdelegate(const ns::Ref<AppListProtocol>& delegate) { m_touchdelegate = delegate; }

private:
    ns::Weak<AppListProtocol> m_touchdelegate;
};
