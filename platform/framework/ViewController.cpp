/*
 * Supplies the base screen behaviour: the navigator initialiser defers to the plain nib
 * initialiser, frozen state is copied out and in unchanged, and the appearance callbacks apply the
 * optional bar styles and keep the two appearance flags.
 */
#include "framework/ViewController.h"

#include "uikit/NavigationBar.h"
#include "uikit/NavigationController.h"

namespace fw {

ns::Ref<ui::ViewController> ViewController::initWithNavigatorURL(const std::string& url, const ns::Dictionary& query)
{
    (void)url;
    (void)query;
    return initWithNibName(std::nullopt, nullptr);
}

void ViewController::persistView(ns::Dictionary& state)
{
    // Entries the caller already put in the state stay, unless frozenState has the same key, which
    // then overwrites them.
    for (const auto& [key, value] : frozenState)
        state[key] = value;
}

void ViewController::restoreView(const ns::Dictionary& state)
{
    frozenState = state;
}

void ViewController::viewWillAppear(bool animated)
{
    ui::ViewController::viewWillAppear(animated);
    // Cleared again by viewDidAppear or viewWillDisappear, whichever comes first.
    m_isViewAppearing = true;
    if (auto navigation = navigationController()) {
        auto bar = navigation->navigationBar();
        if (navigationBarStyle)
            bar->barStyle = *navigationBarStyle;
        if (navigationBarTintColor)
            bar->tintColor = *navigationBarTintColor;
    }
    if (statusBarStyle)
        ui::Application::sharedApplication().setStatusBarStyle(*statusBarStyle, animated);
}

void ViewController::viewDidAppear(bool animated)
{
    ui::ViewController::viewDidAppear(animated);
    m_isViewAppearing = false;
    m_hasViewAppeared = true;
}

void ViewController::viewWillDisappear(bool animated)
{
    ui::ViewController::viewWillDisappear(animated);
    m_isViewAppearing = false;
}

} // namespace fw
