/*
 * Builds the phone footer's label, arrow layer and grey spinner around a centred point, then sets
 * the pull length to 50.
 */
#include "core/LoadMoreView_iphone.h"

#include "uikit/ActivityIndicatorView.h"
#include "uikit/Font.h"
#include "uikit/Image.h"
#include "uikit/Label.h"
#include "uikit/Layer.h"

ns::Ref<ui::View> LoadMoreView_iphone::initWithFrame(const ui::Rect& frame)
{
    if (!LoadMoreViewBase::initWithFrame(frame))
        return nullptr;
    // For a width of 320, left is 135: the label spans 135 to 235, and both the arrow and the
    // spinner start at 106.
    const double left = (frame.width() - 50) * 0.5;

    lblShowMore = ns::alloc<ui::Label>();
    lblShowMore->initWithFrame(ui::Rect(left, 15, 100, 17));
    lblShowMore->setFont(ui::Font::fontWithName("Arial", 15));
    lblShowMore->setBackgroundColor(ui::Color::clearColor());
    lblShowMore->setTextColor(ui::Color::blackColor());
    lblShowMore->setText("显示更多");
    addSubview(lblShowMore);

    arrowImage = ns::alloc<ui::Layer>();
    arrowImage->frame = ui::Rect(left - 29, 10, 18, 29);
    arrowImage->contentsGravity = "resizeAspect";
    // The arrow is a layer, not a view, so the base class can rotate and hide it inside
    // transactions.
    arrowImage->contents = ui::Image::imageNamed("loadarrow_iphone.png");
    layer()->addSublayer(arrowImage);

    loadingView = ns::alloc<ui::ActivityIndicatorView>()->initWithActivityIndicatorStyle(ui::ActivityIndicatorViewStyle::Gray);
    loadingView->setFrame(ui::Rect(left - 29, 15, 18, 18));
    addSubview(loadingView);

    // This replaces the zero set by the base init, so this footer arms only after a 50-point
    // overdrag.
    loadLength = 50;
    return self<ui::View>();
}
