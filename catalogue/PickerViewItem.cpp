/*
 * Builds a category row from a hidden check image on the left and a clear, left-aligned label
 * beside it. setSelected keeps the flag and shows the image exactly while the row is selected.
 * describe reads the row as a single element spanning its bounds: the label's one-line text, with
 * a check mark added while selected.
 */
#include "catalogue/PickerViewItem.h"

#include "uikit/Image.h"
#include "uikit/ImageView.h"
#include "uikit/Label.h"
#include "uikit/ViewDescription.h"

namespace {
constexpr const char* kPickerItemCheckImage = "category_selected.png";
}

ns::Ref<PickerViewItem> PickerViewItem::initWithFrame(const ui::Rect& frame, const std::string& text)
{
    if (!ui::View::initWithFrame(frame))
        return nullptr;
    m_imageRight = ns::alloc<ui::ImageView>();
    // The check is 14 points square at x 10 and ends at x 24, leaving a 10-point gap before the
    // label at x 34.
    m_imageRight->initWithFrame(ui::Rect(10, 8, 14, 14));
    m_imageRight->setImage(ui::Image::imageNamed(kPickerItemCheckImage));
    m_imageRight->setHidden(true);
    addSubview(m_imageRight);

    m_label = ns::alloc<ui::Label>();
    m_label->initWithFrame(ui::Rect(34, 0, 240, 30));
    m_label->setBackgroundColor(ui::Color::clearColor());
    m_label->setTextAlignment(ui::TextAlignment::Left);
    m_label->setText(text);
    addSubview(m_label);
    return self<PickerViewItem>();
}

void PickerViewItem::setSelected(bool selected)
{
    m_selected = selected;
    // A row made with the plain frame initializer has no image, so only the flag changes.
    if (m_imageRight)
        m_imageRight->setHidden(!selected);
}

ui::ViewDescription PickerViewItem::describe() const
{
    ui::ViewDescription description = ui::View::describe();
    description.readOwnElementsOnly();
    // A row without a label reads as empty text, yet it still carries the mark.
    const std::string text = m_label ? ui::oneLineText(m_label->text()) : std::string();
    description.elements.push_back(ui::ViewElement { .frame = bounds(), .text = text, .mark = m_selected ? " ✓" : "" });
    return description;
}
