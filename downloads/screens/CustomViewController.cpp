#include "downloads/screens/CustomViewController.h"

#include "downloads/screens/DownloadRowViews.h"
#include "uikit/Image.h"
#include "uikit/ImageView.h"

void CustomViewController::viewWillAppear(bool animated)
{
    fw::ViewController::viewWillAppear(animated);
    if (m_barShadow)
        return;
    // As wide as the screen: 320 points on a phone, the whole width of a tablet.
    m_barShadow = makeDownloadDecoration(ui::Rect(0, 0, view()->bounds().width(), 7), ui::Image::imageNamed(kBarShadowImage));
    m_barShadow->autoresizingMask = ui::Autoresizing::FlexibleWidth;
    view()->addSubview(m_barShadow);
}
