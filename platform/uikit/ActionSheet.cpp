/*
 * Builds an action sheet's buttons in the platform order, shows it by telling the delegate and
 * entering the shared list of shown sheets, forwards ChoiceView's tap and dismissal hooks to the
 * weakly held delegate, and paints the sheet at the bottom of the screen. initWithTitle has to run
 * before showing, since it calls init and fixes the destructive and cancel indexes. Showing
 * records the source view, tells willPresentActionSheet, and only then enters the list. The list
 * is a SharedInstance record kept under its own type, apart from the alerts' list.
 */
#include "uikit/ActionSheet.h"

#include "foundation/SharedInstance.h"
#include "uikit/Screen.h"
#include "uikit/TabBar.h"
#include "uikit/Toolbar.h"
#include "uikit/ViewDescription.h"

namespace ui {

namespace {

// The sheets shown now, front last: a shared record. Main thread only.
struct ShownSheetList : ChoiceView::ShownList {};

// The views of the shared record: shownSheets reads them, and shownList hands the same record to
// ChoiceView for entering and leaving.
std::vector<ns::Ref<ChoiceView>>& sheetList()
{
    return ns::SharedInstance<ShownSheetList>::get().views;
}

} // namespace

// The order of the adds fixes the indexes, as addButtonWithTitle's answer is kept: destructive
// "Delete", others "A" and "B", cancel "Cancel" give destructive 0, A 1, B 2 and cancel 3.
ns::Ref<ActionSheet> ActionSheet::initWithTitle(const std::string& sheetTitle, const ns::Ref<ActionSheetDelegate>& sheetDelegate,
    const std::optional<std::string>& cancelButtonTitle, const std::optional<std::string>& destructiveButtonTitle,
    const std::vector<std::string>& otherButtonTitles)
{
    init();
    title = sheetTitle;
    m_delegate = sheetDelegate;
    if (destructiveButtonTitle)
        destructiveButtonIndex = addButtonWithTitle(*destructiveButtonTitle);
    for (const auto& other : otherButtonTitles)
        addButtonWithTitle(other);
    if (cancelButtonTitle)
        cancelButtonIndex = addButtonWithTitle(*cancelButtonTitle);
    return self<ActionSheet>();
}

// The static cast holds because this record is reached only through this file, so only an
// ActionSheet enters it.
std::vector<ns::Ref<ActionSheet>> ActionSheet::shownSheets()
{
    std::vector<ns::Ref<ActionSheet>> sheets;
    for (const auto& sheet : sheetList())
        sheets.push_back(std::static_pointer_cast<ActionSheet>(sheet));
    return sheets;
}

ChoiceView::ShownList& ActionSheet::shownList() const
{
    return ns::SharedInstance<ShownSheetList>::get();
}

// The first index that is neither cancel nor destructive: Delete (0), A (1), Cancel (2) gives 1; a
// sheet with only Delete and Cancel gives -1.
std::int64_t ActionSheet::firstOtherButtonIndex() const
{
    for (std::int64_t i = 0; i < numberOfButtons(); ++i)
        if (i != cancelButtonIndex && i != destructiveButtonIndex)
            return i;
    return -1;
}

void ActionSheet::showInView(const ns::Ref<View>& view)
{
    showFrom(view);
}

void ActionSheet::showFrom(const ns::Ref<View>& view)
{
    // A second show of a visible sheet does nothing, so the delegate is not told twice and the
    // sheet does not enter the list twice.
    if (isVisible())
        return;
    // Recorded before the delegate is told, so willPresentActionSheet can already read
    // shownFromView.
    m_shownFrom = view;
    if (auto observer = delegate())
        observer->willPresentActionSheet(self<ActionSheet>());
    enterShownList();
}

// This and the next two hooks tell nothing once the delegate has ended.
void ActionSheet::tellClickedButton(std::int64_t index)
{
    if (auto observer = delegate())
        observer->clickedButtonAtIndex(self<ActionSheet>(), index);
}

void ActionSheet::tellWillDismiss(std::int64_t index)
{
    if (auto observer = delegate())
        observer->willDismissWithButtonIndex(self<ActionSheet>(), index);
}

void ActionSheet::tellDidDismiss(std::int64_t index)
{
    if (auto observer = delegate())
        observer->didDismissWithButtonIndex(self<ActionSheet>(), index);
}

// Height is the title band (40 when there is a title), 50 per button and an 8-point margin,
// measured up from the screen's bottom edge. With a title, three buttons and maxY 480: height 198,
// title 282 to 322, buttons at 322, 372 and 422, the last ending at 471.
ViewDescription ActionSheet::describe() const
{
    constexpr double kSheetMargin = 8;
    constexpr double kSheetTitleHeight = 40;
    constexpr double kSheetButtonHeight = 50;
    ViewDescription description = ChoiceView::describe();
    description.role = ViewRole::ActionSheet;
    description.heading = "sheet: " + oneLineText(title);

    const Rect screen = Screen::mainScreen().bounds();
    const double width = screen.width() - 2 * kSheetMargin;
    const double titleHeight = title.empty() ? 0 : kSheetTitleHeight;
    const double height = titleHeight + kSheetButtonHeight * static_cast<double>(numberOfButtons()) + kSheetMargin;
    double y = screen.maxY() - height;
    if (!title.empty()) {
        description.drawings.push_back(ShapeDrawing { Rect(kSheetMargin, y, width, titleHeight), Color(0.97, 0.97, 0.97), 10 });
        description.drawings.push_back(TextDrawing { .frame = Rect(kSheetMargin, y, width, titleHeight).insetBy(10, 0), .text = title, .fontSize = 13,
            .color = Color::grayColor(), .alignment = TextAlignment::Center });
        y += titleHeight;
    }
    for (std::int64_t index = 0; index < numberOfButtons(); ++index) {
        // One point shorter than the step, which leaves a gap between buttons; the destructive
        // title is red, the cancel title bold.
        const Rect button(kSheetMargin, y, width, kSheetButtonHeight - 1);
        description.drawings.push_back(ShapeDrawing { button, Color(0.97, 0.97, 0.97), 10 });
        description.drawings.push_back(TextDrawing { .frame = button.insetBy(10, 0), .text = buttonTitleAtIndex(index), .fontSize = 19,
            .color = index == destructiveButtonIndex ? Color::redColor() : Color(0, 0.48, 1), .alignment = TextAlignment::Center,
            .bold = index == cancelButtonIndex });
        y += kSheetButtonHeight;
    }
    return description;
}

} // namespace ui
