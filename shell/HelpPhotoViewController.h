#pragma once
// The help pictures: a photo browser over five pictures of the bundle, fed by a help photo source that is
// built at once. Its title is a coloured label; it has the app's back button; the tab buttons are hidden while
// it is shown. A memory warning forgets the picture list, so a view reloaded after it shows no pictures.
// Main thread.

#include "framework/PhotoViewController.h"

#include <optional>
#include <string>
#include <vector>

class HelpPhotoViewController : public fw::PhotoViewController {
public:
    std::optional<std::vector<std::string>> helpphotoArray;

    ns::Ref<ui::ViewController> initWithNibName(const std::optional<std::string>& nibName, const ns::Ref<ns::Object>& bundle) override;
    // A title label of its own as the navigation item's title view; also the controller's title.
    void setTitleEx(const std::string& text);
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void didReceiveMemoryWarning() override;
    void reply();
};
