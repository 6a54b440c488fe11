#pragma once
// The cell of a catalogue or episode row (TableRatedDetailItem): the rated parts of every row cell, plus
// the second line, the price, the third line and the corner badge (each made when first asked for and kept
// in the content view), and the row background that follows the item's usedarkbackground flag:
// "playerobject_tableviewcell" for true, "playerobject_tableviewdarkcell" for false, rebuilt only when the
// flag changes; "playerobject_tableviewlightcell" behind a selected row. The cell always has the value2
// style. Every row is 81 points high; the parts lie at the fixed frames of a 320-point row that the
// subclass gives (rowFrames).
//
// Binding the item the cell holds changes nothing. Reuse unbinds the item (background flag false), clears
// the texts and drops the loaded pictures; default images and frames stay until the next binding and
// layout. Main thread only.

#include "catalogue/TableRatedImageItemCell.h"

namespace ui {
class Label;
}

class TableRatedDetailItem;

class TableRatedDetailItemCell : public TableRatedImageItemCell {
public:
    static constexpr double kRowHeight = 81;

    ns::Ref<ui::TableViewCell> initWithStyle(ui::TableViewCellStyle style, const std::string& reuseIdentifier) override;

    ns::Ref<ui::Label> subdescriptionLabel();
    ns::Ref<ui::Label> subpriceLabel();
    ns::Ref<ui::Label> subcategoryLabel();
    ns::Ref<fw::ImageView> imagestatusView();

    bool usedarkbackground() const { return m_usedarkbackground; }
    void setUsedarkbackground(bool usedarkbackground);

    void setObject(const ns::Ref<ns::Object>& object) override;
    double rowHeightForObject(const ns::Ref<ui::TableView>& tableView, const ns::Ref<ns::Object>& object) override;
    void layoutSubviews() override;
    void prepareForReuse() override;

protected:
    struct DetailFrames {
        ui::Rect status;
        ui::Rect title;
        ui::Rect detail;
        ui::Rect subdescription;
        ui::Rect subprice;
        ui::Rect subcategory;
        RatedFrames rated;
    };
    // The frames of this kind of row.
    virtual const DetailFrames& rowFrames() const = 0;

private:
    enum class SubLabelAlignment { Left, Center };
    ns::Ref<ui::Label> makeSubLabel(SubLabelAlignment alignment);
    ns::Ref<TableRatedDetailItem> detailItem() const;

    ns::Ref<ui::Label> m_subdescriptionLabel;
    ns::Ref<ui::Label> m_subpriceLabel;
    ns::Ref<ui::Label> m_subcategoryLabel;
    ns::Ref<fw::ImageView> m_imagestatusView;
    bool m_usedarkbackground = false;
};
