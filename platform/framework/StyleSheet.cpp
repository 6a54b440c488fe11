/*
 * Keeps the process-wide style sheet, made lazily, and turns registered style makers into styles
 * cached per name and control state. The look values are fixed defaults that subclasses override.
 */
#include "framework/StyleSheet.h"

#include "framework/DefaultStyleSheet.h"
#include "framework/Style.h"
#include "uikit/Font.h"

namespace fw {

namespace {

ns::Ref<StyleSheet>& globalSheet()
{
    // A function-local static, so the holder exists on first use whatever the order of static
    // initialisation.
    static ns::Ref<StyleSheet> sheet;
    return sheet;
}

} // namespace

ns::Ref<StyleSheet> StyleSheet::globalStyleSheet()
{
    auto& sheet = globalSheet();
    // Also reached after setGlobalStyleSheet(nullptr), so a cleared sheet is replaced by a new
    // default sheet.
    if (!sheet)
        sheet = ns::alloc<DefaultStyleSheet>()->init();
    return sheet;
}

void StyleSheet::setGlobalStyleSheet(const ns::Ref<StyleSheet>& styleSheet)
{
    globalSheet() = styleSheet;
}

ns::Ref<Style> StyleSheet::styleWithSelector(const std::string& selector, ui::ControlState state)
{
    const auto key = std::make_pair(selector, state);
    // The cache key is the pair, so each control state of a name gets its own made style.
    if (auto made = m_made.find(key); made != m_made.end())
        return made->second;
    auto maker = m_makers.find(selector);
    if (maker == m_makers.end())
        return nullptr;
    // While the maker returns a style, it runs at most once per name and state. A null result is
    // not cached, so the maker is asked again on the next lookup.
    auto style = maker->second(state);
    if (style)
        m_made.emplace(key, style);
    return style;
}

void StyleSheet::addStyle(const std::string& selector, StyleMaker maker)
{
    m_makers.insert_or_assign(selector, std::move(maker));
    // Styles already made from the old maker are dropped in every state, so the next lookup uses
    // the new maker.
    std::erase_if(m_made, [&selector](const auto& entry) { return entry.first.first == selector; });
}

ns::Ref<ui::Font> StyleSheet::font() const
{
    return ui::Font::systemFontOfSize(14);
}

ns::Ref<ui::Font> StyleSheet::tableFont() const
{
    return ui::Font::boldSystemFontOfSize(17);
}

ui::Color StyleSheet::textColor() const
{
    return ui::Color::blackColor();
}

ui::Color StyleSheet::highlightedTextColor() const
{
    return ui::Color::whiteColor();
}

ui::Color StyleSheet::linkTextColor() const
{
    return ui::Color::fromRGB255(87, 107, 149);
}

ui::Color StyleSheet::backgroundColor() const
{
    return ui::Color::whiteColor();
}

double StyleSheet::tableBannerViewHeight() const
{
    return 22;
}

ui::Color StyleSheet::tableRefreshHeaderBackgroundColor() const
{
    return ui::Color::fromRGB255(226, 231, 237);
}

ns::Ref<ui::Font> StyleSheet::tableRefreshHeaderStatusFont() const
{
    return ui::Font::boldSystemFontOfSize(13);
}

ns::Ref<ui::Font> StyleSheet::tableRefreshHeaderLastUpdatedFont() const
{
    return ui::Font::systemFontOfSize(12);
}

ui::Color StyleSheet::tableRefreshHeaderTextColor() const
{
    return ui::Color::fromRGB255(109, 128, 153);
}

ui::Color StyleSheet::tableRefreshHeaderTextShadowColor() const
{
    return ui::Color(0.9, 0.9, 0.9);
}

ui::Size StyleSheet::tableRefreshHeaderTextShadowOffset() const
{
    return ui::Size { 0, 1 };
}

} // namespace fw
