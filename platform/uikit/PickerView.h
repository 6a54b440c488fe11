#pragma once
// A picker of one or more wheels (components), each with rows whose titles the delegate gives. The counts
// come from the data source and are read again by reloadAllComponents / reloadComponent (a selection past
// the new end moves to the last row). Each component keeps a selected row (-1 when it has no rows);
// selectRow in code tells nothing; pickRow, the user's pick (the console uses it), also tells the
// delegate didSelectRow. The height is always the platform's 216 points. Data source and delegate are not
// retained. Main thread only.

#include "uikit/View.h"

#include <optional>
#include <string>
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

    void setFrame(const Rect& frame) override;
    Size sizeThatFits(Size size) const override;
    void didMoveToWindow() override;
    std::string description() const override;

private:
    struct Component {
        std::int64_t rows = 0;
        std::int64_t selected = -1;
    };
    // Reads the counts (of one component, or of all) from the data source.
    void readCounts(std::optional<std::int64_t> only) const;
    void loadIfNeeded() const;

    ns::Weak<PickerViewDataSource> m_dataSource;
    ns::Weak<PickerViewDelegate> m_delegate;
    // The counts are read on first need, so they are cached by the const readers too.
    mutable std::vector<Component> m_components;
    mutable bool m_loaded = false;
};

} // namespace ui
