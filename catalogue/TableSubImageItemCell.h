#pragma once
// The cell of an episode row (TableSubImageItem): a larger thumbnail, 79 by 69 at (4, 6), and the texts
// and stars 10 points further right than a catalogue row's. See TableRatedDetailItemCell for what it shows
// and how. Main thread only.

#include "catalogue/TableRatedDetailItemCell.h"

class TableSubImageItemCell : public TableRatedDetailItemCell {
protected:
    const DetailFrames& rowFrames() const override;
};
