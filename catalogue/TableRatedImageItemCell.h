#pragma once
// The part every catalogue row cell shares: the thumbnail (imageView2, made with the cell), the indicator
// and the two star strips (made when first asked for and kept in the content view for the life of the
// cell), the title label's look, and how those show a TableRatedImageItem.
//
// Binding an item: an indicator image becomes the indicator's default image and removes the accessory; the
// empty and filled strip images become the strips' default images, the filled strip always lying above the
// empty one; the filled strip (drawn through the style sheet's "rectangle" style) shows the rating's
// fraction of its width, and none of it for an item without a rating, so a reused cell never shows the
// stars of the row it showed before. The thumbnail takes the default image, loads the image address and
// takes the style. Other absent fields leave their views as they were.
//
// Reuse drops the pictures loaded into the four image views. Main thread only.

#include "framework/TableLinkedItemCell.h"
#include "uikit/Color.h"
#include "uikit/Geometry.h"

#include <optional>
#include <string>

namespace fw {
class ImageView;
}

class TableRatedImageItem;

class TableRatedImageItemCell : public fw::TableLinkedItemCell {
public:
    ns::Ref<ui::TableViewCell> initWithStyle(ui::TableViewCellStyle style, const std::string& reuseIdentifier) override;

    const ns::Ref<fw::ImageView>& imageView2() const { return m_imageView2; }
    ns::Ref<fw::ImageView> imageindicatorView();
    ns::Ref<fw::ImageView> imagestarforeView();
    ns::Ref<fw::ImageView> imagestarbackView();

    void prepareForReuse() override;

protected:
    // Where the parts lie in the content view when they have something to show.
    struct RatedFrames {
        ui::Rect thumbnail;
        ui::Rect indicator;
        ui::Rect strips;
    };

    // The bound item as a rated image item (null when none or another kind).
    ns::Ref<TableRatedImageItem> ratedItem() const;
    // Gives the title label the rows' look.
    void styleTitleLabel();
    // Shows the item's title, indicator, stars and thumbnail.
    void bindRatedParts(const TableRatedImageItem& item);
    // Places the title label and the rated parts: each at its frame when it has something to show, at
    // the zero rectangle otherwise; views not made yet are skipped.
    void layOutRatedParts(const ui::Rect& titleFrame, const RatedFrames& frames);
    // The frame when shown, else the zero rectangle.
    static ui::Rect frameWhen(bool shown, const ui::Rect& frame) { return shown ? frame : ui::Rect(); }
    // A stretchable row picture of the bundle in an image view that fills the cell.
    ns::Ref<ui::View> rowBackgroundView(const std::string& imageName) const;
    // A new clear network image view in the content view.
    ns::Ref<fw::ImageView> makeImageView();
    // The global style sheet's highlighted text colour (none without a style sheet).
    static std::optional<ui::Color> highlightedTextColor();
    // How a filled fraction of the strip reads: five stars, the filled ones "★", the rest "☆".
    static std::string starsText(double fraction);
    // Whether the text is set and has characters.
    static bool hasText(const std::optional<std::string>& text) { return text && !text->empty(); }

private:

    ns::Ref<fw::ImageView> m_imageView2;
    ns::Ref<fw::ImageView> m_imageindicatorView;
    ns::Ref<fw::ImageView> m_imagestarforeView;
    ns::Ref<fw::ImageView> m_imagestarbackView;
};
