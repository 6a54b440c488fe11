/*
 * Registers two text styles on top of the framework's default sheet, both left aligned in the
 * 14-point system font and differing only in colour. The registered blocks build a new style each
 * time they are asked, whatever the control state.
 */
#include "appdeals/screens/TextUserStyleSheet.h"

#include "framework/TextStyle.h"
#include "uikit/Font.h"

namespace {

constexpr double kTextSize = 14;

ns::Ref<fw::Style> leftText(const ui::Color& color)
{
    auto style = fw::TextStyle::styleWithFont(ui::Font::systemFontOfSize(kTextSize), color, nullptr);
    style->textAlignment = ui::TextAlignment::Left;
    return style;
}

} // namespace

ns::Ref<fw::StyleSheet> TextUserStyleSheet::init()
{
    // The default styles are set up first, then these two are added.
    fw::DefaultStyleSheet::init();
    addStyle("grayText", [](ui::ControlState) { return grayText(); });
    addStyle("grassText", [](ui::ControlState) { return grassText(); });
    return self<fw::StyleSheet>();
}

ns::Ref<fw::Style> TextUserStyleSheet::grayText()
{
    return leftText(ui::Color::fromRGB255(102, 102, 102));
}

ns::Ref<fw::Style> TextUserStyleSheet::grassText()
{
    return leftText(ui::Color::fromRGB255(52, 161, 32));
}
