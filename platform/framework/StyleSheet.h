#pragma once
// A style sheet: named styles and the look values (fonts, colours, sizes) that the framework's views
// read. The global style sheet is the one every view asks; when none is set (or it was set to none) a
// DefaultStyleSheet is made on first use.
//
// styleWithSelector(name, state) answers the style a sheet registered under the name for the control
// state, made once and then kept; an unknown name answers null.
// Subclasses register their styles with addStyle in their initialiser and override the look values they
// change. Main thread only.

#include "foundation/Object.h"
#include "uikit/Color.h"
#include "uikit/Control.h"
#include "uikit/Geometry.h"

#include <functional>
#include <map>
#include <string>
#include <utility>

namespace ui {
class Font;
}

namespace fw {

class Style;

class StyleSheet : public ns::Object {
public:
    static ns::Ref<StyleSheet> globalStyleSheet();
    // A null sheet makes the next globalStyleSheet() a fresh DefaultStyleSheet.
    static void setGlobalStyleSheet(const ns::Ref<StyleSheet>& styleSheet);

    // Sets the sheet up; subclasses register their styles here after calling their base's init.
    virtual ns::Ref<StyleSheet> init() { return self<StyleSheet>(); }

    ns::Ref<Style> styleWithSelector(const std::string& selector, ui::ControlState state = ui::ControlStates::Normal);
    // Whether a style is registered under the name.
    bool hasStyle(const std::string& selector) const { return m_makers.count(selector) != 0; }

    // Look values read by the framework's views.
    virtual ns::Ref<ui::Font> font() const;
    virtual ns::Ref<ui::Font> tableFont() const;
    virtual ui::Color textColor() const;
    virtual ui::Color highlightedTextColor() const;
    virtual ui::Color linkTextColor() const;
    virtual ui::Color backgroundColor() const;
    virtual double tableBannerViewHeight() const;
    virtual ui::Color tableRefreshHeaderBackgroundColor() const;
    virtual ns::Ref<ui::Font> tableRefreshHeaderStatusFont() const;
    virtual ns::Ref<ui::Font> tableRefreshHeaderLastUpdatedFont() const;
    virtual ui::Color tableRefreshHeaderTextColor() const;
    virtual ui::Color tableRefreshHeaderTextShadowColor() const;
    virtual ui::Size tableRefreshHeaderTextShadowOffset() const;

protected:
    using StyleMaker = std::function<ns::Ref<Style>(ui::ControlState state)>;
    // Registers (or replaces) the style made for a name.
    void addStyle(const std::string& selector, StyleMaker maker);

private:
    std::map<std::string, StyleMaker> m_makers;
    std::map<std::pair<std::string, ui::ControlState>, ns::Ref<Style>> m_made;
};

} // namespace fw
