#include "downloads/ui/CustomViewController.h"

#include "uikit/Image.h"
#include "uikit/ImageView.h"

void CustomViewController::viewWillAppear(bool animated)
{
    fw::ViewController::viewWillAppear(animated);
    if (m_barShadow)
        return;
    m_barShadow = ns::alloc<ui::ImageView>()->initWithImage(ui::Image::imageNamed(kBarShadowImage));
    m_barShadow->setFrame(ui::Rect(0, 0, 320, 7));
    view()->addSubview(m_barShadow);
}
