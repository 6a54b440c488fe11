#pragma once
// The themed containers: a view, a scroll view (both indicators hidden), a table (which also themes every
// row's cell that is on screen) and a table cell (no accessory, no selection look; it themes its subviews
// and then its content view's subviews). They have no look of their own: sending chanageTheme hands the
// theme on. Main thread.

#include "core/UIThemeDelegate.h"
#include "uikit/ScrollView.h"
#include "uikit/TableView.h"
#include "uikit/TableViewCell.h"

class UIViewTheme : public ui::View, public UIThemeDelegate {
public:
    void chanageTheme(ns::Ref<ThemeInfo> theme) override;
};

class UIScrollViewTheme : public ui::ScrollView, public UIThemeDelegate {
public:
    ns::Ref<ui::View> initWithFrame(const ui::Rect& frame) override;
    void chanageTheme(ns::Ref<ThemeInfo> theme) override;
};

class UITableViewTheme : public ui::TableView, public UIThemeDelegate {
public:
    void chanageTheme(ns::Ref<ThemeInfo> theme) override;
};

class UITableViewCellTheme : public ui::TableViewCell, public UIThemeDelegate {
public:
    ns::Ref<ui::TableViewCell> initWithStyle(ui::TableViewCellStyle style, const std::string& reuseIdentifier) override;
    void chanageTheme(ns::Ref<ThemeInfo> theme) override;
};
