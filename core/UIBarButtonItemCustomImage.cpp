/*
 * Turns a style code into a bar button item. Non-negative codes go straight to the platform item.
 * Negative codes pick a CustomStyle, which builds a custom button with a bundle picture, a bold
 * near-white title and the action on touch up, and that button becomes the item's custom view.
 * installBackButton builds the -1 style this way and places it on the left of the controller's
 * navigation bar.
 */
#include "core/UIBarButtonItemCustomImage.h"

#include "core/BaseViewController.h"
#include "core/UIDeviceSystemVersion.h"
#include "foundation/Bundle.h"
#include "uikit/BarButtonItem.h"
#include "uikit/Button.h"
#include "uikit/Font.h"
#include "uikit/Image.h"
#include "uikit/Label.h"

namespace {

// width is the button width at a height of 30. picture is the png resource name.
// pictureOnlyBefore7 limits the background picture to systems before 7.0. titleInset chooses a
// 5-point left title inset instead of centring.
struct CustomStyle {
    double width;
    const char* picture;
    bool pictureOnlyBefore7;
    bool titleInset;
};

// Codes below -5 fall to the default, a text button with the edit picture and a title inset. For
// example, -9 gives the same look as -2 plus the inset.
CustomStyle customStyle(std::int64_t style)
{
    switch (style) {
    case UIBarButtonItemCustomImage::kStyleBack:
        return { 60, "buttonbar_back", false, false };
    case UIBarButtonItemCustomImage::kStyleText:
        return { 60, "buttonbar_edit", true, false };
    case UIBarButtonItemCustomImage::kStyleShare:
        return { 60, "buttonbar_share", false, false };
    case UIBarButtonItemCustomImage::kStyleAction:
        return { 44, "buttonbar_action", false, false };
    case UIBarButtonItemCustomImage::kStyleSearch:
        return { 60, "buttonbar_search", false, false };
    default:
        return { 60, "buttonbar_edit", true, true };
    }
}

// Reads the png from the bundle on every call; answers null when the resource is missing.
ns::Ref<ui::Image> bundlePicture(const char* name)
{
    auto path = ns::Bundle::mainBundle().pathForResource(name, "png");
    return path ? ui::Image::imageWithContentsOfFile(*path) : nullptr;
}

} // namespace

ns::Ref<ui::BarButtonItem> UIBarButtonItemCustomImage::initWithTitleEx(const ns::Ref<ui::BarButtonItem>& item,
    const std::string& title, std::int64_t style, const ui::Action& action)
{
    // A null item yields null, so no button is built.
    if (!item)
        return nullptr;
    // Here the code is cast directly to the platform style, so it must be a value that enum
    // accepts.
    if (style >= 0)
        return item->initWithTitle(title, static_cast<ui::BarButtonItemStyle>(style), action);

    const CustomStyle look = customStyle(style);
    const bool before7 = UIDeviceSystemVersion::systemVersion() < UIDeviceSystemVersion::kVersion7;
    auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
    button->setFrame(ui::Rect(0, 0, look.width, 30));
    // For example, style -2 on system 7.0 gets no background picture and shows only its title.
    if (!look.pictureOnlyBefore7 || before7)
        button->setBackgroundImage(bundlePicture(look.picture), ui::ControlStates::Normal);
    if (look.titleInset)
        button->setTitleEdgeInsets({ 0, 5, 0, 0 });
    else
        button->contentHorizontalAlignment = ui::ContentHorizontalAlignment::Center;
    button->setTitle(title, ui::ControlStates::Normal);
    button->titleLabel()->setFont(ui::Font::boldSystemFontOfSize(before7 ? 14 : 16));
    // 253 / 255 in each channel gives an opaque near white.
    constexpr double kNearWhite = 253.0 / 255.0;
    button->setTitleColor(ui::Color(kNearWhite, kNearWhite, kNearWhite, 1), ui::ControlStates::Normal);
    button->addTarget(action, ui::ControlEvent::TouchUpInside);
    return item->initWithCustomView(button);
}

void UIBarButtonItemCustomImage::installBackButton(ui::ViewController& controller, const ui::Action& action)
{
    auto back = initWithTitleEx(ns::alloc<ui::BarButtonItem>(), "", kStyleBack, action);
    // The width is also set on the item after building it, matching the 60-point button frame.
    back->width = 60;
    BaseViewController::setLeftNavigationBarItem(controller, back, UIDeviceSystemVersion::byVersion7(-8.0, -18.0));
}
