// Appearance proxies: settings made for bars inside a container class reach only bars in such a
// container (subclasses included), plain settings reach every bar of the class, and the container's
// settings win over the plain ones.

#include "ControllerFixture.h"

#include "uikit/Appearance.h"
#include "uikit/Image.h"
#include "uikit/NavigationBar.h"
#include "uikit/NavigationController.h"
#include "uikit/TabBarController.h"
#include "uikit/Toolbar.h"

#include "support/TestBundle.h"

using kit_testing::ControllerFixture;
using ui::Appearance;
using ui::Color;

namespace {

class ShellTabBarController : public ui::TabBarController { };

class AppearanceTest : public ControllerFixture {
protected:
    // A navigation stack, in a tab bar controller of the given kind or alone, shown in the window.
    template <class Tabs>
    ns::Ref<ui::NavigationBar> barInside()
    {
        auto navigation = ns::alloc<ui::NavigationController>()->initWithRootViewController(controller("root"));
        auto tabs = ns::alloc<Tabs>();
        tabs->init();
        tabs->setViewControllers({ navigation });
        showInWindow(tabs);
        return navigation->navigationBar();
    }
    ns::Ref<ui::NavigationBar> barAlone()
    {
        auto navigation = ns::alloc<ui::NavigationController>()->initWithRootViewController(controller("root"));
        showInWindow(navigation);
        return navigation->navigationBar();
    }

    const Color navigationColour { 0.1, 0.2, 0.3, 1 };
};

TEST_F(AppearanceTest, ContainedProxyReachesOnlyBarsInThatContainer)
{
    auto proxy = Appearance::whenContainedIn<ui::NavigationBar, ui::TabBarController>();
    EXPECT_EQ(proxy, (Appearance::whenContainedIn<ui::NavigationBar, ui::TabBarController>())) << "one proxy per pair";
    proxy->barTintColor = navigationColour;
    proxy->backgroundColor = navigationColour;

    auto inside = barInside<ui::TabBarController>();
    EXPECT_EQ(inside->barTintColor, navigationColour);
    EXPECT_EQ(inside->backgroundColor(), navigationColour);

    // Another bar class in the same container takes nothing from the navigation bar's proxy.
    auto toolbar = ns::alloc<ui::Toolbar>();
    toolbar->initWithFrame(ui::Rect(0, 0, 320, 44));
    inside->superview()->addSubview(toolbar);
    EXPECT_FALSE(toolbar->barTintColor.has_value());

    auto inSubclass = barInside<ShellTabBarController>();
    EXPECT_EQ(inSubclass->barTintColor, navigationColour) << "a subclass of the container counts";

    auto alone = barAlone();
    EXPECT_FALSE(alone->barTintColor.has_value());
    EXPECT_FALSE(alone->backgroundColor().has_value());

}

TEST_F(AppearanceTest, ContainedSettingsWinOverPlainOnes)
{
    const Color plain { 1, 0, 0, 1 };
    Appearance::forClass<ui::NavigationBar>()->tintColor = plain;
    Appearance::forClass<ui::NavigationBar>()->barTintColor = plain;
    Appearance::whenContainedIn<ui::NavigationBar, ui::TabBarController>()->barTintColor = navigationColour;

    auto inside = barInside<ui::TabBarController>();
    EXPECT_EQ(inside->tintColor, plain);
    EXPECT_EQ(inside->barTintColor, navigationColour);
    auto alone = barAlone();
    EXPECT_EQ(alone->barTintColor, plain);
}

TEST_F(AppearanceTest, BackgroundImageIsKeptPerBarMetrics)
{
    auto image = ui::Image::imageWithData(ns::Data {
        0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R', 0, 0, 1, 0x40, 0, 0, 0, 44, 8, 6, 0, 0, 0 });
    ASSERT_TRUE(image);
    Appearance::whenContainedIn<ui::NavigationBar, ui::TabBarController>()->setBackgroundImage(image, ui::BarMetrics::Default);

    auto inside = barInside<ui::TabBarController>();
    EXPECT_EQ(inside->backgroundImageForBarMetrics(ui::BarMetrics::Default), image);
    EXPECT_EQ(inside->backgroundImageForBarMetrics(ui::BarMetrics::LandscapePhone), nullptr);
    EXPECT_EQ(barAlone()->backgroundImageForBarMetrics(ui::BarMetrics::Default), nullptr);
}

} // namespace
