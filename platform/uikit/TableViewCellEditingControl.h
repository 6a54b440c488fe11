#pragma once
// The round delete control at the left of a row while its table edits, on a row that can be deleted
// (TableView shows it, TableViewCell places it): a red disc with a white bar, the bar lying across while the
// row waits and standing upright while the row shows its delete button. The control takes the whole strip
// the row's content leaves free at its left, the disc in its middle; a tap (a touch that ends inside) sends
// touch-up-inside to its targets. Reads on the console as "⊖", one of its row's controls. Main thread only.

#include "uikit/Control.h"

namespace ui {

class TableViewCellEditingControl : public Control {
public:
    static constexpr double kDiscDiameter = 22;
    // The red of a row's delete control and of its delete button.
    static Color deleteColor();

    // Whether the row shows its delete button (the bar stands upright).
    bool isConfirming() const { return m_confirming; }
    void setConfirming(bool confirming) { m_confirming = confirming; }

    // Reads as "⊖", a finger tap sending its actions while enabled; paints the disc and its bar.
    ViewDescription describe() const override;

private:
    bool m_confirming = false;
};

} // namespace ui
