#pragma once
// A picker of one or more wheels (components), each with rows whose titles, or views, the delegate gives.
// The counts come from the data source and are read again by reloadAllComponents / reloadComponent (a
// selection past the new end moves to the last row). Each component keeps a selected row (-1 when it has
// no rows), which the wheel shows in its middle with the rows around it as far as their middles fit in the
// 216 points. selectRow in code tells nothing; pickRow, the user's pick, also tells the delegate
// didSelectRow. Data source and delegate are not retained.
//
// Row views: for each row the wheel shows, the delegate's viewForRow is asked once when the row comes into
// view (the reloads ask again for every shown row), and the view is placed in the row as a subview, centred.
// A row that leaves the view loses its view (it is offered back as the reusing view for the next row asked
// for); viewForRow(row, component) answers the view a shown row has, else null.
//
// A person reads each shown row (its title, or what its view reads as; a title row is marked " *" while
// selected) and taps it to pick it; scrolling spins the first wheel a page of rows on and picks the row it
// stops at. Main thread only.

#include "uikit/View.h"

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace ui {

class PickerViewDataSource;
class PickerViewDelegate;

class PickerView : public View {
public:
    static constexpr double kHeight = 216;

    ns::Ref<View> initWithFrame(const Rect& frame) override;

    ns::Ref<PickerViewDataSource> dataSource() const { return m_dataSource.lock(); }
    void setDataSource(const ns::Ref<PickerViewDataSource>& dataSource);
    ns::Ref<PickerViewDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(const ns::Ref<PickerViewDelegate>& delegate) { m_delegate = delegate; }
    bool showsSelectionIndicator = false;

    // As last read from the data source.
    std::int64_t numberOfComponents() const;
    std::int64_t numberOfRowsInComponent(std::int64_t component) const;
    void reloadAllComponents();
    void reloadComponent(std::int64_t component);

    // Rows outside the component are refused (false).
    bool selectRow(std::int64_t row, std::int64_t component, bool animated = false);
    bool pickRow(std::int64_t row, std::int64_t component);
    // -1 for a component without rows or outside the picker.
    std::int64_t selectedRowInComponent(std::int64_t component) const;
    // The delegate's title of the row; nothing without one.
    std::optional<std::string> titleForRow(std::int64_t row, std::int64_t component) const;
    // The view the row shows while the wheel shows it; null for a row out of view or shown by its title.
    ns::Ref<View> viewForRow(std::int64_t row, std::int64_t component) const;
    // The rows the wheel shows of the component, first and last; nothing for a component without rows.
    std::optional<std::pair<std::int64_t, std::int64_t>> shownRows(std::int64_t component) const;
    // The height of the component's rows (the delegate's, else the platform's 44 points).
    double rowHeightForComponent(std::int64_t component) const;
    // The part of the width the component takes.
    Rect rectForComponent(std::int64_t component) const;
    // Where the row stands in the wheel now (also for a row out of view).
    Rect rectForRow(std::int64_t row, std::int64_t component) const;

    void setFrame(const Rect& frame) override;
    Size sizeThatFits(Size size) const override;
    void didMoveToWindow() override;
    void layoutSubviews() override;
    std::string description() const override;
    ViewDescription describe() const override;

private:
    struct Component {
        std::int64_t rows = 0;
        std::int64_t selected = -1;
        // The views of the shown rows, by row.
        std::map<std::int64_t, ns::Ref<View>> rowViews;
    };
    // Reads the counts (of one component, or of all) from the data source.
    void readCounts(std::optional<std::int64_t> only) const;
    void loadIfNeeded() const;
    // How many rows the wheel shows on each side of the selected one.
    std::int64_t rowsAround(std::int64_t component) const;
    // Takes the views of the component's rows outside `keep` (all of them without) out of the wheel; they
    // wait as spare views for the next rows asked for.
    void dropRowViews(std::int64_t component, std::optional<std::pair<std::int64_t, std::int64_t>> keep);
    void dropAllRowViews();
    // Brings the row views in line with the shown rows: drops those out of view and asks the delegate for
    // the rows come into view, then places them.
    void updateRowViews(std::int64_t component);
    void updateAllRowViews();
    void placeRowViews();
    // The user's spin of the first wheel by the rows (down for more than 0), picking the row it stops at.
    void spin(std::int64_t rows);

    ns::Weak<PickerViewDataSource> m_dataSource;
    ns::Weak<PickerViewDelegate> m_delegate;
    // The counts are read on first need, so they are cached by the const readers too.
    mutable std::vector<Component> m_components;
    mutable bool m_loaded = false;
    // Views of rows gone out of view, offered for the rows come into view during one update.
    std::vector<ns::Ref<View>> m_spareRowViews;
};

} // namespace ui
