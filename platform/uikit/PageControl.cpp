/*
 * Draws a row of page dots and moves the current page by one when a tap ends in the control's left
 * or right half. m_currentPage is the page in the model, and m_displayedPage is the dot drawn as
 * current. The setters keep the two equal. A tap with defersCurrentPageDisplay set leaves the
 * drawn dot behind until updateCurrentPageDisplay catches it up.
 */
#include "uikit/PageControl.h"

#include "foundation/Format.h"
#include "uikit/Touch.h"
#include "uikit/ViewDescription.h"

#include <algorithm>

namespace ui {

ns::Ref<View> PageControl::initWithFrame(const Rect& frame)
{
    Control::initWithFrame(frame);
    opaque = false;
    return self<View>();
}

void PageControl::setNumberOfPages(std::int64_t pages)
{
    // Negative counts become 0, and the current page is clamped again to the new range.
    m_numberOfPages = std::max<std::int64_t>(0, pages);
    setCurrentPage(m_currentPage);
    updateHidden();
}

void PageControl::setCurrentPage(std::int64_t page)
{
    // The range is 0 to pages minus 1, and 0 to 0 when there are no pages; with 5 pages, a request
    // for page 9 gives 4.
    m_currentPage = std::clamp<std::int64_t>(page, 0, std::max<std::int64_t>(0, m_numberOfPages - 1));
    m_displayedPage = m_currentPage;
    setNeedsDisplay();
}

void PageControl::setHidesForSinglePage(bool hides)
{
    m_hidesForSinglePage = hides;
    updateHidden();
}

void PageControl::updateHidden()
{
    // Hiding follows the count only while hidesForSinglePage is on; turning it off leaves the
    // hidden state as it was.
    if (m_hidesForSinglePage)
        setHidden(m_numberOfPages <= 1);
}

void PageControl::updateCurrentPageDisplay()
{
    m_displayedPage = m_currentPage;
    setNeedsDisplay();
}

Size PageControl::sizeForNumberOfPages(std::int64_t pages)
{
    // The 16 points per page match kPageDotStep in describe.
    return { 16.0 * static_cast<double>(std::max<std::int64_t>(0, pages)), 36 };
}

void PageControl::endTrackingWithTouch(const ns::Ref<Touch>& touch)
{
    if (!isTouchInside() || m_numberOfPages == 0)
        return;
    const Point point = touch->locationInView(self<View>());
    const std::int64_t before = m_currentPage;
    // A tap at or right of the centre asks for the next page, and left of it the previous. The
    // result is clamped, so a left tap on page 0 changes nothing and sends no event.
    const std::int64_t wanted = point.x >= bounds().midX() ? before + 1 : before - 1;
    m_currentPage = std::clamp<std::int64_t>(wanted, 0, m_numberOfPages - 1);
    if (!defersCurrentPageDisplay)
        m_displayedPage = m_currentPage;
    setNeedsDisplay();
    if (m_currentPage != before)
        sendActionsForControlEvents(ControlEvent::ValueChanged);
}

std::string PageControl::description() const
{
    return ns::format("PageControl %ld/%ld", static_cast<long>(m_displayedPage + 1), static_cast<long>(m_numberOfPages));
}

ViewDescription PageControl::describe() const
{
    constexpr double kPageDotSize = 7;
    constexpr double kPageDotStep = 16;
    ViewDescription description = View::describe();
    description.role = ViewRole::PageControl;
    description.readOwnElementsOnly();
    if (m_numberOfPages > 1)
        description.elements.push_back(ViewElement { .frame = bounds(), .text = "page " + std::to_string(m_currentPage + 1) + "/" + std::to_string(m_numberOfPages) });
    const Rect area = bounds();
    // The dots are centred; for example, 3 pages with midX 100 put the first dot at 100 - 24 + 4.5
    // = 80.5, then 96.5 and 112.5.
    double x = area.midX() - kPageDotStep * static_cast<double>(m_numberOfPages) / 2 + (kPageDotStep - kPageDotSize) / 2;
    for (std::int64_t page = 0; page < m_numberOfPages; ++page, x += kPageDotStep) {
        const Color color = page == m_displayedPage ? currentPageIndicatorTintColor.value_or(Color::darkGrayColor())
                                                    : pageIndicatorTintColor.value_or(Color::lightGrayColor());
        description.drawings.push_back(ShapeDrawing { Rect(x, area.midY() - kPageDotSize / 2, kPageDotSize, kPageDotSize), color, kPageDotSize / 2 });
    }
    return description;
}

} // namespace ui
