/*
 * Lays out topic items in a two-column grid inside a scroll view. It adds themed separator images
 * between rows and between the columns, and stretches the background to the content height. Every
 * view it adds is recorded weakly in m_shownViews, so ClearList removes exactly those on the next
 * refresh and leaves backgroundview in place. Positions and content size come from the grid
 * helpers, fed with the class constants.
 */
#include "appdeals/AlbumListView.h"

#include "appdeals/AlbumListViewItem.h"
#include "appdeals/GridGeometry.h"
#include "core/ThemeInfo.h"
#include "core/UIImageViewTheme.h"
#include "foundation/ThreadCheck.h"
#include "services/Topic.h"

#include <cstdint>

namespace {

// Horizontal separators stop 60 short of each side.
constexpr double kSeparatorInset = 60;

} // namespace

ns::Ref<ui::View> AlbumListView::initWithFrame(const ui::Rect& frame)
{
    if (!UIScrollViewTheme::initWithFrame(frame))
        return nullptr;
    clipsToBounds = true;
    bounces = false;
    backgroundview = ns::alloc<UIImageViewTheme>();
    backgroundview->initWithFrame(ui::Rect(0, 0, frame.size.width, frame.size.height));
    backgroundview->setImagePathByType(ThemeInfo::kDay, "day_boutiquebg1_middle", "png");
    backgroundview->setImagePathByType(ThemeInfo::kNight, "night_boutiquebg1_middle", "png");
    addSubview(backgroundview);
    return self<ui::View>();
}

void AlbumListView::RefreshByArray(const std::vector<ns::Ref<Topic>>& topics)
{
    ns::checkMainThread();
    if (topics.empty())
        return;
    // Only a non-empty array clears the list, so the previous grid stays when no topics come.
    ClearList();
    const auto count = static_cast<std::int64_t>(topics.size());
    for (std::int64_t index = 0; index < count; ++index) {
        auto item = ns::alloc<AlbumListViewItem>();
        item->initWithFrame(ui::Rect(0, 0, kItemWidth, kItemHeight));
        item->setCenter(GridCellCenter(index, kColumns, kHorizontalMargin, kVerticalMargin, kItemWidth, kItemHeight));
        item->setTouchdelegate(touchdelegate());
        addSubview(item);
        m_shownViews.push_back(item);
        // RefreshByData runs after the item has been added and positioned.
        item->RefreshByData(topics[static_cast<std::size_t>(index)]);
    }

    const double rowStep = static_cast<double>(kVerticalMargin) + kItemHeight;
    const double width = bounds().size.width;
    // There is one separator above each row after the first. Five topics fill rows 0 to 2, and
    // (5-1)/2 = 2 separators go at y 1*161+8 = 169 and 2*161+8 = 330, since rowStep is 16+145 =
    // 161.
    for (std::int64_t row = 1; row <= (count - 1) / kColumns; ++row)
        addSeparator(ui::Rect(kSeparatorInset, static_cast<double>(row) * rowStep + 8, width - 2 * kSeparatorInset, 2),
            "day_horizontalLine", "night_horizontalLine");

    setContentSize(GridContentSize(count, kColumns, kVerticalMargin, kItemWidth, kItemHeight));
    const double contentHeight = contentSize().height;
    // The background keeps its width and takes the content height, so it scrolls with the grid.
    backgroundview->setFrame(ui::Rect(0, 0, backgroundview->frame().size.width, contentHeight));
    addSeparator(ui::Rect(450, 40, 2, contentHeight - 80), "day_verticalLine", "night_verticalLine");
}

void AlbumListView::addSeparator(const ui::Rect& frame, const char* dayName, const char* nightName)
{
    auto separator = ns::alloc<UIImageViewTheme>();
    separator->initWithFrame(frame);
    separator->setImagePathByType(ThemeInfo::kDay, dayName, "png");
    separator->setImagePathByType(ThemeInfo::kNight, nightName, "png");
    addSubview(separator);
    // Recorded weakly, so a separator already removed elsewhere is simply skipped by ClearList.
    m_shownViews.push_back(separator);
}

void AlbumListView::ClearList()
{
    // Views that no longer exist are skipped, and the list is emptied either way.
    for (const auto& shown : m_shownViews)
        if (auto view = shown.lock())
            view->removeFromSuperview();
    m_shownViews.clear();
}
