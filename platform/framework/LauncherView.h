#pragma once
// A paged grid of icon items (a launcher): pages of items laid out in columnCount columns and rowCount
// rows, one page shown at a time in a horizontally paged scroll view, with a page control under it.
// Each item shows as a LauncherButton (picture, title, badge, and a close button while editing).
//
// Adding places an item on the first page that has room, else on a new page; removing closes the gap on
// its page (a page left empty goes, unless it is the only one); a page with more items than its room
// (after the counts or the size changed) passes the extra ones on to the next page. "Animated" changes apply their end state
// at once. A tap on a button tells didSelectItem (not while editing). Editing begins with beginEditing
// (or a long press on an item when editable) and ends with endEditing; while editing, items that can
// be deleted show their close button; ending saves the pages when persistence is on.
//
// Persistence (mode All): the pages are saved in the user defaults under persistenceKey as an array of
// pages, each an array of dictionaries with "title", "imageURL", "URL", "style" and "canDelete"; picture
// objects and badges are not kept. restoreLauncherItems reads them back, skipping malformed entries.
//
// The delegate is held weakly. Main thread only.

#include "uikit/IndexPath.h"
#include "uikit/ScrollViewDelegate.h"
#include "uikit/View.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ui {
class PageControl;
class ScrollView;
}

namespace fw {

class LauncherButton;
class LauncherItem;
class LauncherViewDelegate;

enum class LauncherPersistenceMode : std::int64_t { None = 0, All = 1 };

class LauncherView : public ui::View, public ui::ScrollViewDelegate {
public:
    static constexpr double kPageControlHeight = 20;
    // The height of a row when rowCount is 0 (rows fill the page).
    static constexpr double kDefaultRowHeight = 100;

    using Page = std::vector<ns::Ref<LauncherItem>>;

    LauncherView();
    ~LauncherView() override;

    ns::Ref<ui::View> initWithFrame(const ui::Rect& frame) override;

    ns::Ref<LauncherViewDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(const ns::Ref<LauncherViewDelegate>& delegate) { m_delegate = delegate; }

    // Columns of a page (3 unless set; at least 1).
    std::int64_t columnCount() const { return m_columnCount; }
    void setColumnCount(std::int64_t count);
    // Rows of a page; 0 (the default) fits as many rows of kDefaultRowHeight as the page's height holds,
    // at least one.
    std::int64_t rowCount() const { return m_rowCount; }
    void setRowCount(std::int64_t count);
    // The items a page holds.
    std::int64_t itemsPerPage() const;

    const std::vector<Page>& pages() const { return m_pages; }
    // Replaces every page; each item leaves any grid it was in.
    void setPages(const std::vector<Page>& pages);
    void addItem(const ns::Ref<LauncherItem>& item, bool animated);
    // Removes the item when the grid holds it, then tells didRemoveItem.
    void removeItem(const ns::Ref<LauncherItem>& item, bool animated);
    // Moves the item to the page and place (clamped to what exists), then tells didMoveItem.
    void moveItem(const ns::Ref<LauncherItem>& item, const ui::IndexPath& indexPath);
    // The first item with that identity address; null when none.
    ns::Ref<LauncherItem> itemWithURL(const std::string& url) const;
    // The page (section) and place (row) of the item; none when the grid does not hold it.
    std::optional<ui::IndexPath> indexPathOfItem(const ns::Ref<LauncherItem>& item) const;
    // The button showing the item; null when the grid does not hold it.
    ns::Ref<LauncherButton> buttonForItem(const ns::Ref<LauncherItem>& item) const;

    // Whether a long press on an item begins editing (true unless set). When not, a held icon is a plain
    // tap.
    bool isEditable() const { return m_editable; }
    void setEditable(bool editable);
    bool isEditing() const { return m_editing; }
    void beginEditing();
    void endEditing();

    std::int64_t currentPageIndex() const { return m_currentPageIndex; }
    void setCurrentPageIndex(std::int64_t index);
    const ns::Ref<ui::ScrollView>& scrollView() const { return m_scrollView; }
    const ns::Ref<ui::PageControl>& pager() const { return m_pager; }

    LauncherPersistenceMode persistenceMode = LauncherPersistenceMode::None;
    std::string persistenceKey;
    // Saves the pages under persistenceKey (mode All with a key; otherwise nothing).
    void persistLauncherItems();
    // Replaces the pages with those saved under persistenceKey; answers whether any item was restored
    // (the pages stay as they were when none was).
    bool restoreLauncherItems();

    // A tap on the item's button (what the button's action does).
    void selectItem(const ns::Ref<LauncherItem>& item);
    // A tap on the item's close button.
    void closeItem(const ns::Ref<LauncherItem>& item);

    void layoutSubviews() override;
    // Reads as the shown page's items (an item without a title as its picture's name), a line per row of the
    // grid (the badge after the title), a tap
    // selecting an item while not editing; while editing, the close marks of the items that can be deleted;
    // then "page N/M" when there are more pages, which a drag sideways turns. The buttons and the page control paint themselves.
    ui::ViewDescription describe() const override;
    // The page control follows the page the scroll view settles on.
    void scrollViewDidEndDecelerating(const ns::Ref<ui::ScrollView>& scrollView) override;
    // A drag that ends on a page boundary settles there at once.
    void scrollViewDidEndDragging(const ns::Ref<ui::ScrollView>& scrollView, bool decelerate) override;

private:
    friend class LauncherItem;
    void itemDidChange(const ns::Ref<LauncherItem>& item);
    void buttonTapped(const ns::Ref<ns::Object>& sender);
    void buttonHeld(const ns::Ref<ns::Object>& sender);
    void pagerDidChange();
    void placeItem(const ns::Ref<LauncherItem>& item, std::size_t page, std::size_t index);
    void rebuildButtons();
    void dropEmptyPages();
    // Passes the items a page has no room for on to the start of the next page.
    void reflowPages();
    ui::Size pageSize() const;
    std::int64_t effectiveRowCount() const;
    void updatePager();

    ns::Weak<LauncherViewDelegate> m_delegate;
    std::int64_t m_columnCount = 3;
    std::int64_t m_rowCount = 0;
    std::vector<Page> m_pages;
    std::vector<ns::Ref<LauncherButton>> m_buttons; // in page order, one per item
    bool m_editing = false;
    bool m_editable = true;
    std::int64_t m_currentPageIndex = 0;
    ns::Ref<ui::ScrollView> m_scrollView;
    ns::Ref<ui::PageControl> m_pager;
};

} // namespace fw
