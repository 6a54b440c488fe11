#pragma once
// The base of the download screens (the my-videos screen and the web-disk page): a framework screen that
// lays a thin shadow picture under the navigation bar, once, on its first appearance, and keeps it on top of
// its view. Main thread only.

#include "framework/ViewController.h"

namespace ui {
class ImageView;
}

class CustomViewController : public fw::ViewController {
public:
    static constexpr const char* kBarShadowImage = "topbarshadow.png";

    // The shadow picture (0, 0, the view's width, 7); null before the first appearance.
    const ns::Ref<ui::ImageView>& barShadow() const { return m_barShadow; }

    void viewWillAppear(bool animated) override;
    // Sent when the application returns to the foreground; the base does nothing.
    virtual void reloadAllWhenEnterForeground() {}

private:
    ns::Ref<ui::ImageView> m_barShadow;
};
