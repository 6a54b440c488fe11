/*
 * Builds a section header as an image view of the strip picture with a white label on top. Both
 * have a fixed width of 320 whatever the table's width, and the label sits 2 lower within the
 * given height.
 */
#include "downloads/ui/DownloadTableHeader.h"

#include "uikit/Font.h"
#include "uikit/Image.h"
#include "uikit/ImageView.h"
#include "uikit/Label.h"

ns::Ref<ui::View> makeDownloadTableHeader(const std::string& text, double height)
{
    auto header = std::static_pointer_cast<ui::ImageView>(ns::alloc<ui::ImageView>()->initWithFrame(ui::Rect(0, 0, 320, height)));
    header->setImage(ui::Image::imageNamed(kDownloadTableHeaderImage));
    header->accessibilityLabel = std::string();
    auto label = std::static_pointer_cast<ui::Label>(ns::alloc<ui::Label>()->initWithFrame(ui::Rect(0, 2, 320, height)));
    label->setTextColor(ui::Color::whiteColor());
    label->setFont(ui::Font::fontWithName("Arial-BoldMT", 12));
    label->setBackgroundColor(ui::Color::clearColor());
    label->setText(text);
    header->addSubview(label);
    return header;
}
