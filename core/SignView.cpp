/*
 * Builds the sign view: a themed image view that ignores touches and carries one centred themed
 * label in Arial 16 on a clear background. The label is kept only weakly; the subview list owns
 * it.
 */
#include "core/SignView.h"

#include "core/UIThemeTextViews.h"
#include "uikit/Font.h"

ns::Ref<ui::View> SignView::initWithFrame(const ui::Rect& frame)
{
    if (!UIImageViewTheme::initWithFrame(frame))
        return nullptr;
    userInteractionEnabled = false;
    const double w = frame.width();
    const double h = frame.height();
    auto label = ns::alloc<UILabelTheme>();
    // The 16 by 16 label is centred and raised 2 points. For a 40 by 30 frame: x = (40 - 16) * 0.5
    // = 12 and y = (30 - 16) * 0.5 - 2 = 5.
    label->initWithFrame(ui::Rect((w - 16) * 0.5, (h - 16) * 0.5 - 2, 16, 16));
    label->setFont(ui::Font::fontWithName("Arial", 16));
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setBackgroundColor(ui::Color::clearColor());
    addSubview(label);
    m_titleLabel = label;
    return self<ui::View>();
}
