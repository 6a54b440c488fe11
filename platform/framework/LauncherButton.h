#pragma once
// The button of one launcher item: the item's picture (its picture object, else the picture at its image
// address through a network image view), its title under it, its badge on the picture's top-right corner
// (kept a few points inside the button, whose edge may be the screen's), and a close button in the top-left
// corner shown while the grid is editing and the item can be deleted.
// A tap sends touch-up-inside, on which the grid selects the item; the close button's tap asks the grid
// to close the item. Main thread only.

#include "uikit/Button.h"

namespace ui {
class Label;
}

namespace fw {

class ImageView;
class LauncherItem;

class LauncherButton : public ui::Button {
public:
    static constexpr double kCloseButtonSize = 30;

    LauncherButton();
    ~LauncherButton() override;

    ns::Ref<LauncherButton> initWithItem(const ns::Ref<LauncherItem>& item);

    const ns::Ref<LauncherItem>& item() const { return m_item; }
    bool isEditing() const { return m_editing; }
    // Shows or hides the close button (only an item that can be deleted has one).
    void setEditing(bool editing);
    // Takes the item's title, picture and badge again.
    void updateFromItem();

    const ns::Ref<ImageView>& iconView() const { return m_iconView; }
    const ns::Ref<ui::Label>& captionLabel() const { return m_captionLabel; }
    // Null when no badge shows.
    const ns::Ref<ui::Label>& badgeLabel() const { return m_badgeLabel; }
    // Null for an item that cannot be deleted.
    const ns::Ref<ui::Button>& closeButton() const { return m_closeButton; }

    void layoutSubviews() override;

private:
    void closeTapped();

    ns::Ref<LauncherItem> m_item;
    bool m_editing = false;
    ns::Ref<ImageView> m_iconView;
    ns::Ref<ui::Label> m_captionLabel;
    ns::Ref<ui::Label> m_badgeLabel;
    ns::Ref<ui::Button> m_closeButton;
};

} // namespace fw
