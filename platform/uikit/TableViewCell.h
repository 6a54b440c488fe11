#pragma once
// One row of a table: a content view that holds what the row shows, the title and detail labels and
// the image view the platform gives every row (made on first use, inside the content view), an
// accessory at the right edge, a background view and a selected background view, and the selected,
// highlighted and editing states. A cell made with a reuse identifier goes back to its table's reuse
// queue when it scrolls off; prepareForReuse is called when the table hands it out again.
//
// The labels by style: default (0) has a title label only (detailTextLabel answers null); value1 (1) a
// title on the left and a detail on the right; value2 (2) a narrow title on the left and the detail
// after it; subtitle (3) a title above a smaller detail.
//
// Main thread only.

#include "uikit/Action.h"
#include "uikit/View.h"

#include <cstdint>
#include <string>

namespace ui {

class Button;
class Label;
class ImageView;
class TableViewCellEditingControl;

enum class TableViewCellStyle : std::int64_t {
    Default = 0,
    Value1 = 1,
    Value2 = 2,
    Subtitle = 3,
};

enum class TableViewCellAccessoryType : std::int64_t {
    None = 0,
    DisclosureIndicator = 1,
    DetailDisclosureButton = 2,
    Checkmark = 3,
};

enum class TableViewCellSelectionStyle : std::int64_t {
    None = 0,
    Blue = 1,
    Gray = 2,
};

enum class TableViewCellEditingStyle : std::int64_t {
    None = 0,
    Delete = 1,
    Insert = 2,
};

class TableViewCell : public View {
public:
    // The default height of a row and the width an accessory takes at the right edge.
    static constexpr double kDefaultHeight = 44;
    static constexpr double kAccessoryWidth = 30;
    // How far the content moves right while the cell edits.
    static constexpr double kEditingIndent = 32;

    TableViewCell();
    ~TableViewCell() override;

    // The designated initialiser: a cell 320 by 44 points. Subclasses override it for their set-up and
    // call this first.
    virtual ns::Ref<TableViewCell> initWithStyle(TableViewCellStyle style, const std::string& reuseIdentifier);
    // A default-style cell with no reuse identifier and the frame.
    ns::Ref<View> initWithFrame(const Rect& frame) override;

    TableViewCellStyle style() const { return m_style; }
    const std::string& reuseIdentifier() const { return m_reuseIdentifier; }

    const ns::Ref<View>& contentView() const { return m_contentView; }
    // Made on first access and added to the content view.
    ns::Ref<Label> textLabel();
    // Null for the default style; otherwise made on first access.
    ns::Ref<Label> detailTextLabel();
    ns::Ref<ImageView> imageView();

    TableViewCellAccessoryType accessoryType = TableViewCellAccessoryType::None;
    // A view shown in place of the accessory type; a subview of the cell while set.
    const ns::Ref<View>& accessoryView() const { return m_accessoryView; }
    void setAccessoryView(const ns::Ref<View>& view);
    TableViewCellSelectionStyle selectionStyle = TableViewCellSelectionStyle::Blue;

    // Behind the content view, the size of the cell; the selected background shows only while the cell
    // is selected or highlighted and its selection style is not none.
    const ns::Ref<View>& backgroundView() const { return m_backgroundView; }
    void setBackgroundView(const ns::Ref<View>& view);
    const ns::Ref<View>& selectedBackgroundView() const { return m_selectedBackgroundView; }
    void setSelectedBackgroundView(const ns::Ref<View>& view);

    bool isSelected() const { return m_selected; }
    void setSelected(bool selected) { setSelected(selected, false); }
    virtual void setSelected(bool selected, bool animated);
    bool isHighlighted() const { return m_highlighted; }
    void setHighlighted(bool highlighted) { setHighlighted(highlighted, false); }
    virtual void setHighlighted(bool highlighted, bool animated);
    bool isEditing() const { return m_editing; }
    void setEditing(bool editing) { setEditing(editing, false); }
    virtual void setEditing(bool editing, bool animated);

    // Called by the table when it hands the cell out again: clears the selected, highlighted and
    // editing states and takes away a delete button and the editing control. Subclasses call this first.
    virtual void prepareForReuse();

    // The delete button of a row (TableView::swipeRowAtIndexPath, or the tap on its editing control): a red
    // button with the caption, the row's full height at its right edge, in front of everything in it, whose
    // tap sends the action. Shown by the table.
    void showDeleteConfirmation(const std::string& caption, const Action& action);
    void hideDeleteConfirmation();
    // The delete button while it shows; null otherwise.
    const ns::Ref<Button>& deleteConfirmationButton() const { return m_deleteButton; }

    // The round delete control of a row that can be deleted while its table edits (TableView shows it): in
    // the strip at the left that the indented content leaves free, the row's full height, in front of
    // everything in it, whose tap sends the action. Its bar stands upright while the delete button shows.
    // Ending the editing takes it away.
    void showEditingControl(const Action& action);
    void hideEditingControl();
    // The editing control while it shows; null otherwise.
    const ns::Ref<TableViewCellEditingControl>& editingControl() const { return m_editingControl; }

    // Places the background views, the content view (less the accessory, indented while editing), the
    // accessory view, the editing control and, inside the content view, the image view and labels by style.
    void layoutSubviews() override;
    // A row reads as one piece, the texts inside it together, its controls after it; a tap selects the row
    // through its table (tapRowAtIndexPath), a swipe asks it for the delete button (swipeRowAtIndexPath).
    // Paints its separator and accessory mark.
    ViewDescription describe() const override;

private:
    void showSelectionState();
    ns::Ref<Label> makeLabel();
    void placeDeleteButton();
    void placeEditingControl();

    TableViewCellStyle m_style = TableViewCellStyle::Default;
    std::string m_reuseIdentifier;
    ns::Ref<View> m_contentView;
    ns::Ref<Label> m_textLabel;
    ns::Ref<Label> m_detailTextLabel;
    ns::Ref<ImageView> m_imageView;
    ns::Ref<View> m_accessoryView;
    ns::Ref<View> m_backgroundView;
    ns::Ref<View> m_selectedBackgroundView;
    ns::Ref<Button> m_deleteButton;
    ns::Ref<TableViewCellEditingControl> m_editingControl;
    bool m_selected = false;
    bool m_highlighted = false;
    bool m_editing = false;
};

} // namespace ui
