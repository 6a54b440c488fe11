#pragma once
// The photo viewer: the stills of one video, full screen, one at a time, on the framework's photo browser.
// The opener hands it the video's detail dictionary ("name", and "photos": a list of stills, each with an
// "originalUrl" and a "smallUrl") and the index of the still to show first; the view reads them once, when it
// loads. Every still is captioned with the video's name. An index past the last still, or negative, shows the
// last one; with no stills (or no dictionary) the viewer opens empty. It has the app's back button, and the tab
// buttons are hidden while it is on screen. Main thread only.

#include "foundation/Value.h"
#include "framework/PhotoViewController.h"

#include <cstdint>

class AppPhotoViewController : public fw::PhotoViewController {
public:
    // The size every still is laid out for.
    static constexpr ui::Size kPhotoSize { 320, 480 };

    // The video's detail dictionary; null when the opener set none.
    ns::Value playerDetailDictionary;
    std::int64_t appDetailPhotoIndex = 0;

    ns::Ref<ui::ViewController> initWithNibName(const std::optional<std::string>& nibName, const ns::Ref<ns::Object>& bundle) override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    // The back button's action: pops the viewer.
    void reply();
};
