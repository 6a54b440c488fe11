/*
 * Containers that only pass a theme downward. The plain view and scroll view forward it to their
 * subviews. The table view forwards it and also themes each cell it can fetch by index path. The
 * cell forwards it to its own subviews and to its content view's subviews, since forwarding
 * reaches only one level.
 */
#include "core/UIThemeViews.h"

#include "core/UIThemeSupport.h"
#include "uikit/IndexPath.h"

void UIViewTheme::chanageTheme(ns::Ref<ThemeInfo> theme)
{
    UIThemeSupport::forwardToSubviews(*this, theme);
}

ns::Ref<ui::View> UIScrollViewTheme::initWithFrame(const ui::Rect& frame)
{
    if (!ui::ScrollView::initWithFrame(frame))
        return nullptr;
    // Both scroll indicators start hidden.
    showsHorizontalScrollIndicator = false;
    showsVerticalScrollIndicator = false;
    return self<ui::View>();
}

void UIScrollViewTheme::chanageTheme(ns::Ref<ThemeInfo> theme)
{
    UIThemeSupport::forwardToSubviews(*this, theme);
}

void UITableViewTheme::chanageTheme(ns::Ref<ThemeInfo> theme)
{
    UIThemeSupport::forwardToSubviews(*this, theme);
    // The counts are read again after every row and section; rows off screen have no cell.
    for (std::int64_t section = 0; section < numberOfSections(); ++section)
        for (std::int64_t row = 0; row < numberOfRowsInSection(section); ++row)
            if (auto* themed = dynamic_cast<UIThemeDelegate*>(cellForRowAtIndexPath(ui::IndexPath::indexPathForRow(row, section)).get()))
                themed->chanageTheme(theme);
}

ns::Ref<ui::TableViewCell> UITableViewCellTheme::initWithStyle(ui::TableViewCellStyle style, const std::string& reuseIdentifier)
{
    if (!ui::TableViewCell::initWithStyle(style, reuseIdentifier))
        return nullptr;
    // Themed cells start with no accessory and no selection highlight.
    accessoryType = ui::TableViewCellAccessoryType::None;
    selectionStyle = ui::TableViewCellSelectionStyle::None;
    return self<ui::TableViewCell>();
}

void UITableViewCellTheme::chanageTheme(ns::Ref<ThemeInfo> theme)
{
    UIThemeSupport::forwardToSubviews(*this, theme);
    // Labels added to the content view are reached only by this second pass; a null content view
    // is skipped.
    if (const auto& content = contentView())
        UIThemeSupport::forwardToSubviews(*content, theme);
}
