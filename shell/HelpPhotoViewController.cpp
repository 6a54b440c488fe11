/*
 * Shows the help pictures in a photo browser. initWithNibName sets the title, the back button and
 * the list of five bundle addresses, and viewDidLoad turns each address into one 320 by 480 photo
 * of a single source. Appearing hides the tab buttons and disappearing shows them again.
 */
#include "shell/HelpPhotoViewController.h"

#include "foundation/Bundle.h"
#include "shell/HelpPhoto.h"
#include "shell/HelpPhotoSource.h"
#include "shell/TabBarController.h"
#include "core/BaseViewController.h"
#include "core/UIBarButtonItemCustomImage.h"
#include "uikit/Font.h"
#include "uikit/Label.h"
#include "uikit/NavigationController.h"
#include "uikit/NavigationItem.h"

namespace {
constexpr ui::Size kPictureSize { 320, 480 };
}

ns::Ref<ui::ViewController> HelpPhotoViewController::initWithNibName(const std::optional<std::string>& nibName, const ns::Ref<ns::Object>& bundle)
{
    // A failed base initialisation returns null, leaving the title, back button and list unset.
    if (!fw::PhotoViewController::initWithNibName(nibName, bundle))
        return nullptr;
    setTitleEx(ns::Bundle::mainBundle().localizedStringForKey("MyHelp"));
    UIBarButtonItemCustomImage::installBackButton(*this, ui::Action(self<HelpPhotoViewController>(), &HelpPhotoViewController::reply));
    helpphotoArray = std::vector<std::string> { "bundle://helpphoto_one.png", "bundle://helpphoto_two.png",
        "bundle://helpphoto_three.png", "bundle://helpphoto_four.png", "bundle://helpphoto_five.png" };
    return self<HelpPhotoViewController>();
}

void HelpPhotoViewController::setTitleEx(const std::string& text)
{
    setTitle(text);
    // White like every other title: the app's bar picture is red.
    navigationItem()->setTitleView(BaseViewController::navigationTitleLabel(text, ui::Font::systemFontOfSize(22)));
}

void HelpPhotoViewController::viewDidLoad()
{
    fw::PhotoViewController::viewDidLoad();
    HelpPhotoSource::Photos photos;
    // value_or turns a list dropped by a memory warning into an empty loop, so the source is still
    // built, just with no photos.
    for (const std::string& url : helpphotoArray.value_or(std::vector<std::string> {}))
        photos.push_back(ns::alloc<HelpPhoto>()->initWithURL(url, std::nullopt, kPictureSize));
    // Type 0 and no second photo list.
    auto source = ns::alloc<HelpPhotoSource>()->initWithType(0, ns::Bundle::mainBundle().localizedStringForKey("HelpPhoto"),
        photos, std::nullopt);
    setPhotoSource(source);
}

void HelpPhotoViewController::viewDidAppear(bool animated)
{
    fw::PhotoViewController::viewDidAppear(animated);
    // When no tab bar controller is found, nothing is hidden.
    if (auto tabBar = TabBarController::lookUp())
        tabBar->showTabBar(false);
}

void HelpPhotoViewController::viewWillDisappear(bool animated)
{
    fw::PhotoViewController::viewWillDisappear(animated);
    // When no tab bar controller is found, nothing is shown again.
    if (auto tabBar = TabBarController::lookUp())
        tabBar->showTabBar(true);
}

void HelpPhotoViewController::didReceiveMemoryWarning()
{
    fw::PhotoViewController::didReceiveMemoryWarning();
    // Only the address list is dropped; the photo source already set is left as it is.
    helpphotoArray.reset();
}

void HelpPhotoViewController::reply()
{
    // Outside a navigation controller the back button does nothing.
    if (auto navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}
