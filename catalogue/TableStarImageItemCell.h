#pragma once
// The cell of a catalogue row (TableStarImageItem): thumbnail 61 by 63 at (10, 10), the texts from x 80,
// the stars at (80, 53). See TableRatedDetailItemCell for what it shows and how. Main thread only.

#include "catalogue/TableRatedDetailItemCell.h"

class TableStarImageItemCell : public TableRatedDetailItemCell {
protected:
    const DetailFrames& rowFrames() const override;
};
