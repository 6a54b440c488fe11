#pragma once
// The row of page dots: a number of pages and the current one (kept within 0 .. numberOfPages - 1). A tap
// on the right half moves to the next page, on the left half to the previous one, and sends value-changed
// when the page changed. Main thread only.

#include "uikit/Control.h"

#include <optional>

namespace ui {

class PageControl : public Control {
public:
    ns::Ref<View> initWithFrame(const Rect& frame) override;

    std::int64_t numberOfPages() const { return m_numberOfPages; }
    void setNumberOfPages(std::int64_t pages);
    std::int64_t currentPage() const { return m_currentPage; }
    void setCurrentPage(std::int64_t page);
    // Hidden with a single page when set.
    bool hidesForSinglePage() const { return m_hidesForSinglePage; }
    void setHidesForSinglePage(bool hides);
    // When set, a tap changes currentPage but the dots show the old page until updateCurrentPageDisplay.
    bool defersCurrentPageDisplay = false;
    void updateCurrentPageDisplay();
    // The page the dots show.
    std::int64_t displayedPage() const { return m_displayedPage; }
    std::optional<Color> pageIndicatorTintColor;
    std::optional<Color> currentPageIndicatorTintColor;

    // 16 points per dot, 36 points high.
    static Size sizeForNumberOfPages(std::int64_t pages);
    Size sizeThatFits(Size size) const override { return sizeForNumberOfPages(m_numberOfPages); }
    void endTrackingWithTouch(const ns::Ref<Touch>& touch) override;
    std::string description() const override;
    // Reads as "page N/M" when there is more than one page; paints the dots.
    ViewDescription describe() const override;

private:
    void updateHidden();

    std::int64_t m_numberOfPages = 0;
    std::int64_t m_currentPage = 0;
    std::int64_t m_displayedPage = 0;
    bool m_hidesForSinglePage = false;
};

} // namespace ui
