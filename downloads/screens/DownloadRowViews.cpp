/*
 * Small builders for the download screens: a styled label on a clear background, a picture view
 * used as decoration, and a picture read straight from the bundle's file.
 */
#include "downloads/screens/DownloadRowViews.h"

#include "foundation/Bundle.h"
#include "uikit/Font.h"
#include "uikit/Image.h"
#include "uikit/ImageView.h"
#include "uikit/Label.h"

ns::Ref<ui::Label> makeDownloadLabel(const ui::Rect& frame, const std::string& fontName, double fontSize, const ui::Color& color,
    ui::TextAlignment alignment)
{
    // The label's initialiser returns a plain view reference, which is cast back to the label
    // type.
    auto label = std::static_pointer_cast<ui::Label>(ns::alloc<ui::Label>()->initWithFrame(frame));
    label->setFont(ui::Font::fontWithName(fontName, fontSize));
    label->setTextColor(color);
    label->setTextAlignment(alignment);
    label->setBackgroundColor(ui::Color::clearColor());
    return label;
}

ns::Ref<ui::ImageView> makeDownloadDecoration(const ui::Rect& frame, const ns::Ref<ui::Image>& image)
{
    auto view = std::static_pointer_cast<ui::ImageView>(ns::alloc<ui::ImageView>()->initWithFrame(frame));
    view->setImage(image);
    // The decoration gets an empty accessibility label rather than none.
    view->accessibilityLabel = std::string();
    return view;
}

ns::Ref<ui::Image> bundlePicture(const char* name)
{
    const auto path = ns::Bundle::mainBundle().pathForResource(name, "png");
    // Without a path no file is read and the result is null.
    return path ? ui::Image::imageWithContentsOfFile(*path) : nullptr;
}
