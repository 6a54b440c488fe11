/*
 * Gives a tablet table its frame look and builds its header line: a strip picture of the given
 * width that takes no touches, with a bold label laid on top of it.
 */
#include "installer/tablet/TabletTableLook.h"

#include "downloads/screens/DownloadRowViews.h"
#include "uikit/Image.h"
#include "uikit/ImageView.h"
#include "uikit/Label.h"
#include "uikit/Layer.h"
#include "uikit/TableView.h"

namespace tablet_table {

void applyLook(ui::TableView& table)
{
    table.separatorColor = ui::Color::fromRGB255(187, 187, 187);
    table.clipsToBounds = true;
    table.layer()->cornerRadius = 6;
    table.layer()->borderWidth = 1;
    table.layer()->borderColor = ui::Color::fromRGB255(110, 149, 109);
}

ns::Ref<ui::View> makeHeader(const std::string& text, const ui::Color& textColor, double width)
{
    auto header = makeDownloadDecoration(ui::Rect(0, 0, width, kHeaderHeight), ui::Image::imageNamed(kHeaderImage));
    header->userInteractionEnabled = false;
    // The label spans the strip's full width and 27-point height but is moved 2 points down, so
    // its text sits slightly lower than the strip's centre.
    auto label = makeDownloadLabel(ui::Rect(0, 2, width, kHeaderHeight), "Arial-BoldMT", 15, textColor);
    label->userInteractionEnabled = false;
    label->setText(text);
    header->addSubview(label);
    return header;
}

} // namespace tablet_table
