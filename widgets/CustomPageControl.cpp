/*
 * Builds one image view per page inside the control and marks the current page by highlighting it,
 * so changing pages only flips highlight flags while the images stay. Dots are found by tag for
 * highlighting and by type for theming. CreateView removes every subview before it rebuilds, so
 * anything else added to the control is lost whenever the page count is set.
 */
#include "widgets/CustomPageControl.h"

#include "core/UIThemeSupport.h"
#include "uikit/Image.h"
#include "uikit/ImageView.h"

#include <cmath>
#include <vector>

ns::Ref<ui::View> CustomPageControl::initWithFrame(const ui::Rect& frame)
{
    if (!UIViewTheme::initWithFrame(frame))
        return nullptr;
    setBackgroundColor(ui::Color::clearColor());
    return self<ui::View>();
}

void CustomPageControl::setNumberOfPages(std::int32_t count)
{
    m_numberOfPages = count;
    CreateView();
}

void CustomPageControl::setCurrentPage(std::int32_t page)
{
    m_currentPage = page;
    for (const auto& subview : subviews())
        if (auto* dot = dynamic_cast<ui::ImageView*>(subview.get()))
            dot->setHighlighted(false);
    highlightCurrentDot();
}

void CustomPageControl::highlightCurrentDot()
{
    // Example: page 3 finds tag 103. A page without a dot, whether negative or past the count,
    // finds nothing to highlight.
    if (auto* dot = dynamic_cast<ui::ImageView*>(viewWithTag(m_currentPage + kDotTagBase).get()))
        dot->setHighlighted(true);
}

void CustomPageControl::CreateView()
{
    ClearView();
    // A count of zero or less leaves the control empty.
    if (m_numberOfPages < 1)
        return;
    const ui::Size size = bounds().size;
    const double step = DotSize.width + pagespace;
    // Example: width 100, 5 pages, 9-point dots, 5-point gap: step 14, spare 5 + (100 - 70) = 35,
    // so centred starts at 17 and right-aligned at 35; centred, the last dot ends at 82.
    const double spare = pagespace + (size.width - m_numberOfPages * step);
    double firstX = 0;
    if (textAlignment == kAlignRight)
        firstX = std::trunc(spare);
    else if (textAlignment == kAlignCenter)
        firstX = std::trunc(spare / 2);
    // Example: height 20 gives y 5, since 5.5 is cut.
    const double y = std::trunc((size.height - DotSize.height) / 2);
    for (std::int32_t index = 0; index < m_numberOfPages; ++index) {
        auto dot = ns::alloc<ui::ImageView>();
        dot->initWithFrame(ui::Rect(firstX + index * step, y, DotSize.width, DotSize.height));
        dot->tag = kDotTagBase + index;
        // New dots are highlighted at once but have no images until chanageTheme.
        dot->setHighlighted(index == m_currentPage);
        addSubview(dot);
    }
}

void CustomPageControl::ClearView()
{
    // Iterates over a copy because removing a subview changes the list.
    for (const auto& subview : std::vector<ns::Ref<ui::View>>(subviews()))
        subview->removeFromSuperview();
}

void CustomPageControl::setImagePathByType(std::int32_t type, const std::optional<std::string>& name,
    const std::optional<std::string>& suffix, std::int32_t state)
{
    const bool day = type == ThemeInfo::kDay;
    // Any type other than 1 writes the night fields; a state other than 0 or 1 changes nothing.
    if (state == kSelected) {
        (day ? daySelectImagePath : nightSelectImagePath) = name;
        (day ? daySelectImageSuffix : nightSelectImageSuffix) = suffix;
    } else if (state == kUnselected) {
        (day ? dayUnSelectImagePath : nightUnSelectImagePath) = name;
        (day ? dayUnSelectImageSuffix : nightUnSelectImageSuffix) = suffix;
    }
}

void CustomPageControl::chanageTheme(ns::Ref<ThemeInfo> theme)
{
    // Every theme other than day picks the night names.
    const bool day = UIThemeSupport::isDay(theme);
    const auto selected = UIThemeSupport::loadImage(day ? daySelectImagePath : nightSelectImagePath,
        day ? daySelectImageSuffix : nightSelectImageSuffix, false);
    const auto unselected = UIThemeSupport::loadImage(day ? dayUnSelectImagePath : nightUnSelectImagePath,
        day ? dayUnSelectImageSuffix : nightUnSelectImageSuffix, false);
    for (const auto& subview : subviews())
        if (auto* dot = dynamic_cast<ui::ImageView*>(subview.get())) {
            dot->setImage(unselected);
            dot->setHighlightedImage(selected);
        }
    // Only the current dot is switched on here; other dots keep their highlight flags.
    highlightCurrentDot();
    UIThemeSupport::forwardToSubviews(*this, theme);
}
