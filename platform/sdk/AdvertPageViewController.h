#pragma once
// The advertiser's page, full screen, as a banner opens it on a tap: the advert's picture at the top, the
// page at the advert's click address below it (a web view), and a close button "关闭" that dismisses the
// page. Once dismissed it runs the close handler, once. Main thread only.

#include "sdk/Advert.h"
#include "uikit/ViewController.h"

#include <functional>

namespace ui {
class WebView;
}

namespace sdk {

class AdvertPageViewController : public ui::ViewController {
public:
    ns::Ref<AdvertPageViewController> initWithAdvert(const Advert& advert, std::function<void()> didClose);

    const Advert& advert() const { return m_advert; }
    // The web view showing the click address, once the view is loaded.
    const ns::Ref<ui::WebView>& webView() const { return m_webView; }

    // What the close button does.
    void close();

    void loadView() override;

private:
    Advert m_advert;
    std::function<void()> m_didClose;
    ns::Ref<ui::WebView> m_webView;
    bool m_closing = false;
};

} // namespace sdk
