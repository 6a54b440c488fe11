/*
 * Builds a button from a title label and an image view kept as subviews. Titles, title colours,
 * shadow colours, images and background images are each stored per control state. Every setter
 * stores into its map and calls updateContent, which pushes the current values into the label and
 * image view and lays them out; enabled, selected and highlighted changes take the same path.
 * Layout places the image and the title side by side inside the content rectangle by the content
 * alignments. describe reports the button as a single control element together with its drawings.
 */
#include "uikit/Button.h"

#include "foundation/Format.h"
#include "uikit/Drawing.h"
#include "uikit/Font.h"
#include "uikit/Image.h"
#include "uikit/ImageView.h"
#include "uikit/Label.h"
#include "uikit/ViewDescription.h"

#include <algorithm>

namespace ui {

namespace {

// Answers the value stored for the exact state, else the Normal one, else null. States match as
// whole keys, so a combined state with no entry of its own falls back to Normal, not to one of its
// parts.
template <class V>
const V* lookUp(const std::map<ControlState, V>& values, ControlState state)
{
    if (auto found = values.find(state); found != values.end())
        return &found->second;
    if (auto normal = values.find(ControlStates::Normal); normal != values.end())
        return &normal->second;
    return nullptr;
}

// An empty optional erases the state's entry, so lookups for that state fall back to Normal again.
template <class V>
void store(std::map<ControlState, V>& values, const std::optional<V>& value, ControlState state)
{
    if (value)
        values[state] = *value;
    else
        values.erase(state);
}

// Width and height never go below zero. For example, a 40-wide rectangle with left 30 and right 20
// gives width 0, starting at x + 30.
Rect inset(const Rect& rect, const EdgeInsets& insets)
{
    return Rect(rect.minX() + insets.left, rect.minY() + insets.top, std::max(0.0, rect.width() - insets.left - insets.right),
        std::max(0.0, rect.height() - insets.top - insets.bottom));
}

} // namespace

// The label and the image view exist from construction but are set up only in initWithFrame, which
// must run before the button is used.
Button::Button()
    : m_titleLabel(ns::alloc<Label>())
    , m_imageView(ns::alloc<ImageView>())
{
}

ns::Ref<View> Button::initWithFrame(const Rect& frame)
{
    Control::initWithFrame(frame);
    opaque = false;
    m_titleLabel->initWithFrame(Rect());
    m_titleLabel->setFont(Font::systemFontOfSize(Font::buttonFontSize()));
    m_titleLabel->setTextAlignment(TextAlignment::Center);
    m_titleLabel->setLineBreakMode(LineBreakMode::TailTruncation);
    m_imageView->initWithFrame(Rect());
    // The white Normal title colour is the default that every other state falls back to.
    m_titleColors[ControlStates::Normal] = Color::whiteColor();
    // The image view is added first, so the title label sits above it.
    addSubview(m_imageView);
    addSubview(m_titleLabel);
    updateContent();
    return self<View>();
}

ns::Ref<Button> Button::buttonWithType(ButtonType type)
{
    auto button = ns::alloc<Button>();
    // The type is set before initWithFrame. For a rounded rect the look then replaces the
    // defaults, and updateContent runs again so the label takes the new title colours.
    button->m_type = type;
    button->initWithFrame(Rect());
    if (type == ButtonType::RoundedRect) {
        button->setBackgroundColor(Color::whiteColor());
        button->m_titleLabel->setFont(Font::boldSystemFontOfSize(Font::buttonFontSize()));
        button->m_titleColors[ControlStates::Normal] = Color(0.196, 0.310, 0.522);
        button->m_titleColors[ControlStates::Highlighted] = Color::whiteColor();
        button->updateContent();
    }
    return button;
}

void Button::setTitle(const std::optional<std::string>& title, ControlState state)
{
    store(m_titles, title, state);
    updateContent();
}

void Button::setTitleColor(const std::optional<Color>& color, ControlState state)
{
    store(m_titleColors, color, state);
    updateContent();
}

void Button::setTitleShadowColor(const std::optional<Color>& color, ControlState state)
{
    store(m_titleShadowColors, color, state);
    updateContent();
}

void Button::setImage(const ns::Ref<Image>& image, ControlState state)
{
    // A null image is passed as no value, so it erases the state's entry instead of storing null.
    store(m_images, image ? std::optional(image) : std::nullopt, state);
    updateContent();
}

void Button::setBackgroundImage(const ns::Ref<Image>& image, ControlState state)
{
    store(m_backgroundImages, image ? std::optional(image) : std::nullopt, state);
    // Background images are painted by drawRect, not by a subview, so a redisplay is enough.
    setNeedsDisplay();
}

std::optional<std::string> Button::titleForState(ControlState state) const
{
    const std::string* title = lookUp(m_titles, state);
    return title ? std::optional(*title) : std::nullopt;
}

std::optional<Color> Button::titleColorForState(ControlState state) const
{
    const Color* color = lookUp(m_titleColors, state);
    return color ? std::optional(*color) : std::nullopt;
}

std::optional<Color> Button::titleShadowColorForState(ControlState state) const
{
    const Color* color = lookUp(m_titleShadowColors, state);
    return color ? std::optional(*color) : std::nullopt;
}

ns::Ref<Image> Button::imageForState(ControlState state) const
{
    const ns::Ref<Image>* image = lookUp(m_images, state);
    return image ? *image : nullptr;
}

ns::Ref<Image> Button::backgroundImageForState(ControlState state) const
{
    const ns::Ref<Image>* image = lookUp(m_backgroundImages, state);
    return image ? *image : nullptr;
}

void Button::setContentEdgeInsets(const EdgeInsets& insets)
{
    m_contentEdgeInsets = insets;
    // Insets take effect at once through a direct relayout.
    layoutSubviews();
}

void Button::setTitleEdgeInsets(const EdgeInsets& insets)
{
    m_titleEdgeInsets = insets;
    layoutSubviews();
}

void Button::setImageEdgeInsets(const EdgeInsets& insets)
{
    m_imageEdgeInsets = insets;
    layoutSubviews();
}

void Button::setEnabled(bool enabled)
{
    Control::setEnabled(enabled);
    updateContent();
}

void Button::setSelected(bool selected)
{
    Control::setSelected(selected);
    updateContent();
}

void Button::setHighlighted(bool highlighted)
{
    Control::setHighlighted(highlighted);
    updateContent();
}

void Button::setFrame(const Rect& frame)
{
    Control::setFrame(frame);
    // Relaying out on every frame change keeps the subviews in step with the new bounds.
    layoutSubviews();
}

void Button::updateContent()
{
    const std::optional<std::string> title = currentTitle();
    m_titleLabel->setText(title.value_or(""));
    // The label hides when the title is missing or empty; its text is then empty, so titleSize
    // reads zero and the image is placed alone.
    m_titleLabel->setHidden(!title || title->empty());
    m_titleLabel->setTextColor(currentTitleColor().value_or(Color::whiteColor()));
    m_titleLabel->shadowColor = currentTitleShadowColor();
    // The offset is flipped only when the wanted reversal differs from the one already applied, so
    // repeated calls while highlighted do not flip it back. An offset of (0,-1) becomes (0,1) on
    // highlight and returns on release.
    const bool reverse = isHighlighted() && reversesTitleShadowWhenHighlighted;
    if (reverse != m_shadowReversed) {
        m_titleLabel->shadowOffset = { -m_titleLabel->shadowOffset.width, -m_titleLabel->shadowOffset.height };
        m_shadowReversed = reverse;
    }
    const ns::Ref<Image> image = currentImage();
    m_imageView->setImage(image);
    m_imageView->setHidden(!image);
    setNeedsDisplay();
    layoutSubviews();
}

Size Button::titleSize() const
{
    // Empty text measures as zero, so a hidden title takes no width in layout or in sizeThatFits.
    if (m_titleLabel->text().empty())
        return {};
    return TextMetrics::sizeWithFont(m_titleLabel->text(), *m_titleLabel->font());
}

Size Button::imageSize() const
{
    const ns::Ref<Image> image = currentImage();
    return image ? image->size() : Size {};
}

Rect Button::backgroundRectForBounds(const Rect& bounds) const
{
    return bounds;
}

Rect Button::contentRectForBounds(const Rect& bounds) const
{
    return inset(bounds, m_contentEdgeInsets);
}

// The image and the title sit side by side, as one group placed by the content alignment; each keeps to
// its own part of the content rectangle less its insets.
Rect Button::imageRectForContentRect(const Rect& contentRect) const
{
    // The image is cut to the area on each side, while the group counts the whole title. With
    // Center alignment, a 20-wide image and a 60-wide title in a 100-wide area start the image at
    // minX + 10.
    const Rect area = inset(contentRect, m_imageEdgeInsets);
    Size image = imageSize();
    const Size title = titleSize();
    image.width = std::min(image.width, area.width());
    image.height = std::min(image.height, area.height());
    const double group = image.width + title.width;
    double x = area.minX();
    switch (contentHorizontalAlignment) {
    case ContentHorizontalAlignment::Center:
        // A group wider than the area starts at the area's left edge instead of spilling past it;
        // Left and Fill keep that edge too.
        x = area.minX() + std::max(0.0, (area.width() - group) / 2);
        break;
    case ContentHorizontalAlignment::Right:
        x = std::max(area.minX(), area.maxX() - group);
        break;
    case ContentHorizontalAlignment::Left:
    case ContentHorizontalAlignment::Fill:
        break;
    }
    double y = area.minY();
    switch (contentVerticalAlignment) {
    case ContentVerticalAlignment::Center:
        y = area.minY() + (area.height() - image.height) / 2;
        break;
    case ContentVerticalAlignment::Bottom:
        y = area.maxY() - image.height;
        break;
    case ContentVerticalAlignment::Fill:
        // Fill stretches only the image's height; y stays at the top.
        image.height = area.height();
        break;
    case ContentVerticalAlignment::Top:
        break;
    }
    return Rect(x, y, image.width, image.height);
}

Rect Button::titleRectForContentRect(const Rect& contentRect) const
{
    const Rect area = inset(contentRect, m_titleEdgeInsets);
    const double imageWidth = imageSize().width;
    Size title = titleSize();
    // The title gets the room left after the image's uncut width, and Fill gives it all of that
    // room.
    const double room = std::max(0.0, area.width() - imageWidth);
    title.width = contentHorizontalAlignment == ContentHorizontalAlignment::Fill ? room : std::min(title.width, room);
    title.height = std::min(title.height, area.height());
    const double group = imageWidth + title.width;
    // The title starts right after the image, and each alignment places the same group as
    // imageRect does. With equal insets, Right alignment in an area 0..100 with a 20-wide image
    // and a 30-wide title gives group 50 and x = 50 + 20 = 70.
    double x = area.minX() + imageWidth;
    if (contentHorizontalAlignment == ContentHorizontalAlignment::Center)
        x = area.minX() + std::max(0.0, (area.width() - group) / 2) + imageWidth;
    else if (contentHorizontalAlignment == ContentHorizontalAlignment::Right)
        x = std::max(area.minX(), area.maxX() - group) + imageWidth;
    double y = area.minY();
    if (contentVerticalAlignment == ContentVerticalAlignment::Center)
        y = area.minY() + (area.height() - title.height) / 2;
    else if (contentVerticalAlignment == ContentVerticalAlignment::Bottom)
        y = area.maxY() - title.height;
    else if (contentVerticalAlignment == ContentVerticalAlignment::Fill)
        title.height = area.height();
    return Rect(x, y, title.width, title.height);
}

void Button::layoutSubviews()
{
    // Both rects come from the same content rectangle, so the content insets apply before the
    // image's and title's own insets.
    const Rect content = contentRectForBounds(bounds());
    m_imageView->setFrame(imageRectForContentRect(content));
    m_titleLabel->setFrame(titleRectForContentRect(content));
}

Size Button::sizeThatFits(Size size) const
{
    // The proposed size is ignored; the answer is the image and title side by side plus the
    // content insets only. A 20×20 image, a 60×18 title and insets of 5 all round give 90×30.
    const Size image = imageSize();
    const Size title = titleSize();
    const double width = image.width + title.width + m_contentEdgeInsets.left + m_contentEdgeInsets.right;
    const double height = std::max(image.height, title.height) + m_contentEdgeInsets.top + m_contentEdgeInsets.bottom;
    return { width, height };
}

void Button::drawRect(const Rect& rect)
{
    GraphicsContext* context = GraphicsContext::current();
    if (!context)
        return;
    // Only the background image is drawn here; the title and the image are subviews and draw
    // themselves.
    if (auto background = currentBackgroundImage())
        context->drawImage(background, backgroundRectForBounds(bounds()));
}

std::string Button::description() const
{
    return ns::format("Button \"%@\"", currentTitle().value_or(""));
}

ViewDescription Button::describe() const
{
    ViewDescription description = View::describe();
    description.role = ViewRole::Button;
    description.readOwnElementsOnly();
    // The text falls back from the accessibility label to the title, the image's name, the
    // background image's name and finally "button". An empty accessibility label also falls
    // through to the image names.
    std::string text = accessibilityLabel.value_or(currentTitle().value_or(""));
    if (text.empty())
        text = imageNameOf(currentImage());
    if (text.empty())
        text = imageNameOf(currentBackgroundImage());
    if (text.empty())
        text = "button";
    // The element shows its text in brackets when inert and is marked " *" while selected. A
    // disabled button gets no tap.
    description.elements.push_back(ViewElement { .kind = ViewElement::Kind::Control,
        .frame = bounds(),
        .text = text,
        .inertText = "[" + text + "]",
        .mark = isSelected() ? " *" : "",
        .tap = isEnabled() ? fingerTap(*this) : nullptr });
    // Drawings from the last display are dropped and rebuilt: for RoundedRect two shapes over the
    // bounds, white then light grey, and then the background image over them.
    description.drawings.clear();
    if (m_type == ButtonType::RoundedRect) {
        description.drawings.push_back(ShapeDrawing { bounds(), Color::whiteColor(), 8 });
        description.drawings.push_back(ShapeDrawing { bounds(), Color::lightGrayColor(), 8, 1 });
    }
    if (auto background = currentBackgroundImage())
        description.drawings.push_back(PictureDrawing { backgroundRectForBounds(bounds()), background });
    return description;
}

} // namespace ui
