/*
 * Gives the episode row's fixed frames. They match the catalogue row's, with the texts, stars,
 * price and indicator 10 points further right and a larger thumbnail.
 */
#include "catalogue/TableSubImageItemCell.h"

const TableRatedDetailItemCell::DetailFrames& TableSubImageItemCell::rowFrames() const
{
    static const DetailFrames frames {
        .status = ui::Rect(0, 0, 40, 45),
        .title = ui::Rect(90, 10, 200, 20),
        .detail = ui::Rect(90, 34, 200, 15),
        .subdescription = ui::Rect(90, 34, 200, 15),
        .subprice = ui::Rect(290, 34, 5, 15),
        .subcategory = ui::Rect(190, 56, 105, 15),
        .rated = { .thumbnail = ui::Rect(4, 6, 79, 69), .indicator = ui::Rect(300, 37, 10, 11), .strips = ui::Rect(90, 53, 84, 25) },
    };
    return frames;
}
