#pragma once
// An image view that shows the picture at a web address: at once from the response cache when the body is
// stored (whatever its age, also without a network), else through an image request when a network is up. A
// second load replaces the first, whose reply then no longer reaches the view; a failed load keeps the shown
// image. A load the view gives up (stopLoading, a second load, the view's end) is detached, not cancelled:
// it goes on and its reply still lands in the response cache. A single tap while no load is in flight runs
// the click action with the tap's point. Subclasses differ only in how they show an image. Main thread.

#include "core/ImageServiceRequest.h"
#include "uikit/ImageView.h"

#include <string>

class IMPAction;
namespace ui {
class ActivityIndicatorView;
}

class AsyncImageViewBase : public ui::ImageView, public ImageServiceRequestDelegate {
public:
    ~AsyncImageViewBase() override;

    ns::Ref<ui::View> initWithFrame(const ui::Rect& frame) override;

    bool useIndicator = false;
    bool isLoadFinished() const { return m_isLoadFinished; }
    const ns::Ref<ImageServiceRequest>& imgRequest() const { return m_imgRequest; }
    const ns::Ref<IMPAction>& clickAction() const { return m_clickAction; }
    void setClickAction(const ns::Ref<IMPAction>& action) { m_clickAction = action; }

    // Shows the picture of the address; addresses that are not "http" ones are ignored.
    void loadImageFromURL(const ns::Value& address);
    // How the view shows an image that a load brought, and a local image.
    virtual void setImageFromURL(const ns::Ref<ui::Image>& image);
    virtual void setImageFromFile(const ns::Ref<ui::Image>& image);
    // Detaches the load in flight: it goes on into the response cache, and the view no longer hears of it.
    void stopLoading();

    void requestDone(const std::shared_ptr<http::Request>& request) override;
    void requestWentWrong(const std::shared_ptr<http::Request>& request) override;

    void touchesEnded(const ui::Touches& touches) override;

protected:
    const ns::Ref<ui::ActivityIndicatorView>& indicatorView() const { return m_indicatorView; }

private:
    void finishLoad();
    // Clears the request's delegate and drops it.
    void detachRequest();

    bool m_isLoadFinished = true;
    ns::Ref<ImageServiceRequest> m_imgRequest;
    ns::Ref<ui::ActivityIndicatorView> m_indicatorView;
    ns::Ref<IMPAction> m_clickAction;
};

// The icon view of the download and installer lists: content clipped to its square-cornered bounds, loaded
// pictures aspect-filled, a given picture on a clear background; a decoration beside the item's title, which a
// person does not read.
class CornerRadiusImageView : public AsyncImageViewBase {
public:
    ns::Ref<ui::View> initWithFrame(const ui::Rect& frame) override;
    void setImageFromURL(const ns::Ref<ui::Image>& image) override;
    void setImageFromFile(const ns::Ref<ui::Image>& image) override;
};

// The tablet variant: loaded pictures aspect-fit; a new frame keeps the spinner centred.
class AsyncImageViewiPad : public AsyncImageViewBase {
public:
    void setImageFromURL(const ns::Ref<ui::Image>& image) override;
    void resetFrame(const ui::Rect& frame);
};

// The phone variant: loaded pictures fade in over 0.5 s, landscape ones turned upright in a subview.
class AsyncImageViewIPhone : public AsyncImageViewBase {
public:
    void setImageFromURL(const ns::Ref<ui::Image>& image) override;
};
