/*
 * Builds and runs the category sheet: a dimming mask, a bar with cancel and confirm buttons and
 * the kind switch, and a one-column picker below it. The picker reads m_datasource, which
 * onChangeType replaces with the chosen kind's list and then restores that kind's remembered row.
 * didSelectRow records the entry under the wheel, and onOKClick turns it into the choice text,
 * posts it, closes the sheet and tells the delegate.
 */
#include "catalogue/CategoryView_iphone.h"

#include "catalogue/CategoryBarView_iphone.h"
#include "catalogue/CategoryViewDelegate_iphone.h"
#include "catalogue/PickerViewItem.h"
#include "catalogue/SegmentView_iphone.h"
#include "core/ConfigCfgManager.h"
#include "core/ThemeInfo.h"
#include "core/UIButtonTheme.h"
#include "foundation/Format.h"
#include "foundation/NotificationCenter.h"
#include "models/CategoryObject.h"
#include "uikit/Font.h"
#include "uikit/Label.h"
#include "uikit/PickerView.h"

namespace {

constexpr const char* kCategoryBarImage = "category_barbg.png";
constexpr const char* kCategoryButtonImage = "category_cancelbg";
constexpr const char* kCategoryButtonImageType = "png";
constexpr const char* kCategoryButtonFont = "Arial-BoldMT";
constexpr double kCategoryButtonFontSize = 12;

} // namespace

ns::Ref<ui::View> CategoryView_iphone::initWithFrame(const ui::Rect& frame)
{
    if (!UIViewTheme::initWithFrame(frame))
        return nullptr;
    const double height = frame.height();
    // The sheet is anchored to the bottom of the frame, and everything above sheetTop is covered
    // by the mask.
    const double sheetTop = height - kSheetHeight;
    auto me = self<CategoryView_iphone>();
    m_datasource = ConfigCfgManager::singleton().appCategoryArray;

    m_maskview = ns::alloc<ui::View>();
    m_maskview->initWithFrame(ui::Rect(0, 0, kWidth, sheetTop));
    m_maskview->setBackgroundColor(ui::Color(0, 0, 0, 0.4));
    addSubview(m_maskview);
    m_maskview->setAlpha(0);

    auto bar = ns::alloc<CategoryBarView_iphone>();
    bar->initWithFrame(ui::Rect(0, sheetTop, kWidth, kBarHeight));
    bar->userInteractionEnabled = true;
    bar->setImagePathByType(ThemeInfo::kDay, kCategoryBarImage, std::nullopt);
    bar->setImagePathByType(ThemeInfo::kNight, kCategoryBarImage, std::nullopt);
    addSubview(bar);

    generateButton(bar, "取消", ui::Rect(5, 8, 48, 30), &CategoryView_iphone::onCancelClick);
    // The switch selects the type at once, which shows the type list.
    m_category = ns::alloc<SegmentView_iphone>()->initWithFrame(ui::Rect(63, 8, 195, 29.5), me);
    bar->addSubview(m_category);
    generateButton(bar, "完成", ui::Rect(268, 8, 48, 30), &CategoryView_iphone::onOKClick);

    m_picker = ns::alloc<ui::PickerView>();
    m_picker->initWithFrame(ui::Rect(0, sheetTop + kBarHeight, kWidth, ui::PickerView::kHeight));
    // The sheet is both delegate and data source, so the picker's rows come from m_datasource
    // through the methods below.
    m_picker->setDelegate(me);
    m_picker->setDataSource(me);
    m_picker->showsSelectionIndicator = true;
    m_picker->setBackgroundColor(ui::Color(0.9372549, 0.9372549, 0.9372549, 1));
    m_picker->setAlpha(1);
    addSubview(m_picker);

    chanageTheme(ConfigCfgManager::singleton().currentTheme);
    // Every remembered row starts at 0 and the confirmed kind is the type. Selecting row 0 then
    // sets m_currentCategory to the list's first entry, so OK works without the wheel being moved.
    m_oldSelectedRowIndex = 0;
    m_oldSelectedRowIndexGame = 0;
    m_oldSelectedRowIndexYear = 0;
    m_selectedSegmentIndex = CategoryKind::kType;
    didSelectRow(m_picker, 0, 0);
    return self<ui::View>();
}

std::string CategoryView_iphone::choiceText(const CategoryObject& entry, std::int64_t row, std::int64_t kind)
{
    const std::string label = CategoryKind::label(kind);
    // Example: kind 2, row 0 and an entry named "X" give "年份X"; any other row gives just "X".
    const std::string name = row == 0 ? label + entry.name : entry.name;
    // The last field is the kind as passed, not as shown, so an unknown kind keeps its own number
    // while its label reads "年份".
    return ns::format("%ld##%@##%@##%@##%ld", entry.cid, entry.key, name, label, kind);
}

const std::vector<ns::Ref<CategoryObject>>& CategoryView_iphone::listForKind(std::int64_t kind, std::int64_t categorytype)
{
    const ConfigCfgManager& settings = ConfigCfgManager::singleton();
    switch (kind) {
    case CategoryKind::kType:
        // For the type kind the page's categorytype picks the list: 2, 3 and 4 each pick their own
        // list, and any other value picks the app list.
        switch (categorytype) {
        case 2:
            return settings.tvCategoryArray;
        case 3:
            return settings.cartoonCategoryArray;
        case 4:
            return settings.artsCategoryArray;
        default:
            return settings.appCategoryArray;
        }
    case CategoryKind::kRegion:
        // The region kind shows gameCategoryArray, and every other kind shows the year list.
        return settings.gameCategoryArray;
    default:
        return settings.yearCategoryArray;
    }
}

std::int64_t& CategoryView_iphone::rememberedRow(std::int64_t kind)
{
    return rememberedRowOf(*this, kind);
}

std::int64_t CategoryView_iphone::rememberedRowForKind(std::int64_t kind) const
{
    return rememberedRowOf(*this, kind);
}

void CategoryView_iphone::onOKClick(const ns::Ref<ns::Object>& sender)
{
    // The sheet may be held by its superview alone: it stays alive until the delegate has been told.
    auto me = self<CategoryView_iphone>();
    const ns::Ref<CategoryObject> chosen = m_currentCategory;
    // An empty list chooses nothing: there is nothing to confirm or announce.
    if (!chosen) {
        onCancelClick(sender);
        return;
    }
    const std::int64_t kind = m_category ? m_category->selectedSegmentIndex() : CategoryKind::kType;
    m_selectedSegmentIndex = kind;
    const std::int64_t row = m_picker ? m_picker->selectedRowInComponent(0) : 0;
    // The confirmed row is remembered for its kind, so switching back or recovering the view
    // returns the wheel there.
    rememberedRow(kind) = row;
    const std::string text = choiceText(*chosen, row, kind);
    // Observers of kCategoryChangedNotification receive the same text as the delegate, before the
    // sheet closes and before the delegate is called.
    ns::NotificationCenter::defaultCenter().postNotificationName(kCategoryChangedNotification, ns::Value(text));
    onCancelClick(sender);
    if (auto delegate = this->delegate())
        delegate->CategoryViewSelected(me, text);
}

// Hides the mask and takes the sheet off screen; the picker's state and the remembered rows are
// kept for recoverView.
void CategoryView_iphone::onCancelClick(const ns::Ref<ns::Object>&)
{
    if (m_maskview)
        m_maskview->setAlpha(0);
    removeFromSuperview();
}

void CategoryView_iphone::onChangeType(const ns::Ref<SegmentView_iphone>& segmentView)
{
    const std::int64_t kind = segmentView ? segmentView->selectedSegmentIndex() : CategoryKind::kType;
    // Replaces the rows before reloading, so the wheel asks for the new row count.
    m_datasource = listForKind(kind, m_categorytype);
    if (m_picker)
        m_picker->reloadAllComponents();
    // Only rows confirmed with OK are remembered; a row that was turned to and left without
    // confirming is forgotten.
    const std::int64_t row = rememberedRow(kind);
    if (m_picker)
        m_picker->selectRow(row, 0, false);
    // A remembered row past the end of the new list leaves no current entry, and OK then only
    // cancels.
    didSelectRow(m_picker, row, 0);
}

void CategoryView_iphone::recoverView()
{
    // Reads the row of the last confirmed kind, which may differ from the kind the switch shows
    // now.
    const std::int64_t row = rememberedRow(m_selectedSegmentIndex);
    if (row >= 0) {
        didSelectRow(m_picker, row, 0);
        if (m_picker)
            m_picker->selectRow(row, 0, false);
    }
    if (m_category)
        m_category->setSelectedSegmentIndex(m_selectedSegmentIndex);
}

ns::Ref<UIButtonTheme> CategoryView_iphone::generateButton(const ns::Ref<ui::View>& parent, const std::string& title, const ui::Rect& frame,
    void (CategoryView_iphone::*action)(const ns::Ref<ns::Object>&))
{
    auto button = ns::alloc<UIButtonTheme>();
    button->initWithFrame(frame);
    button->addTarget(ui::Action(self<CategoryView_iphone>(), action), ui::ControlEvent::TouchUpInside);
    button->setTitle(title, ui::ControlStates::Normal);
    if (parent)
        parent->addSubview(button);
    button->setBackGroundImagePathByType(ThemeInfo::kDay, kCategoryButtonImage, kCategoryButtonImageType);
    button->setBackGroundImagePathByType(ThemeInfo::kNight, kCategoryButtonImage, kCategoryButtonImageType);
    button->setTitleColorByType(ThemeInfo::kDay, ui::Color::whiteColor());
    button->setTitleColorByType(ThemeInfo::kNight, ui::Color::whiteColor());
    button->titleLabel()->setFont(ui::Font::fontWithName(kCategoryButtonFont, kCategoryButtonFontSize));
    return button;
}

std::int64_t CategoryView_iphone::numberOfComponentsInPickerView(const ns::Ref<ui::PickerView>&)
{
    return 1;
}

// One column whose row count follows m_datasource, so the picker must be reloaded whenever that
// list is replaced.
std::int64_t CategoryView_iphone::numberOfRowsInComponent(const ns::Ref<ui::PickerView>&, std::int64_t)
{
    return static_cast<std::int64_t>(m_datasource.size());
}

ns::Ref<ui::View> CategoryView_iphone::viewForRow(const ns::Ref<ui::PickerView>&, std::int64_t row, std::int64_t, const ns::Ref<ui::View>&)
{
    const auto entry = entryAt(row);
    if (!entry)
        return nullptr;
    return ns::alloc<PickerViewItem>()->initWithFrame(ui::Rect(0, 0, kRowWidth, kRowHeight), entry->name);
}

std::optional<std::string> CategoryView_iphone::titleForRow(const ns::Ref<ui::PickerView>&, std::int64_t row, std::int64_t)
{
    const auto entry = entryAt(row);
    if (!entry)
        return std::nullopt;
    return entry->name;
}

void CategoryView_iphone::didSelectRow(const ns::Ref<ui::PickerView>& pickerView, std::int64_t row, std::int64_t component)
{
    // Set first, even when there is no wheel, so the entry always follows the selected row; a row
    // outside the list clears it.
    m_currentCategory = entryAt(row);
    const ns::Ref<ui::PickerView> wheel = pickerView ? pickerView : m_picker;
    if (!wheel)
        return;
    // Every row the wheel shows loses its mark, not only those near the row: the wheel may stand elsewhere.
    if (const auto shown = wheel->shownRows(0)) {
        for (std::int64_t shownRow = shown->first; shownRow <= shown->second; ++shownRow) {
            if (auto item = std::dynamic_pointer_cast<PickerViewItem>(wheel->viewForRow(shownRow, 0)))
                item->setSelected(false);
        }
    }
    // Only the newly selected row is marked, so at most one shown row stays marked.
    if (auto item = std::dynamic_pointer_cast<PickerViewItem>(wheel->viewForRow(row, component)))
        item->setSelected(true);
}

ns::Ref<CategoryObject> CategoryView_iphone::entryAt(std::int64_t row) const
{
    // The bounds check lets callers pass a remembered or stale row without overrunning the list; a
    // row out of range gives null.
    if (row < 0 || row >= static_cast<std::int64_t>(m_datasource.size()))
        return nullptr;
    return m_datasource[static_cast<std::size_t>(row)];
}
