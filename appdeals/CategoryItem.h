#pragma once
// One row of the category column: the category's name centred over a background shown only on the
// selected row. Main thread.

#include "core/UIThemeViews.h"

class CategoryObject;
class UIImageViewTheme;
class UILabelTheme;

class CategoryItem : public UITableViewCellTheme {
public:
    static constexpr double kRowHeight = 50;

    ns::Ref<ui::TableViewCell> initWithStyle(ui::TableViewCellStyle style, const std::string& reuseIdentifier) override;
    // Shows the record's name, the selected background only when selected, and the current theme.
    void LoadByObject(const ns::Ref<CategoryObject>& category, bool isSelect);

    ns::Ref<UILabelTheme> labelTitle;
    ns::Ref<UIImageViewTheme> selectbackimageview;
};
