#pragma once
// The tablet's topic list: topics in a grid of two columns of 420 x 145 items, with a horizontal separator
// between rows and one vertical separator between the columns, over a stretched background. Every refresh
// replaces the items and separators of the previous one; an empty array leaves the list as it is.
// Main thread.

#include "core/UIThemeViews.h"

#include <vector>

class AppListProtocol;
class Topic;
class UIImageViewTheme;

class AlbumListView : public UIScrollViewTheme {
public:
    static constexpr std::int64_t kColumns = 2;
    static constexpr std::int64_t kHorizontalMargin = 20;
    static constexpr std::int64_t kVerticalMargin = 16;
    static constexpr double kItemWidth = 420;
    static constexpr double kItemHeight = 145;

    ns::Ref<ui::View> initWithFrame(const ui::Rect& frame) override;
    void RefreshByArray(const std::vector<ns::Ref<Topic>>& topics);
    // Removes the items and separators.
    void ClearList();

    ns::Ref<AppListProtocol> touchdelegate() const { return m_touchdelegate.lock(); }
    void setTouchdelegate(const ns::Ref<AppListProtocol>& delegate) { m_touchdelegate = delegate; }

    ns::Ref<UIImageViewTheme> backgroundview;

private:
    void addSeparator(const ui::Rect& frame, const char* dayName, const char* nightName);

    ns::Weak<AppListProtocol> m_touchdelegate;
    // What the last refresh added: the items and the separators.
    std::vector<ns::Weak<ui::View>> m_shownViews;
};
