/*
 * Builds the viewer's stills from the detail dictionary when the view loads, hands them to the
 * framework browser as one source and centres the chosen still. It also hides the shared tab bar
 * while on screen and pops itself from its back button. playerDetailDictionary and
 * appDetailPhotoIndex must be set before the view loads, because viewDidLoad reads them only once.
 */
#include "catalogue/AppPhotoViewController.h"

#include "catalogue/AppPhoto.h"
#include "catalogue/AppPhotoSource.h"
#include "catalogue/SharedTabBar.h"
#include "core/UIBarButtonItemCustomImage.h"
#include "foundation/Bundle.h"
#include "uikit/NavigationController.h"

namespace {

// The text of a dictionary entry; none when it is absent or not a text.
std::optional<std::string> appPhotoText(const ns::Value& value)
{
    return value.isText() ? std::optional<std::string>(value.asText()) : std::nullopt;
}

} // namespace

ns::Ref<ui::ViewController> AppPhotoViewController::initWithNibName(const std::optional<std::string>& nibName,
    const ns::Ref<ns::Object>& bundle)
{
    if (!fw::PhotoViewController::initWithNibName(nibName, bundle))
        return nullptr;
    UIBarButtonItemCustomImage::installBackButton(*this, ui::Action(self<AppPhotoViewController>(), &AppPhotoViewController::reply));
    return self<AppPhotoViewController>();
}

void AppPhotoViewController::viewDidLoad()
{
    fw::PhotoViewController::viewDidLoad();
    const auto name = appPhotoText(playerDetailDictionary["name"]);
    AppPhotoSource::Photos photos;
    for (const ns::Value& still : playerDetailDictionary["photos"].asArray()) {
        photos.push_back(ns::alloc<AppPhoto>()->initWithURL(appPhotoText(still["originalUrl"]), appPhotoText(still["smallUrl"]),
            kPhotoSize, name));
    }
    // Type 0 and no second list; the title is the main bundle's localized text for the key
    // "AppPhoto".
    const auto source = ns::alloc<AppPhotoSource>()->initWithType(0, ns::Bundle::mainBundle().localizedStringForKey("AppPhoto"),
        photos, std::nullopt);
    setPhotoSource(source);
    // The source is set before this return, so an empty viewer still has a source but no centred
    // still.
    if (photos.empty())
        return;
    // Compared as unsigned, so that a negative index counts as past the end.
    auto index = static_cast<std::uint64_t>(appDetailPhotoIndex);
    // Example: index 7 with 3 stills becomes 2; index -1 reads as 2^64 - 1 as unsigned, so it also
    // becomes 2.
    if (index >= photos.size())
        index = photos.size() - 1;
    setCenterPhoto(photos[index]);
}

void AppPhotoViewController::viewDidAppear(bool animated)
{
    fw::PhotoViewController::viewDidAppear(animated);
    showSharedTabBar(false);
}

void AppPhotoViewController::viewWillDisappear(bool animated)
{
    fw::PhotoViewController::viewWillDisappear(animated);
    showSharedTabBar(true);
}

void AppPhotoViewController::reply()
{
    if (auto navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}
