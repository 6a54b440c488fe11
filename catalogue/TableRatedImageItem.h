#pragma once
// What every list row of the catalogue shows beside its title: a thumbnail loaded from imageURL (the
// default image until it arrives, drawn through imageStyle when one is set; without a default image the
// row lays out no thumbnail at all), a star rating (the filled strip over the empty one, the filled part
// being the rating read as a decimal number, 1 or more for all of it), and an indicator at the right edge
// that replaces the row's accessory. Unset and empty texts both mean "nothing to show".
//
// The search rows are exactly this; the catalogue and episode rows add their description lines
// (TableRatedDetailItem). Items are plain data; registerCatalogueRowCodingClasses() (CatalogueRowCoding)
// registers the rows for archiving. Main thread only.

#include "framework/TableTextItem.h"

#include <optional>
#include <string>

namespace ui {
class Image;
}
namespace fw {
class Style;
}

class TableRatedImageItem : public fw::TableTextItem {
public:
    ns::Ref<ui::Image> subindicatorImage;
    std::optional<std::string> subrating;
    ns::Ref<ui::Image> substarforeImage;
    ns::Ref<ui::Image> substarbackImage;
    std::optional<std::string> imageURL;
    ns::Ref<ui::Image> defaultImage;
    ns::Ref<fw::Style> imageStyle;

    // The filled fraction of the star strip the rating asks for: its decimal value (a text that is no
    // number gives 0), none when the item has no rating text.
    std::optional<double> starFraction() const;

    // Keys "subrating" and "imageURL", each written only when set; images and the style are not archived.
    void encodeWithCoder(ns::Coder& coder) override;
    ns::Ref<ns::Object> initWithCoder(ns::Coder& coder) override;

protected:
    // The base's archiving without this class's keys, for subclasses that write their keys in an order
    // of their own.
    void encodeTextItem(ns::Coder& coder) { fw::TableTextItem::encodeWithCoder(coder); }
    bool decodeTextItem(ns::Coder& coder) { return fw::TableTextItem::initWithCoder(coder) != nullptr; }
};
