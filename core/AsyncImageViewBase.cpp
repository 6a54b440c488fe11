/*
 * Loads a picture for an image view, from the cached body when its file exists, else through an
 * ImageServiceRequest whose reply arrives in requestDone or requestWentWrong. m_imgRequest is the
 * only request the view answers to. Both reply handlers compare the sender with m_imgRequest, then
 * end the load and detach. m_isLoadFinished is true whenever no request is held, and it gates tap
 * handling. The subclasses override only how a loaded or local image is shown.
 */
#include "core/AsyncImageViewBase.h"

#include "core/CacheManager.h"
#include "core/DeviceMoniter.h"
#include "core/EventArgs.h"
#include "core/FilePathHelper.h"
#include "core/IMPAction.h"
#include "foundation/Log.h"
#include "foundation/Text.h"
#include "uikit/ActivityIndicatorView.h"
#include "uikit/Animation.h"
#include "uikit/Image.h"
#include "uikit/Layer.h"
#include "uikit/Touch.h"

#include <numbers>

AsyncImageViewBase::~AsyncImageViewBase()
{
    detachRequest();
}

ns::Ref<ui::View> AsyncImageViewBase::initWithFrame(const ui::Rect& frame)
{
    if (!ui::ImageView::initWithFrame(frame))
        return nullptr;
    // A fresh view holds no request, so it counts as finished and taps already work.
    useIndicator = false;
    m_isLoadFinished = true;
    m_imgRequest = nullptr;
    return self<ui::View>();
}

void AsyncImageViewBase::loadImageFromURL(const ns::Value& address)
{
    // "https" addresses pass too. Any other value returns at once, leaving the image and any load
    // in flight as they are.
    if (!address.isText() || !ns::hasPrefix(address.asText(), "http"))
        return;
    const std::string& url = address.asText();
    const std::string stored = CacheManager::shareInstance().getCachePathByUrl(url);
    // An empty path means the address has no stored body. A path whose file is gone falls through
    // to the network.
    if (!stored.empty() && FilePathHelper::getInstance().isFileExist(stored)) {
        setImageFromURL(ui::Image::imageWithContentsOfFile(stored));
        return;
    }
    // With no stored body and no network the call does nothing.
    if (!DeviceMoniter::getInstance().getNetworkState())
        return;
    // Detaching the previous request first means its reply fails the identity check in
    // requestDone.
    stopLoading();
    m_isLoadFinished = false;
    m_imgRequest = ns::alloc<ImageServiceRequest>()->initWithURL(url);
    m_imgRequest->setDelegate(std::dynamic_pointer_cast<ImageServiceRequestDelegate>(self<AsyncImageViewBase>()));
    m_imgRequest->setImgRequest();
    // The spinner is centred on the frame's size as it is when the load starts.
    if (useIndicator) {
        m_indicatorView = ns::alloc<ui::ActivityIndicatorView>()->initWithActivityIndicatorStyle(ui::ActivityIndicatorViewStyle::Gray);
        m_indicatorView->setCenter({ frame().width() * 0.5, frame().height() * 0.5 });
        addSubview(m_indicatorView);
        m_indicatorView->startAnimating();
    }
}

void AsyncImageViewBase::setImageFromURL(const ns::Ref<ui::Image>& image)
{
    setImage(image);
}

void AsyncImageViewBase::setImageFromFile(const ns::Ref<ui::Image>& image)
{
    setImage(image);
}

void AsyncImageViewBase::stopLoading()
{
    detachRequest();
    m_isLoadFinished = true;
}

void AsyncImageViewBase::detachRequest()
{
    // Not cancelled: the shared queue keeps the request until it ends, and its reply still fills the
    // response cache, where the next view of the address finds it.
    if (m_imgRequest)
        m_imgRequest->setDelegate(nullptr);
    m_imgRequest = nullptr;
}

void AsyncImageViewBase::finishLoad()
{
    m_isLoadFinished = true;
    if (useIndicator && m_indicatorView)
        m_indicatorView->stopAnimating();
}

void AsyncImageViewBase::requestDone(const std::shared_ptr<http::Request>& request)
{
    // Comparing pointers drops replies from requests that have already been detached or replaced.
    if (request != m_imgRequest)
        return;
    finishLoad();
    // An empty body leaves the current image untouched.
    if (!request->responseData().empty()) {
        // A body that is not a picture keeps the image shown.
        if (auto image = ui::Image::imageWithData(request->responseData()))
            setImageFromURL(image);
        else
            ns::log("image reply is not an image");
    }
    detachRequest();
}

void AsyncImageViewBase::requestWentWrong(const std::shared_ptr<http::Request>& request)
{
    if (request != m_imgRequest)
        return;
    finishLoad();
    detachRequest();
}

void AsyncImageViewBase::touchesEnded(const ui::Touches& touches)
{
    // Ignored while a load is in flight, for double taps, and when no click action is set.
    if (!m_isLoadFinished || touches.empty() || touches.front()->tapCount() != 1 || !m_clickAction)
        return;
    auto payload = ns::alloc<AsyncImageViewEventArgs>();
    payload->ClickPoint = touches.front()->locationInView(self<ui::View>());
    m_clickAction->doIMPActionBySender_ByEventArgs(self<AsyncImageViewBase>(), payload);
}

ns::Ref<ui::View> CornerRadiusImageView::initWithFrame(const ui::Rect& frame)
{
    if (!AsyncImageViewBase::initWithFrame(frame))
        return nullptr;
    layer()->masksToBounds = true;
    // Radius 0 keeps square corners, and masksToBounds clips an aspect-filled picture to the
    // bounds.
    layer()->cornerRadius = 0;
    // An item's icon beside its title: a decoration, not read.
    accessibilityLabel = std::string();
    return self<ui::View>();
}

void CornerRadiusImageView::setImageFromURL(const ns::Ref<ui::Image>& image)
{
    contentMode = ui::ContentMode::ScaleAspectFill;
    setImage(image);
}

void CornerRadiusImageView::setImageFromFile(const ns::Ref<ui::Image>& image)
{
    // A null image goes to the base, which clears the image and leaves the background unchanged.
    if (!image) {
        AsyncImageViewBase::setImageFromFile(image);
        return;
    }
    setBackgroundColor(ui::Color::clearColor());
    setImage(image);
}

void AsyncImageViewiPad::setImageFromURL(const ns::Ref<ui::Image>& image)
{
    contentMode = ui::ContentMode::ScaleAspectFit;
    setImage(image);
}

void AsyncImageViewiPad::resetFrame(const ui::Rect& frame)
{
    setFrame(frame);
    if (useIndicator && indicatorView())
        indicatorView()->setCenter({ bounds().width() * 0.5, bounds().height() * 0.5 });
}

void AsyncImageViewIPhone::setImageFromURL(const ns::Ref<ui::Image>& image)
{
    setAlpha(0);
    contentMode = ui::ContentMode::ScaleAspectFit;
    // Only landscape pictures, wider than tall, are turned upright. A square or portrait picture
    // is set directly.
    if (image && image->size().width > image->size().height) {
        const double w = frame().width();
        const double h = frame().height();
        auto upright = ns::alloc<ui::ImageView>();
        // The subview is the view's size with the sides swapped, centred on the view. For w 100
        // and h 60 it is 60×100 at (20, −20), with its centre at (50, 30). After the quarter turn
        // it covers the view exactly.
        upright->initWithFrame(ui::Rect((w - h) * 0.5, (w - h) * -0.5, h, w));
        upright->setImage(image);
        upright->setTransform(ui::AffineTransform::rotation(std::numbers::pi / 2));
        addSubview(upright);
    } else {
        setImage(image);
    }
    // The view starts transparent and eases to full opacity over 0.5 s, whichever branch set the
    // picture.
    ui::Animation::beginAnimations("fadeIn");
    ui::Animation::setAnimationDuration(0.5);
    ui::Animation::setAnimationCurve(ui::AnimationCurve::EaseIn);
    setAlpha(1);
    ui::Animation::commitAnimations();
}
