/*
 * Gives the catalogue row's fixed frames. The detail and subdescription share a rectangle, and the
 * stars lie under the texts.
 */
#include "catalogue/TableStarImageItemCell.h"

const TableRatedDetailItemCell::DetailFrames& TableStarImageItemCell::rowFrames() const
{
    // Built once on first call. Every catalogue cell gets a reference to this same table.
    static const DetailFrames frames {
        .status = ui::Rect(0, 0, 40, 45),
        .title = ui::Rect(80, 10, 200, 20),
        .detail = ui::Rect(80, 34, 200, 15),
        .subdescription = ui::Rect(80, 34, 200, 15),
        .subprice = ui::Rect(280, 34, 5, 15),
        .subcategory = ui::Rect(180, 56, 105, 15),
        .rated = { .thumbnail = ui::Rect(10, 10, 61, 63), .indicator = ui::Rect(290, 37, 10, 11), .strips = ui::Rect(80, 53, 84, 25) },
    };
    return frames;
}
