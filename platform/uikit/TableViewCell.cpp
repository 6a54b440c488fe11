/*
 * Builds one row of a table: a content view that fills the cell and holds a text label, a detail
 * label and an image view, each made on first ask with fonts that depend on the style, all laid
 * out by layoutSubviews between an editing indent at the left and the accessory at the right. The
 * selected and highlighted flags decide whether the labels show highlighted and whether the
 * selected background view sits just above the background view. The table drives editing through
 * showEditingControl and showDeleteConfirmation and their hide counterparts. Layout keeps both
 * controls in front of the content, with the delete button frontmost. prepareForReuse clears all
 * of this state, and describe sends console taps and swipes to the enclosing TableView by the
 * cell's index path.
 */
#include "uikit/TableViewCell.h"

#include "uikit/Button.h"
#include "uikit/Font.h"
#include "uikit/Image.h"
#include "uikit/ImageView.h"
#include "uikit/Label.h"
#include "uikit/TableView.h"
#include "uikit/TableViewCellEditingControl.h"
#include "uikit/TextMetrics.h"
#include "uikit/ViewDescription.h"

#include <algorithm>

namespace ui {

namespace {

// Used as the gap at the content view's left and right edges, between image and text, and to the
// left of an accessory view; kValue2TitleWidth is the fixed width of the Value2 title column.
constexpr double kCellMargin = 10;
constexpr double kValue2TitleWidth = 67;
// The delete button of a swiped row (as the phone's system 7 shows it: the row's full height at its right
// edge): its least width, the room beside its caption, its font.
constexpr double kDeleteButtonLeastWidth = 82;
// The button's width is max(82, caption width + 30): a caption 40 wide gives 82, one 60 wide gives
// 90.
constexpr double kDeleteButtonPadding = 30;
constexpr double kDeleteButtonFontSize = 16;

} // namespace

TableViewCell::TableViewCell() = default;

TableViewCell::~TableViewCell() = default;

ns::Ref<TableViewCell> TableViewCell::initWithStyle(TableViewCellStyle style, const std::string& reuseIdentifier)
{
    // The cell starts 320 wide and kDefaultHeight high, and the content view is made from these
    // bounds.
    View::initWithFrame(Rect(0, 0, 320, kDefaultHeight));
    m_style = style;
    m_reuseIdentifier = reuseIdentifier;
    m_contentView = ns::alloc<View>()->initWithFrame(bounds());
    m_contentView->setBackgroundColor(Color::clearColor());
    m_contentView->autoresizingMask = Autoresizing::FlexibleWidth | Autoresizing::FlexibleHeight;
    addSubview(m_contentView);
    return self<TableViewCell>();
}

ns::Ref<View> TableViewCell::initWithFrame(const Rect& frame)
{
    // A Default-style cell with an empty reuse identifier, then given the frame; null when
    // initWithStyle fails.
    if (!initWithStyle(TableViewCellStyle::Default, std::string()))
        return nullptr;
    setFrame(frame);
    return self<View>();
}

ns::Ref<Label> TableViewCell::makeLabel()
{
    // The new label starts highlighted when the cell is already selected or highlighted, and a
    // layout is requested so it gets a frame.
    auto label = std::dynamic_pointer_cast<Label>(ns::alloc<Label>()->initWithFrame(Rect()));
    label->setBackgroundColor(Color::clearColor());
    label->setHighlighted(m_selected || m_highlighted);
    m_contentView->addSubview(label);
    setNeedsLayout();
    return label;
}

ns::Ref<Label> TableViewCell::textLabel()
{
    // Made on the first call and kept; null while there is no content view. Value2 titles are bold
    // 12 and right-aligned; other styles are bold 20 for Default and bold 17 otherwise.
    if (!m_textLabel && m_contentView) {
        m_textLabel = makeLabel();
        if (m_style == TableViewCellStyle::Value2) {
            m_textLabel->setFont(Font::boldSystemFontOfSize(12));
            m_textLabel->setTextAlignment(TextAlignment::Right);
            m_textLabel->setTextColor(Color::fromRGB255(82, 102, 145));
        } else {
            m_textLabel->setFont(Font::boldSystemFontOfSize(m_style == TableViewCellStyle::Default ? 20 : 17));
        }
    }
    return m_textLabel;
}

ns::Ref<Label> TableViewCell::detailTextLabel()
{
    // A Default-style cell never has a detail label, so this always answers null for it.
    if (m_style == TableViewCellStyle::Default)
        return nullptr;
    if (!m_detailTextLabel && m_contentView) {
        m_detailTextLabel = makeLabel();
        switch (m_style) {
        case TableViewCellStyle::Value1:
            m_detailTextLabel->setFont(Font::systemFontOfSize(17));
            m_detailTextLabel->setTextAlignment(TextAlignment::Right);
            m_detailTextLabel->setTextColor(Color::fromRGB255(56, 84, 135));
            break;
        case TableViewCellStyle::Value2:
            m_detailTextLabel->setFont(Font::boldSystemFontOfSize(15));
            break;
        default:
            m_detailTextLabel->setFont(Font::systemFontOfSize(14));
            m_detailTextLabel->setTextColor(Color::grayColor());
            break;
        }
    }
    return m_detailTextLabel;
}

ns::Ref<ImageView> TableViewCell::imageView()
{
    // Made on the first call, like the labels; it gets a frame only once it holds an image.
    if (!m_imageView && m_contentView) {
        m_imageView = std::dynamic_pointer_cast<ImageView>(ns::alloc<ImageView>()->initWithFrame(Rect()));
        m_imageView->setHighlighted(m_selected || m_highlighted);
        m_contentView->addSubview(m_imageView);
        setNeedsLayout();
    }
    return m_imageView;
}

void TableViewCell::setAccessoryView(const ns::Ref<View>& view)
{
    // Setting the same view does nothing. The accessory view is a direct subview of the cell, not
    // of the content view, so it lies outside the content view's frame.
    if (m_accessoryView == view)
        return;
    if (m_accessoryView)
        m_accessoryView->removeFromSuperview();
    m_accessoryView = view;
    if (view)
        addSubview(view);
    setNeedsLayout();
}

void TableViewCell::setBackgroundView(const ns::Ref<View>& view)
{
    if (m_backgroundView == view)
        return;
    if (m_backgroundView)
        m_backgroundView->removeFromSuperview();
    m_backgroundView = view;
    // Inserted at index 0, behind the content view and everything else, and sized to the bounds.
    if (view) {
        view->setFrame(bounds());
        insertSubviewAtIndex(view, 0);
    }
}

void TableViewCell::setSelectedBackgroundView(const ns::Ref<View>& view)
{
    if (m_selectedBackgroundView == view)
        return;
    if (m_selectedBackgroundView)
        m_selectedBackgroundView->removeFromSuperview();
    m_selectedBackgroundView = view;
    // The old view is removed at once; the new one is inserted only if the cell currently shows as
    // selected.
    showSelectionState();
}

void TableViewCell::setSelected(bool selected, bool animated)
{
    (void)animated; // the end state applies at once
    m_selected = selected;
    showSelectionState();
}

void TableViewCell::setHighlighted(bool highlighted, bool animated)
{
    (void)animated;
    m_highlighted = highlighted;
    showSelectionState();
}

void TableViewCell::setEditing(bool editing, bool animated)
{
    (void)animated;
    // Nothing happens when the mode is unchanged. Leaving editing removes the editing control; the
    // relayout moves the content view by the editing indent.
    if (m_editing == editing)
        return;
    m_editing = editing;
    if (!editing)
        hideEditingControl();
    setNeedsLayout();
}

void TableViewCell::showSelectionState()
{
    // A selectionStyle of None hides the selected look, but m_selected keeps its value.
    bool shown = (m_selected || m_highlighted) && selectionStyle != TableViewCellSelectionStyle::None;
    if (m_textLabel)
        m_textLabel->setHighlighted(shown);
    if (m_detailTextLabel)
        m_detailTextLabel->setHighlighted(shown);
    if (m_imageView)
        m_imageView->setHighlighted(shown);
    if (!m_selectedBackgroundView)
        return;
    // Inserted only when not already a subview, so repeated calls do not insert it twice. It goes
    // at index 1, above the background view when there is one, otherwise at index 0.
    if (shown && !m_selectedBackgroundView->superview()) {
        m_selectedBackgroundView->setFrame(bounds());
        insertSubviewAtIndex(m_selectedBackgroundView, m_backgroundView ? 1 : 0);
    } else if (!shown) {
        m_selectedBackgroundView->removeFromSuperview();
    }
}

void TableViewCell::prepareForReuse()
{
    // The flags are cleared directly rather than through setEditing, which is why the editing
    // control is removed explicitly here.
    m_highlighted = false;
    m_selected = false;
    m_editing = false;
    hideDeleteConfirmation();
    hideEditingControl();
    showSelectionState();
    setNeedsLayout();
}

void TableViewCell::showDeleteConfirmation(const std::string& caption, const Action& action)
{
    // The button is made once and reused while it shows. Its old targets are removed so that only
    // the latest action fires on a tap.
    if (!m_deleteButton) {
        m_deleteButton = Button::buttonWithType(ButtonType::Custom);
        m_deleteButton->setBackgroundColor(TableViewCellEditingControl::deleteColor());
        m_deleteButton->setTitleColor(Color::whiteColor(), ControlStates::Normal);
        m_deleteButton->titleLabel()->setFont(Font::systemFontOfSize(kDeleteButtonFontSize));
        m_deleteButton->autoresizingMask = Autoresizing::FlexibleLeftMargin | Autoresizing::FlexibleHeight;
    }
    m_deleteButton->removeTarget(nullptr, ControlEvent::AllEvents);
    m_deleteButton->setTitle(caption, ControlStates::Normal);
    m_deleteButton->addTarget(action, ControlEvent::TouchUpInside);
    const double width = std::max(kDeleteButtonLeastWidth, TextMetrics::widthOfLine(caption, kDeleteButtonFontSize) + kDeleteButtonPadding);
    // This frame only records the width; placeDeleteButton then moves the button to the right edge
    // at the full row height.
    m_deleteButton->setFrame(Rect(0, 0, width, bounds().height()));
    placeDeleteButton();
    // The editing control, when present, switches to its confirming look while the button shows.
    if (m_editingControl)
        m_editingControl->setConfirming(true);
}

void TableViewCell::hideDeleteConfirmation()
{
    if (m_editingControl)
        m_editingControl->setConfirming(false);
    if (!m_deleteButton)
        return;
    // The button is dropped, so the next showDeleteConfirmation builds a new one.
    m_deleteButton->removeFromSuperview();
    m_deleteButton = nullptr;
}

void TableViewCell::showEditingControl(const Action& action)
{
    if (!m_editingControl)
        m_editingControl = std::static_pointer_cast<TableViewCellEditingControl>(ns::alloc<TableViewCellEditingControl>()->initWithFrame(Rect()));
    m_editingControl->removeTarget(nullptr, ControlEvent::AllEvents);
    m_editingControl->addTarget(action, ControlEvent::TouchUpInside);
    // The confirming look follows whether a delete button already exists, for example after a
    // swipe.
    m_editingControl->setConfirming(m_deleteButton != nullptr);
    placeEditingControl();
}

void TableViewCell::hideEditingControl()
{
    if (!m_editingControl)
        return;
    m_editingControl->removeFromSuperview();
    m_editingControl = nullptr;
}

void TableViewCell::placeEditingControl()
{
    if (!m_editingControl)
        return;
    // The control is kEditingIndent wide and as high as the row, at the left edge, so it covers
    // the indent by which layoutSubviews moves the content view while editing.
    m_editingControl->setFrame(Rect(0, 0, kEditingIndent, bounds().height()));
    // In front of what the row shows, whatever its own layout added since; the delete button stays in front.
    if (m_editingControl->superview().get() == this)
        bringSubviewToFront(m_editingControl);
    else
        addSubview(m_editingControl);
    // Brought forward after the editing control so that the delete button stays frontmost.
    if (m_deleteButton && m_deleteButton->superview().get() == this)
        bringSubviewToFront(m_deleteButton);
}

void TableViewCell::placeDeleteButton()
{
    if (!m_deleteButton)
        return;
    const Rect area = bounds();
    const double width = m_deleteButton->frame().width();
    // Right-aligned: x = maxX − width, at the row's full height.
    m_deleteButton->setFrame(Rect(area.maxX() - width, area.minY(), width, area.height()));
    // In front of what the row shows, whatever its own layout added since.
    if (m_deleteButton->superview().get() == this)
        bringSubviewToFront(m_deleteButton);
    else
        addSubview(m_deleteButton);
}

void TableViewCell::layoutSubviews()
{
    Rect area = bounds();
    double accessoryWidth = 0;
    // An accessory view keeps its size and is centred vertically; its width plus the margin is
    // reserved. A view 30 wide in a cell 320 wide reserves 40 and sits at x = 280. Without a view,
    // an accessory type reserves kAccessoryWidth for the mark drawn in describe.
    if (m_accessoryView) {
        Size size = m_accessoryView->frame().size;
        accessoryWidth = size.width + kCellMargin;
        m_accessoryView->setFrame(Rect(area.width() - accessoryWidth, (area.height() - size.height) * 0.5, size.width, size.height));
    } else if (accessoryType != TableViewCellAccessoryType::None) {
        accessoryWidth = kAccessoryWidth;
    }
    double indent = m_editing ? kEditingIndent : 0;
    if (m_backgroundView)
        m_backgroundView->setFrame(area);
    if (m_selectedBackgroundView)
        m_selectedBackgroundView->setFrame(area);
    // The controls belong to the cell, not the content view, so they are placed even when no
    // content view exists.
    placeEditingControl();
    placeDeleteButton();
    if (!m_contentView)
        return;
    // The width is clamped at 0. For an editing cell 320 wide with 40 reserved, the content view
    // spans from kEditingIndent to 280.
    m_contentView->setFrame(Rect(indent, 0, std::max(0.0, area.width() - indent - accessoryWidth), area.height()));

    double width = m_contentView->bounds().width();
    double height = m_contentView->bounds().height();
    double x = kCellMargin;
    // An image is shown at its natural size, at the content view's left edge and centred
    // vertically; the text then starts one margin after it. An image view with no image collapses
    // to the zero rectangle.
    if (m_imageView && m_imageView->image()) {
        Size image = m_imageView->image()->size();
        m_imageView->setFrame(Rect(0, (height - image.height) * 0.5, image.width, image.height));
        x = image.width + kCellMargin;
    } else if (m_imageView) {
        m_imageView->setFrame(Rect());
    }
    // Leaves a right margin. In content 300 wide with no image, x = 10 and the text is 280 wide.
    double textWidth = std::max(0.0, width - x - kCellMargin);
    switch (m_style) {
    case TableViewCellStyle::Default:
        if (m_textLabel)
            m_textLabel->setFrame(Rect(x, 0, textWidth, height));
        break;
    // Splits the height between the two labels. At height 44 the title sits at y = 2 and is 22.2
    // high; the detail sits at y = 24.2 and is 17.8 high.
    case TableViewCellStyle::Subtitle:
        if (m_textLabel)
            m_textLabel->setFrame(Rect(x, 2, textWidth, height * 0.55 - 2));
        if (m_detailTextLabel)
            m_detailTextLabel->setFrame(Rect(x, height * 0.55, textWidth, height * 0.45 - 2));
        break;
    // The title and the detail each take half the text width, side by side.
    case TableViewCellStyle::Value1:
        if (m_textLabel)
            m_textLabel->setFrame(Rect(x, 0, textWidth * 0.5, height));
        if (m_detailTextLabel)
            m_detailTextLabel->setFrame(Rect(x + textWidth * 0.5, 0, textWidth * 0.5, height));
        break;
    // The detail starts 6 after the fixed title column and takes the rest of the text width,
    // clamped at 0.
    case TableViewCellStyle::Value2:
        if (m_textLabel)
            m_textLabel->setFrame(Rect(x, 0, kValue2TitleWidth, height));
        if (m_detailTextLabel)
            m_detailTextLabel->setFrame(Rect(x + kValue2TitleWidth + 6, 0, std::max(0.0, textWidth - kValue2TitleWidth - 6), height));
        break;
    }
}

ViewDescription TableViewCell::describe() const
{
    ViewDescription description = View::describe();
    description.role = ViewRole::TableRow;
    description.children = ChildrenReading::Group;
    description.groupPlaceholder = "(row)";
    // The row's table and where the row is in it.
    auto inTable = [weak = weakView(*this)](const std::function<void(TableView&, const IndexPath&)>& act) {
        auto cell = weak.lock();
        if (!cell)
            return;
        for (auto view = cell->superview(); view; view = view->superview()) {
            if (auto table = std::dynamic_pointer_cast<TableView>(view)) {
                if (auto indexPath = table->indexPathForCell(cell))
                    act(*table, *indexPath);
                return;
            }
        }
    };
    description.tap = [inTable] { inTable([](TableView& table, const IndexPath& indexPath) { table.tapRowAtIndexPath(indexPath); }); };
    description.swipe = [inTable] { inTable([](TableView& table, const IndexPath& indexPath) { table.swipeRowAtIndexPath(indexPath); }); };
    const Rect area = bounds();
    // The line under the row, unless its table shows none.
    const auto table = std::dynamic_pointer_cast<const TableView>(superview());
    // Only the direct superview is checked, so a cell outside a TableView always draws its line.
    // The line is 0.5 high at the bottom and starts one margin in from the left.
    if (!table || table->separatorStyle != TableViewCellSeparatorStyle::None)
        description.drawings.push_back(ShapeDrawing { Rect(area.minX() + kCellMargin, area.maxY() - 0.5, area.width() - kCellMargin, 0.5), Color::lightGrayColor() });
    // The mark is drawn only when there is no accessory view. It fills the reserved
    // kAccessoryWidth minus 6, right-aligned. A checkmark and a detail disclosure button share one
    // colour; other accessory types are gray.
    if (!m_accessoryView && accessoryType != TableViewCellAccessoryType::None) {
        const Rect mark(area.maxX() - kAccessoryWidth, area.minY(), kAccessoryWidth - 6, area.height());
        const bool check = accessoryType == TableViewCellAccessoryType::Checkmark;
        description.drawings.push_back(TextDrawing { .frame = mark,
            .text = check ? "✓" : "›",
            .fontSize = 20,
            .color = check || accessoryType == TableViewCellAccessoryType::DetailDisclosureButton ? Color(0, 0.48, 1) : Color::grayColor(),
            .alignment = TextAlignment::Right });
    }
    return description;
}

} // namespace ui
