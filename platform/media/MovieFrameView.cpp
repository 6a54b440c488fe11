/*
 * Draws the player's current video frame into this view and describes the view as a picture.
 * drawRect asks the weakly held player for the frame at its clock position, wraps the frame's RGB
 * pixels in PNG data, makes an image of it and draws it fitted and centred over the black
 * background. describe gives the view the Picture role and, when the player has a content name,
 * one element reading that name.
 */
#include "media/MovieFrameView.h"

#include "media/MoviePlayerController.h"
#include "uikit/Drawing.h"
#include "uikit/Image.h"
#include "uikit/PNGWriter.h"
#include "uikit/ViewDescription.h"

#include <algorithm>

namespace media {

namespace {

// The largest rectangle of the picture's shape that fits in the bounds, in their middle.
ui::Rect fittedRect(const ui::Rect& bounds, double width, double height)
{
    // The smaller ratio keeps both sides inside the bounds: bounds 320×200 and a 640×360 frame
    // give min(0.5, 0.556) = 0.5, so a 320×180 picture drawn 10 points below the top.
    const double scale = std::min(bounds.width() / width, bounds.height() / height);
    const double fittedWidth = width * scale;
    const double fittedHeight = height * scale;
    return ui::Rect(bounds.minX() + (bounds.width() - fittedWidth) / 2, bounds.minY() + (bounds.height() - fittedHeight) / 2,
        fittedWidth, fittedHeight);
}

} // namespace

ns::Ref<MovieFrameView> MovieFrameView::initWithPlayer(const ns::Ref<MoviePlayerController>& player, const ui::Rect& frame)
{
    initWithFrame(frame);
    m_player = player;
    setBackgroundColor(ui::Color::blackColor());
    userInteractionEnabled = false;
    return self<MovieFrameView>();
}

void MovieFrameView::drawRect(const ui::Rect& rect)
{
    ui::GraphicsContext* context = ui::GraphicsContext::current();
    auto player = m_player.lock();
    // The player is held weakly; when it is gone, or the view has no area yet, nothing is drawn
    // and only the black background shows.
    if (!context || !player || bounds().width() <= 0 || bounds().height() <= 0)
        return;
    const auto frame = player->frameAtCurrentTime();
    if (!frame)
        return;
    const auto png = ui::PNGWriter::rgb(static_cast<std::uint32_t>(frame->width), static_cast<std::uint32_t>(frame->height), frame->rgb);
    if (auto image = ui::Image::imageWithData(png))
        context->drawImage(image, fittedRect(bounds(), frame->width, frame->height));
}

ui::ViewDescription MovieFrameView::describe() const
{
    ui::ViewDescription description = ui::View::describe();
    description.role = ui::ViewRole::Picture;
    description.readOwnElementsOnly();
    // With no player or an empty content name, the picture gets no element at all.
    if (auto player = m_player.lock(); player && !player->contentName().empty())
        description.elements.push_back(ui::ViewElement { .frame = bounds(), .text = player->contentName() });
    return description;
}

} // namespace media
