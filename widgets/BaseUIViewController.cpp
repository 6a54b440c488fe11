/*
 * Builds a screen whose view is a themed image view of the given frame, then lays the top bar
 * across the frame's width and subscribes the screen to the theme notice. A theme change does not
 * read the notice's contents: it applies the theme the configuration holds now and hands it to the
 * view's subviews through UIThemeSupport. That hand-off is how the bar, title and buttons change
 * their images and colours. The back action works only when the screen sits in a navigation
 * controller.
 */
#include "widgets/BaseUIViewController.h"

#include "core/ConfigCfgManager.h"
#include "core/UIButtonTheme.h"
#include "core/UIImageViewTheme.h"
#include "core/UIThemeSupport.h"
#include "core/UIThemeTextViews.h"
#include "foundation/ObserveNotification.h"
#include "foundation/ThreadCheck.h"
#include "uikit/Action.h"
#include "uikit/Font.h"
#include "uikit/Label.h"
#include "uikit/NavigationController.h"

namespace {

// Bold face shared by the title (20 points) and the back button's text (13 points).
const char* const kBarFontName = "Arial-BoldMT";

// Day text colour of the title and the back button; night uses white for both.
ui::Color darkGrey()
{
    return ui::Color::fromRGB255(82, 82, 82);
}

} // namespace

ns::Ref<BaseUIViewController> BaseUIViewController::initWithFrame(const ui::Rect& frame)
{
    if (!init())
        return nullptr;
    auto screen = ns::alloc<UIImageViewTheme>();
    screen->initWithFrame(frame);
    // The view must be set before buildBar, which adds the bar to it.
    setView(screen);
    buildBar(frame.size.width);
    ns::observeNotification(self<BaseUIViewController>(), kChangeThemeNotification, &BaseUIViewController::onChangeMode);
    return self<BaseUIViewController>();
}

void BaseUIViewController::buildBar(double width)
{
    const auto me = self<BaseUIViewController>();

    NavigationBar = ns::alloc<UIImageViewTheme>();
    // The bar's parts have fixed positions inside it: the title spans 80 to 240 and the search
    // button 276 to 320, so the layout fits a 320-point width.
    NavigationBar->initWithFrame(ui::Rect(0, 0, width, kBarHeight));
    // Day and night background images given by name and extension; one is shown only once a theme
    // is applied.
    NavigationBar->setImagePathByType(ThemeInfo::kDay, "iphone_day_top", "png");
    NavigationBar->setImagePathByType(ThemeInfo::kNight, "iphone_night_top", "png");
    view()->addSubview(NavigationBar);

    titleLabel = ns::alloc<UILabelTheme>();
    titleLabel->initWithFrame(ui::Rect(80, 0, 160, kBarHeight));
    titleLabel->setTextAlignment(ui::TextAlignment::Center);
    titleLabel->setBackgroundColor(ui::Color::clearColor());
    titleLabel->setFont(ui::Font::fontWithName(kBarFontName, 20));
    titleLabel->dayTextColor = darkGrey();
    titleLabel->nightTextColor = ui::Color::whiteColor();
    NavigationBar->addSubview(titleLabel);

    btn_Back = ns::alloc<UIButtonTheme>();
    btn_Back->initWithFrame(ui::Rect(8, 5, 50, 30));
    btn_Back->addTarget(ui::Action(me, &BaseUIViewController::BackEvent), ui::ControlEvent::TouchUpInside);
    btn_Back->setTitle("返回", ui::ControlStates::Normal);
    btn_Back->titleLabel()->setFont(ui::Font::fontWithName(kBarFontName, 13));
    // Moves the title 8 points to the right inside the 50-point button.
    btn_Back->setTitleEdgeInsets(ui::EdgeInsets { 0, 8, 0, 0 });
    btn_Back->setBackGroundImagePathByType(ThemeInfo::kDay, "iphone_day_back", "png");
    btn_Back->setBackGroundImagePathByType(ThemeInfo::kNight, "iphone_night_back", "png");
    btn_Back->setTitleColorByType(ThemeInfo::kDay, darkGrey());
    btn_Back->setTitleColorByType(ThemeInfo::kNight, ui::Color::whiteColor());
    // Hidden here; a subclass must show it for the screen to offer a way back.
    btn_Back->setHidden(true);
    NavigationBar->addSubview(btn_Back);

    btn_Search = ns::alloc<UIButtonTheme>();
    btn_Search->initWithFrame(ui::Rect(276, 0, 44, 44));
    btn_Search->addTarget(ui::Action(me, &BaseUIViewController::SearchEvent), ui::ControlEvent::TouchUpInside);
    // Whole file names: the images carry their extension in the name.
    btn_Search->setImagePathByType(ThemeInfo::kDay, "iphone_day_search.png", std::nullopt);
    btn_Search->setImagePathByType(ThemeInfo::kNight, "iphone_night_search.png", std::nullopt);
    // Taking the insets as top, left, bottom, right, they leave a 19 by 19 area for the image in
    // the 44-point button.
    btn_Search->setImageEdgeInsets(ui::EdgeInsets { 14, 7, 11, 18 });
    btn_Search->setHidden(true);
    NavigationBar->addSubview(btn_Search);
}

void BaseUIViewController::BackEvent(const ns::Ref<ns::Object>&)
{
    ns::checkMainThread();
    // Without a navigation controller the tap does nothing.
    if (auto navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}

void BaseUIViewController::SearchEvent(const ns::Ref<ns::Object>&)
{
    ns::checkMainThread();
}

void BaseUIViewController::onChangeMode()
{
    ns::checkMainThread();
    // Reads the configured theme, so every screen that follows the notice applies the same one.
    chanageTheme(ConfigCfgManager::singleton().currentTheme);
}

void BaseUIViewController::chanageTheme(ns::Ref<ThemeInfo> theme)
{
    UIThemeSupport::forwardToSubviews(*view(), theme);
}

bool BaseUIViewController::shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation orientation)
{
    // Portrait only; upside-down and both landscape orientations are refused.
    return orientation == ui::InterfaceOrientation::Portrait;
}
