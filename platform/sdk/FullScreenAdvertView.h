#pragma once
// What the two advert clients' full-screen adverts share: an advert banner (AdvertBannerView: one ask,
// the picture, a tap that opens the advertiser's page from the presenting controller) the size of the
// screen, on black, with a close button at its top right corner. What the close button does is the
// client's. The button reads and taps by its title in the console, beside the advert itself.
// Main thread only.

#include "sdk/AdvertBannerView.h"

#include <string>

namespace ui {
class Button;
}

namespace sdk {

class FullScreenAdvertView : public AdvertBannerView {
public:
    // The size a full-screen advert is asked at: the main screen's.
    static ui::Size fullScreenSize();

    const ns::Ref<ui::Button>& closeButton() const { return m_closeButton; }

    ui::ViewDescription describe() const override;

protected:
    // The view at the origin, the size of the screen, with the close button of that title.
    void setUpFullScreen(const std::string& closeTitle);
    // What a tap on the close button does.
    virtual void closeButtonTapped() = 0;

private:
    ns::Ref<ui::Button> m_closeButton;
};

} // namespace sdk
