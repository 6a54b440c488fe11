#pragma once
// A style: one link of a drawing chain. Each kind draws its part (a fill, a border, a picture, a text, the
// view's content) or changes what the links after it draw in (a shape, insets), then hands the context to
// `next`. Drawing goes to the current recording context (ui::GraphicsContext); with none open it does
// nothing. Styles are built once and shared by the views that draw through them: drawing never changes a
// style. Main thread.

#include "foundation/Object.h"
#include "uikit/Geometry.h"

#include <memory>

namespace ui {
class Font;
}

namespace fw {

class StyleDelegate;

// What the links of a chain share while they draw: the rectangle being drawn, the shape's corner radius
// set by a shape style, the font set by a text style, and the view being drawn.
struct StyleContext {
    ui::Rect frame;
    // The rectangle content and text go in; insets narrow it.
    ui::Rect contentFrame;
    double cornerRadius = 0;
    ns::Ref<ui::Font> font;
    StyleDelegate* delegate = nullptr;
    // Set once a content or image style has drawn the view's content.
    bool didDrawContent = false;
};

class Style : public ns::Object {
public:
    // The link drawn after this one; null ends the chain.
    ns::Ref<Style> next;

    // Draws this link, then the rest of the chain.
    virtual void draw(StyleContext& context) const;

    // The first link of the chain (this one included) of the given kind; null when none.
    template <class T>
    ns::Ref<const T> firstStyleOfKind() const
    {
        for (const Style* style = this; style; style = style->next.get()) {
            if (auto found = dynamic_cast<const T*>(style))
                return ns::Ref<const T>(style->self<T>(), found);
        }
        return nullptr;
    }

protected:
    void drawNext(StyleContext& context) const;
};

} // namespace fw
