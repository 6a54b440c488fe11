#pragma once
// The three-way kind switch of the category sheet: "类型" (0), "地区" (1) and "年份" (2) side by side on
// one background picture that highlights the selected third, the selected title white and the others grey.
// Every selection, also of the kind already selected, tells the sheet (SegmentViewDelegate_iphone, not
// retained) to show that kind's list. The kinds are numbered as CategoryKind numbers them. Main thread only.

#include "core/UIImageViewTheme.h"

#include <cstdint>
#include <string>

class SegmentViewDelegate_iphone;
class UIButtonTheme;

class SegmentView_iphone : public UIImageViewTheme {
public:
    static constexpr std::int64_t kFirstTag = 1000;

    using UIImageViewTheme::initWithFrame;
    ns::Ref<SegmentView_iphone> initWithFrame(const ui::Rect& frame, const ns::Ref<SegmentViewDelegate_iphone>& container);

    // Makes one segment button with the title, frame and tag, adds it and answers it.
    ns::Ref<UIButtonTheme> addSegmentButton(const std::string& title, const ui::Rect& frame, std::int64_t tag);

    std::int64_t selectedSegmentIndex() const { return m_selectedSegmentIndex; }
    // Selects the kind (0 to 2), shows it and tells the sheet.
    void setSelectedSegmentIndex(std::int64_t index);
    // Target of the segment buttons: selects the kind of the button's tag.
    void onButtonClick(const ns::Ref<ns::Object>& sender);

    ns::Ref<SegmentViewDelegate_iphone> container() const { return m_container.lock(); }

    // Reads as the three segments, the selected one marked " *"; a tap reaches a segment's button.
    ui::ViewDescription describe() const override;

    const ns::Ref<UIButtonTheme>& btn_left() const { return m_btnLeft; }
    const ns::Ref<UIButtonTheme>& btn_center() const { return m_btnCenter; }
    const ns::Ref<UIButtonTheme>& btn_right() const { return m_btnRight; }

private:
    std::int64_t m_selectedSegmentIndex = 0;
    ns::Weak<SegmentViewDelegate_iphone> m_container;
    ns::Ref<UIButtonTheme> m_btnLeft;
    ns::Ref<UIButtonTheme> m_btnCenter;
    ns::Ref<UIButtonTheme> m_btnRight;
};
