#pragma once
// One row of the category wheel: the entry's name on the left and, in front of it, a check mark that shows
// exactly while the row is marked selected. A new row starts unmarked. Main thread only.

#include "uikit/View.h"

#include <string>

namespace ui {
class ImageView;
class Label;
}

class PickerViewItem : public ui::View {
public:
    using ui::View::initWithFrame;
    ns::Ref<PickerViewItem> initWithFrame(const ui::Rect& frame, const std::string& text);

    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);

    const ns::Ref<ui::ImageView>& imageRight() const { return m_imageRight; }
    const ns::Ref<ui::Label>& label() const { return m_label; }

    // Reads as the name, marked " ✓" while selected.
    ui::ViewDescription describe() const override;

private:
    ns::Ref<ui::ImageView> m_imageRight;
    ns::Ref<ui::Label> m_label;
    bool m_selected = false;
};
