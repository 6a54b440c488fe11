#pragma once
// The category column: a narrow table of app (type 3) or game (type 4) categories over a background, with
// a mask at its top and bottom edge and one selected row. Tapping another row tells the delegate and moves
// the selection; the choice is not saved in the configuration. Main thread.

#include "core/UIThemeViews.h"
#include "uikit/TableViewDataSource.h"
#include "uikit/TableViewDelegate.h"

#include <cstdint>
#include <vector>

class CategoryObject;
class CategoryProtocol;
class UIImageViewTheme;

class CategoryView : public UIViewTheme, public ui::TableViewDelegate, public ui::TableViewDataSource {
public:
    static constexpr std::int32_t kAppCategories = 3;
    static constexpr std::int32_t kGameCategories = 4;
    static constexpr const char* kCellIdentifier = "CategoryItemCell";

    ns::Ref<ui::View> initWithFrame(const ui::Rect& frame) override;
    // Takes the configuration's list and selected row of the type (other types keep the current list),
    // reloads the table and applies the current theme.
    void RefreshByType(std::int32_t type);
    void chanageTheme(ns::Ref<ThemeInfo> theme) override;

    std::int64_t numberOfRowsInSection(const ns::Ref<ui::TableView>& tableView, std::int64_t section) override;
    ns::Ref<ui::TableViewCell> cellForRowAtIndexPath(const ns::Ref<ui::TableView>& tableView, const ui::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(const ns::Ref<ui::TableView>& tableView, const ui::IndexPath& indexPath) override;
    double heightForHeaderInSection(const ns::Ref<ui::TableView>& tableView, std::int64_t section) override;
    void didSelectRowAtIndexPath(const ns::Ref<ui::TableView>& tableView, const ui::IndexPath& indexPath) override;

    ns::Ref<CategoryProtocol> delegate() const { return m_delegate.lock(); }
    void setDelegate(const ns::Ref<CategoryProtocol>& delegate) { m_delegate = delegate; }

    ns::Ref<UIImageViewTheme> backimageview;
    ns::Ref<UITableViewTheme> tableview;
    ns::Ref<UIImageViewTheme> masktopview;
    ns::Ref<UIImageViewTheme> maskbottomview;
    std::int32_t ShowType = 0;
    std::vector<ns::Ref<CategoryObject>> datasource;
    std::int64_t selectindex = 0;

private:
    ns::Weak<CategoryProtocol> m_delegate;
};
