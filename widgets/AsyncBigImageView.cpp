/*
 * Shows one large picture while it downloads, using three subviews: a rounded track, a bar inside
 * it and a kilobyte label below it. The plain initializer builds and lays them out, and the two
 * other initializers call it first and then style the track and bar with colors or images.
 * Response callbacks set contentLength, each data chunk sets receiveLength and calls
 * setBarViewFrame, which sizes the bar by receivedShare and rewrites the label. When loading
 * finishes with data, the three subviews are hidden and the decoded picture is shown. A reply
 * other than 200 drops the connection and is marked unfinished.
 */
#include "widgets/AsyncBigImageView.h"

#include "foundation/Format.h"
#include "foundation/Log.h"
#include "foundation/ThreadCheck.h"
#include "http/Error.h"
#include "uikit/Image.h"
#include "uikit/Label.h"
#include "uikit/Layer.h"

#include <algorithm>

namespace {

constexpr double kBigImageRequestTimeout = 60;
constexpr double kTrackHeight = 10;
constexpr double kBarHeight = 8;
constexpr double kBarInset = 2; // on each side of the bar inside the track
constexpr double kLabelGap = 16;
constexpr double kLabelHeight = 20;
constexpr double kBytesPerKilobyte = 1024;

// Builds a frameless image view whose layer clips its content to the given corner radius.
ns::Ref<ui::ImageView> clippedImageView(double cornerRadius)
{
    auto view = ns::alloc<ui::ImageView>();
    view->initWithFrame(ui::Rect());
    view->layer()->cornerRadius = cornerRadius;
    view->layer()->masksToBounds = true;
    return view;
}

} // namespace

ns::Ref<ui::View> AsyncBigImageView::initWithFrame(const ui::Rect& frame)
{
    if (!AsyncImageViewBaseEx::initWithFrame(frame))
        return nullptr;
    m_borderView = clippedImageView(6);
    m_barView = clippedImageView(4);
    m_directorLable = ns::alloc<ui::Label>();
    m_directorLable->initWithFrame(ui::Rect());
    m_directorLable->setTextAlignment(ui::TextAlignment::Center);
    m_directorLable->setBackgroundColor(ui::Color::clearColor());
    m_directorLable->setTextColor(ui::Color::fromRGB255(139, 139, 139));
    m_directorLable->opaque = true;
    // Frames are set before the views are added, so the subviews first appear already in place.
    layoutSubviewsFromFrame();
    addSubview(m_borderView);
    addSubview(m_barView);
    addSubview(m_directorLable);
    return self<ui::View>();
}

ns::Ref<ui::View> AsyncBigImageView::initWithFrame(const ui::Rect& frame, const ui::Color& bgBorderColor,
    const ui::Color& bgColor, const ui::Color& barBorderColor, const ui::Color& barColor)
{
    // The plain initializer runs first, so the track and bar exist before they are styled.
    if (!initWithFrame(frame))
        return nullptr;
    m_borderView->layer()->borderWidth = 2;
    m_borderView->layer()->borderColor = bgBorderColor;
    m_borderView->setBackgroundColor(bgColor);
    m_barView->layer()->borderWidth = 1;
    m_barView->layer()->borderColor = barBorderColor;
    m_barView->setBackgroundColor(barColor);
    return self<ui::View>();
}

ns::Ref<ui::View> AsyncBigImageView::initWithFrame(const ui::Rect& frame, const std::string& bgImage, const std::string& barImage)
{
    if (!initWithFrame(frame))
        return nullptr;
    m_borderView->setImage(ui::Image::imageNamed(bgImage));
    m_barView->setImage(ui::Image::imageNamed(barImage));
    return self<ui::View>();
}

double AsyncBigImageView::receivedShare() const
{
    // Guards the division below: with no declared length the bar stays empty.
    if (contentLength == 0)
        return 0;
    // Clamped so the bar cannot outgrow its track, for example 3000 bytes against a declared 2048
    // gives 1, not 1.46.
    return std::min(1.0, static_cast<double>(receiveLength) / static_cast<double>(contentLength));
}

void AsyncBigImageView::layoutSubviewsFromFrame()
{
    const double w = frame().width();
    const double h = frame().height();
    // The track spans the middle two thirds and is centered vertically. In a 320×480 view it sits
    // at x 53.3, y 235, with a width of 213.3 and a height of 10.
    m_borderView->setFrame(ui::Rect(w / 6, (h - kTrackHeight) / 2, 2 * w / 3, kTrackHeight));
    m_directorLable->setFrame(ui::Rect(0, h / 2 + kLabelGap, w, kLabelHeight));
    setBarViewFrame();
}

// Once the full declared length has arrived, the layout is left alone.
void AsyncBigImageView::updataLayout(std::int64_t)
{
    if (contentLength != 0 && receivedShare() >= 1)
        return;
    layoutSubviewsFromFrame();
}

void AsyncBigImageView::setBarViewFrame()
{
    const ui::Rect track = m_borderView->frame();
    // The bar starts 2 points inside the track and 1 point below its top. At half received in a
    // 213.3 track, its width is 0.5 × 209.3 = 104.7.
    m_barView->setFrame(ui::Rect(track.x() + kBarInset, track.y() + 1,
        receivedShare() * (track.width() - 2 * kBarInset), kBarHeight));
    // For example, 1024 bytes received of 2048 gives "1.00 KB/2.00 KB", and with no length, just
    // "1.00 KB".
    const double received = static_cast<double>(receiveLength) / kBytesPerKilobyte;
    if (contentLength == 0)
        m_directorLable->setText(ns::format("%.2f KB", received));
    else
        m_directorLable->setText(ns::format("%.2f KB/%.2f KB", received, static_cast<double>(contentLength) / kBytesPerKilobyte));
}

http::URLRequest AsyncBigImageView::requestForURL(const std::string& url) const
{
    return http::URLRequest::requestWithURL(url, http::URLRequestCachePolicy::UseProtocolCachePolicy, kBigImageRequestTimeout);
}

void AsyncBigImageView::loadDidStart()
{
}

void AsyncBigImageView::didReceiveResponse(const http::URLResponse& response)
{
    // A negative expected length, meaning none was declared, is stored as 0.
    contentLength = response.expectedContentLength > 0 ? static_cast<std::uint64_t>(response.expectedContentLength) : 0;
    // Any other status stops reading and marks the load unfinished, so an error page is never
    // decoded as the picture.
    if (response.statusCode != 200) {
        dropConnection();
        setLoadFinished(false);
    }
}

void AsyncBigImageView::didReceiveData(const ns::Data& data)
{
    AsyncImageViewBaseEx::didReceiveData(data);
    // Taken from the buffer held by the base class after it handles the chunk, not summed here.
    receiveLength = imagedata() ? imagedata()->size() : 0;
    setBarViewFrame();
}

void AsyncBigImageView::didFinishLoading()
{
    ns::checkMainThread();
    // The buffer reference is taken before the connection is dropped.
    const auto bytes = imagedata();
    dropConnection();
    // Without data, the progress views stay visible and no picture is set.
    if (!bytes)
        return;
    m_borderView->setHidden(true);
    m_barView->setHidden(true);
    m_directorLable->setHidden(true);
    setImageFromURL(ui::Image::imageWithData(*bytes));
    setLoadFinished(true);
}

void AsyncBigImageView::didFail(const http::Error& error)
{
    ns::checkMainThread();
    // The failure is only logged; nothing restarts the load.
    dropConnection();
    ns::log(ns::format("BigImage:%@", error.message));
}
