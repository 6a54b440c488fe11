#include "shell/WebViewController.h"

#include "shell/TabBarController.h"
#include "core/UIBarButtonItemCustomImage.h"
#include "uikit/NavigationController.h"
#include "uikit/SwipeGestureRecognizer.h"
#include "uikit/View.h"

ns::Ref<ui::ViewController> WebViewController::initWithNibName(const std::optional<std::string>& nibName, const ns::Ref<ns::Object>& bundle)
{
    if (!fw::WebController::initWithNibName(nibName, bundle))
        return nullptr;
    // The tab buttons slide away while the page is shown: its view, and the toolbar at its bottom, take
    // their place.
    hidesBottomBarWhenPushed = true;
    UIBarButtonItemCustomImage::installBackButton(*this, ui::Action(self<WebViewController>(), &WebViewController::reply));
    return self<WebViewController>();
}

void WebViewController::loadView()
{
    fw::WebController::loadView();
    auto swipe = ns::alloc<ui::SwipeGestureRecognizer>();
    swipe->initWithTarget(ui::Action(self<WebViewController>(), &WebViewController::handleSwipeFrom));
    swipe->direction = ui::SwipeDirections::Right;
    view()->addGestureRecognizer(swipe);
}

void WebViewController::viewDidAppear(bool animated)
{
    fw::WebController::viewDidAppear(animated);
    if (auto tabBar = TabBarController::lookUp())
        tabBar->showTabBar(false);
}

void WebViewController::viewWillDisappear(bool animated)
{
    fw::WebController::viewWillDisappear(animated);
    if (auto tabBar = TabBarController::lookUp())
        tabBar->showTabBar(true);
}

void WebViewController::handleSwipeFrom(const ns::Ref<ns::Object>& recognizer)
{
    auto swipe = std::dynamic_pointer_cast<ui::SwipeGestureRecognizer>(recognizer);
    if (swipe && swipe->state() == ui::GestureRecognizer::State::Ended && swipe->direction == ui::SwipeDirections::Right)
        reply();
}

void WebViewController::reply()
{
    if (auto navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}
