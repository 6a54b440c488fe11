#include "uikit/ActivityIndicatorView.h"

namespace ui {

namespace {

Size sizeOfStyle(ActivityIndicatorViewStyle style)
{
    return style == ActivityIndicatorViewStyle::WhiteLarge ? Size { 37, 37 } : Size { 20, 20 };
}

} // namespace

ns::Ref<View> ActivityIndicatorView::initWithFrame(const Rect& frame)
{
    View::initWithFrame(frame);
    opaque = false;
    userInteractionEnabled = false;
    setHidden(m_hidesWhenStopped && !m_animating);
    return self<View>();
}

ns::Ref<ActivityIndicatorView> ActivityIndicatorView::initWithActivityIndicatorStyle(ActivityIndicatorViewStyle style)
{
    m_style = style;
    initWithFrame(Rect(Point {}, sizeOfStyle(style)));
    return self<ActivityIndicatorView>();
}

void ActivityIndicatorView::startAnimating()
{
    m_animating = true;
    setHidden(false);
}

void ActivityIndicatorView::stopAnimating()
{
    m_animating = false;
    if (m_hidesWhenStopped)
        setHidden(true);
}

void ActivityIndicatorView::setHidesWhenStopped(bool hides)
{
    m_hidesWhenStopped = hides;
    if (hides && !m_animating)
        setHidden(true);
}

Size ActivityIndicatorView::sizeThatFits(Size size) const
{
    return sizeOfStyle(m_style);
}

std::string ActivityIndicatorView::description() const
{
    return m_animating ? "ActivityIndicator (animating)" : "ActivityIndicator";
}

} // namespace ui
