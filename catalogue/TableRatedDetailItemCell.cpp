/*
 * Binds a TableRatedDetailItem to a row cell 81 points high. setObject chooses the background from
 * the item's flag, puts each text that hasText accepts into its label and the badge picture into
 * its image view, then binds the rated parts. layoutSubviews passes each part's frame from
 * rowFrames through frameWhen, together with whether the item has that content. The extra labels
 * and the badge view are made on first request and added to the content view. prepareForReuse goes
 * through those same getters, so it creates any part not yet made before emptying it.
 */
#include "catalogue/TableRatedDetailItemCell.h"

#include "catalogue/TableRatedDetailItem.h"
#include "framework/ImageView.h"
#include "uikit/Font.h"
#include "uikit/Label.h"

// The requested style is ignored, and the base is always set up with Value2.
ns::Ref<ui::TableViewCell> TableRatedDetailItemCell::initWithStyle(ui::TableViewCellStyle, const std::string& reuseIdentifier)
{
    if (!TableRatedImageItemCell::initWithStyle(ui::TableViewCellStyle::Value2, reuseIdentifier))
        return nullptr;
    auto detail = detailTextLabel();
    detail->setFont(ui::Font::systemFontOfSize(15));
    detail->setTextColor(ui::Color(0.6, 0.6, 0.6));
    // Uses the cell's highlighted text colour, so that the label matches the other labels when the
    // row is selected.
    detail->setHighlightedTextColor(highlightedTextColor());
    detail->setBackgroundColor(ui::Color::clearColor());
    detail->setTextAlignment(ui::TextAlignment::Left);
    detail->contentMode = ui::ContentMode::Top;
    detail->setLineBreakMode(ui::LineBreakMode::TailTruncation);
    detail->setNumberOfLines(2);
    // The selected-row picture is set once here and never changes with the flag.
    setSelectedBackgroundView(rowBackgroundView("playerobject_tableviewlightcell"));
    return self<ui::TableViewCell>();
}

ns::Ref<ui::Label> TableRatedDetailItemCell::makeSubLabel(SubLabelAlignment alignment)
{
    auto label = ns::alloc<ui::Label>();
    label->init();
    label->setTextColor(ui::Color::fromRGB255(103, 95, 82));
    label->setHighlightedTextColor(highlightedTextColor());
    label->setBackgroundColor(ui::Color::clearColor());
    label->setFont(ui::Font::systemFontOfSize(15));
    label->contentMode = ui::ContentMode::Left;
    label->setLineBreakMode(ui::LineBreakMode::TailTruncation);
    label->adjustsFontSizeToFitWidth = false;
    label->minimumFontSize = 12;
    label->setTextAlignment(alignment == SubLabelAlignment::Left ? ui::TextAlignment::Left : ui::TextAlignment::Center);
    contentView()->addSubview(label);
    return label;
}

ns::Ref<ui::Label> TableRatedDetailItemCell::subdescriptionLabel()
{
    if (!m_subdescriptionLabel)
        m_subdescriptionLabel = makeSubLabel(SubLabelAlignment::Left);
    return m_subdescriptionLabel;
}

ns::Ref<ui::Label> TableRatedDetailItemCell::subpriceLabel()
{
    if (!m_subpriceLabel)
        m_subpriceLabel = makeSubLabel(SubLabelAlignment::Center);
    return m_subpriceLabel;
}

ns::Ref<ui::Label> TableRatedDetailItemCell::subcategoryLabel()
{
    if (!m_subcategoryLabel)
        m_subcategoryLabel = makeSubLabel(SubLabelAlignment::Center);
    return m_subcategoryLabel;
}

ns::Ref<fw::ImageView> TableRatedDetailItemCell::imagestatusView()
{
    if (!m_imagestatusView)
        m_imagestatusView = makeImageView();
    return m_imagestatusView;
}

void TableRatedDetailItemCell::setUsedarkbackground(bool usedarkbackground)
{
    // The check skips only when the flag is unchanged and a background already exists. The very
    // first call always builds one, even for false.
    if (usedarkbackground == m_usedarkbackground && backgroundView())
        return;
    m_usedarkbackground = usedarkbackground;
    // The lighter picture goes with the flag set, the darker one with it cleared.
    setBackgroundView(rowBackgroundView(usedarkbackground ? "playerobject_tableviewcell" : "playerobject_tableviewdarkcell"));
}

ns::Ref<TableRatedDetailItem> TableRatedDetailItemCell::detailItem() const
{
    return std::dynamic_pointer_cast<TableRatedDetailItem>(item());
}

void TableRatedDetailItemCell::setObject(const ns::Ref<ns::Object>& object)
{
    // Rebinding the same object does nothing. A null object is not skipped, so unbinding always
    // runs.
    if (object && object.get() == this->object().get())
        return;
    fw::TableLinkedItemCell::setObject(object);
    auto item = detailItem();
    // With no item, or an object of another type, the flag counts as false.
    setUsedarkbackground(item && item->usedarkbackground);
    // Without an item the extra labels keep whatever text they last had.
    if (!item)
        return;
    // A text that fails hasText leaves the label's previous text in place. layoutSubviews then
    // passes false to frameWhen for that label.
    if (hasText(item->subdescription))
        subdescriptionLabel()->setText(*item->subdescription);
    if (hasText(item->subprice))
        subpriceLabel()->setText(*item->subprice);
    if (hasText(item->subcategory))
        subcategoryLabel()->setText(*item->subcategory);
    if (item->substatusImage)
        imagestatusView()->setDefaultImage(item->substatusImage);
    bindRatedParts(*item);
}

// The height is the same 81 points for every object and does not depend on the table.
double TableRatedDetailItemCell::rowHeightForObject(const ns::Ref<ui::TableView>&, const ns::Ref<ns::Object>&)
{
    return kRowHeight;
}

void TableRatedDetailItemCell::layoutSubviews()
{
    // The base layout runs first, so the frames set below override any it gave.
    TableRatedImageItemCell::layoutSubviews();
    const DetailFrames& frames = rowFrames();
    auto item = detailItem();
    // Only parts that have already been made are laid out. Layout never creates them.
    if (m_imagestatusView)
        m_imagestatusView->setFrame(frameWhen(item && item->substatusImage, frames.status));
    layOutRatedParts(frames.title, frames.rated);
    auto detail = detailTextLabel();
    detail->setFrame(frameWhen(!detail->text().empty(), frames.detail));
    if (m_subdescriptionLabel)
        m_subdescriptionLabel->setFrame(frameWhen(item && hasText(item->subdescription), frames.subdescription));
    if (m_subpriceLabel)
        m_subpriceLabel->setFrame(frameWhen(item && hasText(item->subprice), frames.subprice));
    if (m_subcategoryLabel)
        m_subcategoryLabel->setFrame(frameWhen(item && hasText(item->subcategory), frames.subcategory));
}

void TableRatedDetailItemCell::prepareForReuse()
{
    TableRatedImageItemCell::prepareForReuse();
    // These getters create any part that is still missing, so after reuse every extra part exists.
    imagestatusView()->unsetImage();
    subdescriptionLabel()->setText("");
    subpriceLabel()->setText("");
    subcategoryLabel()->setText("");
}
