/*
 * Builds a view with an image above a title and a subtitle. Both labels are centred, wrap freely
 * and share one grey, but the subtitle uses the regular font, not the bold one. Each setter
 * updates its subview and asks for layout. layoutSubviews measures the three parts and stacks the
 * non-empty ones with kVPadding between them. It centres the block vertically and gives each empty
 * part a zero frame.
 */
#include "framework/ErrorView.h"

#include "uikit/Font.h"
#include "uikit/Image.h"
#include "uikit/ImageView.h"
#include "uikit/Label.h"

#include <algorithm>

namespace fw {

namespace {

// Space between stacked parts; none is added after the last part.
constexpr double kVPadding = 20;
// The labels are inset by this on each side; the image keeps its own width.
constexpr double kHPadding = 10;
constexpr double kTitleFontSize = 18;
constexpr double kSubtitleFontSize = 14;

ns::Ref<ui::Label> makeLabel(double fontSize, const ui::Color& color)
{
    auto label = ns::alloc<ui::Label>();
    label->init();
    label->setFont(ui::Font::boldSystemFontOfSize(fontSize));
    label->setTextColor(color);
    label->setTextAlignment(ui::TextAlignment::Center);
    // Zero lines lets a label wrap to as many lines as its width needs.
    label->setNumberOfLines(0);
    label->setBackgroundColor(ui::Color::clearColor());
    label->opaque = false;
    return label;
}

} // namespace

ns::Ref<ui::View> ErrorView::initWithFrame(const ui::Rect& frame)
{
    if (!View::initWithFrame(frame))
        return nullptr;
    opaque = false;
    setBackgroundColor(ui::Color::clearColor());
    m_imageView = ns::alloc<ui::ImageView>();
    m_imageView->init();
    m_titleView = makeLabel(kTitleFontSize, ui::Color::fromRGB255(99, 109, 125));
    m_subtitleView = makeLabel(kSubtitleFontSize, ui::Color::fromRGB255(99, 109, 125));
    // makeLabel set a bold font; the subtitle swaps it for the regular one.
    m_subtitleView->setFont(ui::Font::systemFontOfSize(kSubtitleFontSize));
    addSubview(m_imageView);
    addSubview(m_titleView);
    addSubview(m_subtitleView);
    return self<ui::View>();
}

ns::Ref<ErrorView> ErrorView::initWithTitle(const std::string& title, const std::string& subtitle, const ns::Ref<ui::Image>& image)
{
    // Goes through initWithFrame so the subviews exist before the setters below use them.
    if (!initWithFrame(ui::Rect()))
        return nullptr;
    setTitle(title);
    setSubtitle(subtitle);
    setImage(image);
    return self<ErrorView>();
}

std::string ErrorView::title() const
{
    return m_titleView->text();
}

void ErrorView::setTitle(const std::string& title)
{
    m_titleView->setText(title);
    setNeedsLayout();
}

std::string ErrorView::subtitle() const
{
    return m_subtitleView->text();
}

void ErrorView::setSubtitle(const std::string& subtitle)
{
    m_subtitleView->setText(subtitle);
    setNeedsLayout();
}

ns::Ref<ui::Image> ErrorView::image() const
{
    return m_imageView->image();
}

void ErrorView::setImage(const ns::Ref<ui::Image>& image)
{
    m_imageView->setImage(image);
    setNeedsLayout();
}

// Image, title and subtitle stacked and centred as one block; an empty part takes no room.
void ErrorView::layoutSubviews()
{
    auto size = bounds().size;
    // Example: a 320-wide view gives the labels 300 to wrap in.
    double width = std::max(0.0, size.width - 2 * kHPadding);
    auto fitted = [&](const ns::Ref<ui::Label>& label) {
        return label->text().empty() ? ui::Size() : label->sizeThatFits(ui::Size { width, 0 });
    };
    ui::Size imageSize = image() ? image()->size() : ui::Size();
    ui::Size titleSize = fitted(m_titleView);
    ui::Size subtitleSize = fitted(m_subtitleView);
    // Only parts with height are counted, so there are parts − 1 gaps. Example: image 64 high,
    // title 22, empty subtitle gives parts 2 and height 64 + 22 + 20 = 106.
    int parts = (imageSize.height > 0) + (titleSize.height > 0) + (subtitleSize.height > 0);
    double height = imageSize.height + titleSize.height + subtitleSize.height + std::max(0, parts - 1) * kVPadding;
    // A block taller than the bounds starts at the top rather than above it.
    double y = std::max(0.0, (size.height - height) / 2);
    auto place = [&](const ns::Ref<ui::View>& view, ui::Size partSize, double partWidth) {
        if (partSize.height <= 0) {
            // An empty part gets a zero frame and leaves y unchanged, so it takes no room.
            view->setFrame(ui::Rect());
            return;
        }
        view->setFrame(ui::Rect((size.width - partWidth) / 2, y, partWidth, partSize.height));
        y += partSize.height + kVPadding;
    };
    place(m_imageView, imageSize, imageSize.width);
    place(m_titleView, titleSize, width);
    place(m_subtitleView, subtitleSize, width);
}

} // namespace fw
