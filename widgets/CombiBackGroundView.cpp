/*
 * Stacks three image views in the frame and keeps, for each theme and position, a name and suffix
 * pair that chanageTheme turns into images. imageName maps a type and position to the pair of
 * fields to read or write. setImagePathByType and chanageTheme both go through it, so they reject
 * the same unknown values. Touches are not handled here: they are passed to the weakly held
 * delegate when it is a responder.
 */
#include "widgets/CombiBackGroundView.h"

#include "core/UIThemeSupport.h"
#include "foundation/ThreadCheck.h"
#include "uikit/Image.h"
#include "uikit/ImageView.h"

#include <algorithm>

ns::Ref<ui::View> CombiBackGroundView::initWithFrame(const ui::Rect& frame)
{
    if (!ui::View::initWithFrame(frame))
        return nullptr;
    const double width = frame.size.width;
    const double height = frame.size.height;
    // Parts are added in the order they are made, so top, middle and bottom stack in that order.
    const auto makePart = [this](const ui::Rect& rect) {
        auto part = ns::alloc<ui::ImageView>();
        part->initWithFrame(rect);
        addSubview(part);
        return part;
    };
    topview = makePart(ui::Rect(0, 0, width, kCapHeight));
    // Example: a 40-point frame gives a 14-point middle at y 13; a 20-point frame gives a 0-point
    // middle, and the bottom cap starts at 7, overlapping the top one.
    middleview = makePart(ui::Rect(0, kCapHeight, width, std::max(0.0, height - 2 * kCapHeight)));
    bottomview = makePart(ui::Rect(0, height - kCapHeight, width, kCapHeight));
    isUseColor = false;
    return self<ui::View>();
}

CombiBackGroundView::ImageName CombiBackGroundView::imageName(std::int32_t type, std::int32_t position)
{
    const bool day = type == ThemeInfo::kDay;
    // A type other than day or night gets null fields, which the setter then ignores.
    if (!day && type != ThemeInfo::kNight)
        return { nullptr, nullptr };
    switch (position) {
    case kTop:
        return day ? ImageName { &dayTopImagePath, &dayTopImageSuffix } : ImageName { &nightTopImagePath, &nightTopImageSuffix };
    case kMiddle:
        return day ? ImageName { &dayMiddleImagePath, &dayMiddleImageSuffix }
                   : ImageName { &nightMiddleImagePath, &nightMiddleImageSuffix };
    case kBottom:
        return day ? ImageName { &dayBottomImagePath, &dayBottomImageSuffix }
                   : ImageName { &nightBottomImagePath, &nightBottomImageSuffix };
    default:
        return { nullptr, nullptr };
    }
}

void CombiBackGroundView::setImagePathByType(std::int32_t type, const std::optional<std::string>& name,
    const std::optional<std::string>& suffix, std::int32_t position)
{
    const ImageName fields = imageName(type, position);
    // Unknown type or position: nothing is stored.
    if (!fields.name)
        return;
    *fields.name = name;
    *fields.suffix = suffix;
}

void CombiBackGroundView::chanageTheme(ns::Ref<ThemeInfo> theme)
{
    // Every theme other than day shows the night images.
    const std::int32_t type = UIThemeSupport::isDay(theme) ? ThemeInfo::kDay : ThemeInfo::kNight;
    for (const std::int32_t position : { kTop, kMiddle, kBottom }) {
        const ImageName fields = imageName(type, position);
        // A position with no name keeps whatever its part shows now.
        if (!*fields.name)
            continue;
        ui::ImageView* part = position == kTop ? topview.get() : position == kMiddle ? middleview.get() : bottomview.get();
        if (!part)
            continue;
        // An image that fails to load still replaces the part's image, with none.
        const auto image = UIThemeSupport::loadImage(*fields.name, *fields.suffix, false);
        // With isUseColor the middle tiles the image as its background colour instead, and a
        // missing image removes that colour; the middle's own image stays as it was.
        if (position != kMiddle || !isUseColor)
            part->setImage(image);
        else if (image)
            part->setBackgroundColor(ui::Color::withPatternImage(image));
        else
            part->setBackgroundColor(std::nullopt);
    }
    UIThemeSupport::forwardToSubviews(*this, theme);
}

ns::Ref<ui::Responder> CombiBackGroundView::touchDelegate() const
{
    // Null when the delegate is gone or is not a responder, and the touches are then dropped.
    return std::dynamic_pointer_cast<ui::Responder>(m_delegate.lock());
}

void CombiBackGroundView::touchesBegan(const ui::Touches& touches)
{
    if (auto listener = touchDelegate())
        listener->touchesBegan(touches);
}

void CombiBackGroundView::touchesEnded(const ui::Touches& touches)
{
    ns::checkMainThread();
    if (auto listener = touchDelegate())
        listener->touchesEnded(touches);
}
