#pragma once
// A bar of items at the bottom of a navigation controller or anywhere in a view: the items left to right
// (flexible spaces share the room left over; fixed spaces take their width; custom views are laid out as
// subviews so that taps reach them), with the look of a bar (BarView). Main thread only.

#include "uikit/BarView.h"

#include <vector>

namespace ui {

class BarButtonItem;

class Toolbar : public BarView {
public:
    const std::vector<ns::Ref<BarButtonItem>>& items() const { return m_items; }
    void setItems(std::vector<ns::Ref<BarButtonItem>> items, bool animated = false);

    // The frame each item takes in the bar, in item order (what taps and the console use).
    std::vector<Rect> itemFrames() const;

    void layoutSubviews() override;
    // Reads as its items where they stand (spaces left out), each tap sending the item's action; paints
    // the plain items over the bar.
    ViewDescription describe() const override;

protected:
    std::type_index barClass() const override { return typeid(Toolbar); }

private:
    std::vector<ns::Ref<BarButtonItem>> m_items;
};

} // namespace ui
