#pragma once
// A row of page dots. Each dot is a plain image view tagged 100 + its index; the selected dot is the
// highlighted one, so one pair of images (unselected as the image, selected as the highlighted image) serves
// every dot. The images have a day and a night variant, read from the bundle when a theme is applied; new
// dots have none until the next chanageTheme. The row is aligned left (0), centred (1) or right (2).
// Alignment, gap and dot size take effect when the number of pages is set next. Main thread.

#include "core/UIThemeViews.h"
#include "uikit/Geometry.h"

#include <cstdint>
#include <optional>
#include <string>

class CustomPageControl : public UIViewTheme {
public:
    static constexpr std::int64_t kDotTagBase = 100;
    enum Alignment : std::int64_t { kAlignLeft = 0, kAlignCenter = 1, kAlignRight = 2 };
    // The states of setImagePathByType.
    enum DotState : std::int32_t { kUnselected = 0, kSelected = 1 };

    std::int64_t textAlignment = kAlignCenter;
    std::int32_t pagespace = 5;
    ui::Size DotSize { 9, 9 };
    std::optional<std::string> daySelectImagePath, daySelectImageSuffix;
    std::optional<std::string> dayUnSelectImagePath, dayUnSelectImageSuffix;
    std::optional<std::string> nightSelectImagePath, nightSelectImageSuffix;
    std::optional<std::string> nightUnSelectImagePath, nightUnSelectImageSuffix;

    // A clear background.
    ns::Ref<ui::View> initWithFrame(const ui::Rect& frame) override;

    std::int32_t numberOfPages() const { return m_numberOfPages; }
    // Stores the count and makes the dots again.
    void setNumberOfPages(std::int32_t count);
    std::int32_t currentPage() const { return m_currentPage; }
    // Highlights the dot of the page alone (none when the page has no dot).
    void setCurrentPage(std::int32_t page);

    // Removes every subview, then lays out numberOfPages dots of DotSize, pagespace apart, aligned by
    // textAlignment and centred vertically (positions cut towards zero).
    void CreateView();
    void ClearView();

    // Type 1 sets a day image, any other type a night one; state 1 the selected and 0 the unselected image
    // (other states are ignored).
    void setImagePathByType(std::int32_t type, const std::optional<std::string>& name, const std::optional<std::string>& suffix,
        std::int32_t state);

    // Gives every dot the theme's pair of images, highlights the current one, then hands the theme on.
    void chanageTheme(ns::Ref<ThemeInfo> theme) override;

private:
    void highlightCurrentDot();

    std::int32_t m_numberOfPages = 0;
    std::int32_t m_currentPage = 0;
};
