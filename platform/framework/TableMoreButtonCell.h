#pragma once
// The cell of the "load more" row: its text and subtitle in the middle, and a spinner that turns while
// the item is loading. Main thread only.

#include "framework/TableSubtitleItemCell.h"

namespace ui {
class ActivityIndicatorView;
}

namespace fw {

class TableMoreButtonCell : public TableSubtitleItemCell {
public:
    ns::Ref<ui::TableViewCell> initWithStyle(ui::TableViewCellStyle style, const std::string& reuseIdentifier) override;
    void setObject(const ns::Ref<ns::Object>& object) override;
    void layoutSubviews() override;

    // Whether the spinner turns (follows the item's isLoading when bound).
    bool isAnimating() const { return m_animating; }
    void setAnimating(bool animating);
    const ns::Ref<ui::ActivityIndicatorView>& activityIndicatorView() const { return m_activityIndicatorView; }

private:
    ns::Ref<ui::ActivityIndicatorView> m_activityIndicatorView;
    bool m_animating = false;
};

} // namespace fw
