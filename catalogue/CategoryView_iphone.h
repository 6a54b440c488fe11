#pragma once
// The category sheet of a catalogue page: a dimming layer over the screen, then a bar with "取消", the
// kind switch (SegmentView_iphone) and "完成", and under it a one-column wheel of the kind's entries (each
// row a PickerViewItem, the chosen one with a check mark). The sheet fills its frame's width of 320 points
// and the bottom 261 points of its height (45 for the bar, 216 for the wheel).
//
// "完成" confirms the wheel's entry: it posts "Notification_CategoryChanged" with the choice text as the
// object, then removes the sheet, then tells the delegate (not retained). "取消" only removes the sheet.
// The sheet is made once and shown many times: the opener calls recoverView before each showing, which
// brings back the last confirmed kind and the last confirmed row of each kind (row 0 of kind 0 at first).
//
// The entries come from the category lists of ConfigCfgManager: kind 0 the genres of the page
// (categorytype 1 film, 2 television, 3 cartoon, 4 variety, anything else film), kind 1 the regions, kind 2
// the years. An empty list chooses nothing: nothing is read from it, and "完成" then posts nothing and tells
// no delegate (it only closes the sheet).
//
// Main thread only.

#include "catalogue/CategoryKind.h"
#include "catalogue/SegmentViewDelegate_iphone.h"
#include "core/UIThemeViews.h"
#include "foundation/NoticeName.h"
#include "uikit/PickerViewDataSource.h"
#include "uikit/PickerViewDelegate.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class CategoryObject;
class CategoryViewDelegate_iphone;
class UIButtonTheme;
namespace ui {
class PickerView;
}

class CategoryView_iphone : public UIViewTheme,
                            public ui::PickerViewDataSource,
                            public ui::PickerViewDelegate,
                            public SegmentViewDelegate_iphone {
public:
    // Posted on the main thread when a category is chosen, with the object text "<id>##<name>##...": heard by the
    // app-deals pages above the catalogue.
    static constexpr ns::NoticeName<ns::NoObject> kCategoryChangedNotification { "Notification_CategoryChanged" };
    static constexpr double kWidth = 320;
    static constexpr double kBarHeight = 45;
    // The bar and the wheel.
    static constexpr double kSheetHeight = 261;
    static constexpr double kRowWidth = 280;
    static constexpr double kRowHeight = 30;

    ns::Ref<ui::View> initWithFrame(const ui::Rect& frame) override;

    // The choice text "%ld##%@##%@##%@##%ld": the entry's cid, its key, its name (with the kind's label in
    // front when the row is 0), the kind's label and the kind (CategoryKind).
    static std::string choiceText(const CategoryObject& entry, std::int64_t row, std::int64_t kind);
    // The list of a kind on a page (see the class comment).
    static const std::vector<ns::Ref<CategoryObject>>& listForKind(std::int64_t kind, std::int64_t categorytype);

    // Target of "完成": confirms the wheel's entry (see the class comment).
    void onOKClick(const ns::Ref<ns::Object>& sender);
    // Target of "取消", and the last step of confirming: the mask becomes invisible and the sheet leaves
    // its superview.
    void onCancelClick(const ns::Ref<ns::Object>& sender);
    // Shows the list of the switch's kind and selects that kind's remembered row.
    void onChangeType(const ns::Ref<SegmentView_iphone>& segmentView) override;
    // Brings back the last confirmed kind and its row, in the list of the current categorytype.
    void recoverView();
    // Makes one bar button with the title, frame and action on the parent and answers it.
    ns::Ref<UIButtonTheme> generateButton(const ns::Ref<ui::View>& parent, const std::string& title, const ui::Rect& frame,
        void (CategoryView_iphone::*action)(const ns::Ref<ns::Object>&));

    // The wheel's data source and delegate.
    std::int64_t numberOfComponentsInPickerView(const ns::Ref<ui::PickerView>& pickerView) override;
    std::int64_t numberOfRowsInComponent(const ns::Ref<ui::PickerView>& pickerView, std::int64_t component) override;
    // Always a new unmarked row view (the reusable one is not used), 280 x 30, with the entry's name.
    ns::Ref<ui::View> viewForRow(const ns::Ref<ui::PickerView>& pickerView, std::int64_t row, std::int64_t component,
        const ns::Ref<ui::View>& reusingView) override;
    std::optional<std::string> titleForRow(const ns::Ref<ui::PickerView>& pickerView, std::int64_t row, std::int64_t component) override;
    // Makes the row's entry the current one (none for a row outside the list) and moves the check mark to it.
    void didSelectRow(const ns::Ref<ui::PickerView>& pickerView, std::int64_t row, std::int64_t component) override;

    // The page the sheet serves; setting it does not reload the wheel (the next recoverView does).
    std::int64_t categorytype() const { return m_categorytype; }
    void setCategorytype(std::int64_t categorytype) { m_categorytype = categorytype; }
    ns::Ref<CategoryViewDelegate_iphone> delegate() const { return m_delegate.lock(); }
    void setDelegate(const ns::Ref<CategoryViewDelegate_iphone>& delegate) { m_delegate = delegate; }
    // The dimming layer over the screen above the sheet; invisible (alpha 0) until the opener fades it in.
    const ns::Ref<ui::View>& maskview() const { return m_maskview; }
    void setMaskview(const ns::Ref<ui::View>& maskview) { m_maskview = maskview; }

    const ns::Ref<SegmentView_iphone>& category() const { return m_category; }
    const ns::Ref<ui::PickerView>& picker() const { return m_picker; }
    const std::vector<ns::Ref<CategoryObject>>& datasource() const { return m_datasource; }
    // The entry of the last row selection; null while nothing is chosen (an empty list).
    const ns::Ref<CategoryObject>& currentCategory() const { return m_currentCategory; }
    // The kind last confirmed with "完成", and the row last confirmed in each kind's list.
    std::int64_t selectedSegmentIndex() const { return m_selectedSegmentIndex; }
    std::int64_t rememberedRowForKind(std::int64_t kind) const;

private:
    // The remembered row of the kind: the type's, the region's, or (any other kind) the year's.
    template <class Sheet>
    static auto& rememberedRowOf(Sheet& sheet, std::int64_t kind)
    {
        return kind == CategoryKind::kType ? sheet.m_oldSelectedRowIndex
            : kind == CategoryKind::kRegion ? sheet.m_oldSelectedRowIndexGame
                                            : sheet.m_oldSelectedRowIndexYear;
    }
    std::int64_t& rememberedRow(std::int64_t kind);
    // The entry of the row; null for a row outside the list.
    ns::Ref<CategoryObject> entryAt(std::int64_t row) const;

    // A copy of the shown list: the settings store's lists may be rebuilt while the sheet lives.
    std::vector<ns::Ref<CategoryObject>> m_datasource;
    ns::Ref<SegmentView_iphone> m_category;
    ns::Ref<ui::PickerView> m_picker;
    ns::Ref<ui::View> m_maskview;
    ns::Ref<CategoryObject> m_currentCategory;
    std::int64_t m_categorytype = 0;
    std::int64_t m_oldSelectedRowIndex = 0;
    std::int64_t m_oldSelectedRowIndexGame = 0;
    std::int64_t m_oldSelectedRowIndexYear = 0;
    std::int64_t m_selectedSegmentIndex = 0;
    ns::Weak<CategoryViewDelegate_iphone> m_delegate;
};
