/*
 * Builds a list section header: a 320-point-wide strip picture of the given height with a label of
 * the same frame laid on it, so the text covers the whole strip, which is returned as the view.
 */
#include "downloads/screens/DownloadTableHeader.h"

#include "downloads/screens/DownloadRowViews.h"
#include "uikit/Image.h"
#include "uikit/ImageView.h"
#include "uikit/Label.h"

ns::Ref<ui::View> makeDownloadTableHeader(const std::string& text, double height, const ui::Color& textColor)
{
    auto header = makeDownloadDecoration(ui::Rect(0, 0, 320, height), ui::Image::imageNamed(kDownloadTableHeaderImage));
    auto label = makeDownloadLabel(ui::Rect(0, 0, 320, height), "Arial-BoldMT", 12, textColor);
    label->setText(text);
    header->addSubview(label);
    return header;
}
