/*
 * Adds a 320-by-7 bar-shadow picture at the view's top-left the first time the view is about to
 * appear; later appearances keep it.
 */
#include "downloads/ui/CustomViewController.h"

#include "downloads/ui/DownloadRowViews.h"
#include "uikit/Image.h"
#include "uikit/ImageView.h"

void CustomViewController::viewWillAppear(bool animated)
{
    fw::ViewController::viewWillAppear(animated);
    if (m_barShadow)
        return;
    m_barShadow = makeDownloadDecoration(ui::Rect(0, 0, 320, 7), ui::Image::imageNamed(kBarShadowImage));
    view()->addSubview(m_barShadow);
}
