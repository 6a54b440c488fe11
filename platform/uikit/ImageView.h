#pragma once
// A view that shows an image (or its highlighted image while highlighted), placed by the view's content
// mode. Image views do not take touches unless userInteractionEnabled is set, like the platform's.
// animationImages are kept with their duration and a running flag; nothing cycles through them.
// sizeThatFits is the image's size. Main thread only.

#include "uikit/View.h"

#include <vector>

namespace ui {

class Image;

class ImageView : public View {
public:
    ImageView();
    ns::Ref<View> initWithFrame(const Rect& frame) override;
    // The frame takes the image's size at the origin.
    ns::Ref<ImageView> initWithImage(const ns::Ref<Image>& image);
    ns::Ref<ImageView> initWithImage(const ns::Ref<Image>& image, const ns::Ref<Image>& highlightedImage);

    // Setting an image does not change the frame.
    const ns::Ref<Image>& image() const { return m_image; }
    void setImage(const ns::Ref<Image>& image);
    const ns::Ref<Image>& highlightedImage() const { return m_highlightedImage; }
    void setHighlightedImage(const ns::Ref<Image>& image);
    bool isHighlighted() const { return m_highlighted; }
    void setHighlighted(bool highlighted);
    // What is shown now: the highlighted image while highlighted (when there is one), else the image.
    ns::Ref<Image> displayedImage() const;

    std::vector<ns::Ref<Image>> animationImages;
    std::vector<ns::Ref<Image>> highlightedAnimationImages;
    double animationDuration = 0;
    std::int64_t animationRepeatCount = 0;
    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return m_animating; }

    // Where the displayed image is drawn in the bounds for the content mode.
    Rect imageRect() const;
    Size sizeThatFits(Size size) const override;
    void drawRect(const Rect& rect) override;
    std::string description() const override;
    // Reads as its image's name ("(picture)" when it has none but a tap recogniser, which it then takes);
    // paints the image where imageRect() places it.
    ViewDescription describe() const override;

private:
    ns::Ref<Image> m_image;
    ns::Ref<Image> m_highlightedImage;
    bool m_highlighted = false;
    bool m_animating = false;
};

} // namespace ui
