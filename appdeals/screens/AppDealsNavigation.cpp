/*
 * Sets the navigation titles and the back button of the app-deals screens; both kinds of title
 * share one helper that differs only in font size, 22 for screens and 18 for controllers such as
 * the mail composer's top screen.
 */
#include "appdeals/screens/AppDealsNavigation.h"

#include "core/BaseViewController.h"
#include "core/UIBarButtonItemCustomImage.h"
#include "uikit/Font.h"
#include "uikit/Label.h"
#include "uikit/NavigationItem.h"
#include "uikit/ViewController.h"

namespace {

constexpr double kTitleFontSize = 22;
constexpr double kControllerTitleFontSize = 18;

void setTitleLabel(ui::ViewController& controller, const std::string& text, double fontSize)
{
    auto label = BaseViewController::navigationTitleLabel(text, ui::Font::systemFontOfSize(fontSize));
    // The plain title is set as well as the label, so anything that reads the controller's title
    // still gets the text.
    controller.setTitle(text);
    controller.navigationItem()->setTitleView(label);
}

} // namespace

void AppDealsNavigation::setTitleEx(ui::ViewController& controller, const std::string& text)
{
    setTitleLabel(controller, text, kTitleFontSize);
}

void AppDealsNavigation::setControllerTitle(ui::ViewController& controller, const std::string& text)
{
    setTitleLabel(controller, text, kControllerTitleFontSize);
}

void AppDealsNavigation::installBackButton(ui::ViewController& controller, const ui::Action& action)
{
    UIBarButtonItemCustomImage::installBackButton(controller, action);
}
