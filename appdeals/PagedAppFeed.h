#pragma once
// The paged feed of the app lists, written once for the app table (DataTableView) and the app grid
// (AppListTableView): the themed table with the pull-up footer and the pull-down header inside it, the status
// panel and the clear mask over it, the request of a page, and the steps both lists take on them. Each list
// keeps its parts in fields of its own and makes a feed over them for each step: a feed is a short-lived handle
// on those fields, so it always sees the list's current parts, and skips a footer or header the list has dropped
// (null). Main thread.

#include "foundation/Object.h"

#include <cstddef>
#include <cstdint>
#include <string>

class LoadStatusView;
class LoadView;
class LoadViewProtocol;
class RefurbishView;
class TopListRequest;
class UITableViewTheme;
namespace ui {
class ScrollView;
class TableViewDataSource;
class TableViewDelegate;
class View;
struct Rect;
} // namespace ui

class PagedAppFeed {
public:
    // The parts of one list, borrowed for the feed's lifetime.
    struct Parts {
        ui::View& list;
        ns::Ref<UITableViewTheme>& table;
        ns::Ref<LoadView>& footer;
        ns::Ref<RefurbishView>& header;
        ns::Ref<LoadStatusView>& panel;
        ns::Ref<ui::View>& mask;
    };

    // Shown records are refreshed after this long even without a pull.
    static constexpr double kStaleSeconds = 7200;
    // A page with fewer records than this is the last one.
    static constexpr std::size_t kFullPageCount = 30;
    // The status panel stands this far above the list's centre.
    static constexpr double kStatusAboveCentre = 50;

    explicit PagedAppFeed(Parts parts) : m_parts(parts) {}

    // Builds the parts into the list of the frame's size: the table (the list's data source and delegate) with
    // the footer parked and the header right above the content (both reporting to the list), the hidden status
    // panel over the list, and the mask, not yet shown.
    void layOut(const ui::Rect& frame, const ns::Ref<ui::TableViewDataSource>& dataSource,
        const ns::Ref<ui::TableViewDelegate>& delegate, const ns::Ref<LoadViewProtocol>& pullDelegate);

    // The request of page `page` of the feed at `address`: "<address>-<page>" when paging, the address alone
    // otherwise.
    static ns::Ref<TopListRequest> pageRequest(const std::string& address, bool paging, std::int32_t page);

    // The status panel says it is loading over the mask.
    void addMask();
    // The mask goes and the panel is hidden, faded out over 2 s when animated.
    void removeMask(bool animated);
    // The footer off and out of sight.
    void parkFooter();
    // Paging on or off for the next page.
    void enablePaging(bool paging);
    // Closes the header (a refresh ended), the footer (a page ended).
    void closeHeader();
    void closeFooter();

    // The table's scroll events, passed to the footer, then the header.
    void didScroll(const ns::Ref<ui::ScrollView>& scrollView);
    void didEndDragging(const ns::Ref<ui::ScrollView>& scrollView);
    void didEndDecelerating(const ns::Ref<ui::ScrollView>& scrollView);

private:
    Parts m_parts;
};
