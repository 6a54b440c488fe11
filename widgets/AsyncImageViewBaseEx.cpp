/*
 * Loads one picture per view over a connection whose Receiver passes on events only while that
 * connection is still the view's m_connection, so replacing or clearing the field silences an
 * older load. loadImageFromURL remembers the request and starts the first connection. Response and
 * data events fill m_imagedata, and finishing either shows the picture (and saves it when
 * SavedPath is set) or ends quietly. A failure schedules a restart from the same remembered
 * request. m_restarts, m_restartTimer and m_waitingForNetwork are the retry state shared by
 * didFail, scheduleRestart and networkStateChanged, and each entry point expects the main thread.
 */
#include "widgets/AsyncImageViewBaseEx.h"

#include "core/EventArgs.h"
#include "core/IMPAction.h"
#include "core/NetworkCheckerBase.h"
#include "core/UIThemeSupport.h"
#include "foundation/FileManager.h"
#include "foundation/Format.h"
#include "foundation/NoticeName.h"
#include "foundation/NotificationCenter.h"
#include "foundation/ObserveNotification.h"
#include "foundation/ThreadCheck.h"
#include "foundation/Timer.h"
#include "http/Error.h"
#include "http/URLConnection.h"
#include "models/Notices.h"
#include "uikit/ActivityIndicatorView.h"
#include "uikit/Image.h"
#include "uikit/Touch.h"

namespace {

// Seconds one connection may take; running out of time fails it into the restart path.
constexpr double kIconRequestTimeout = 30;
// Side in points of the square spinner centred in the view.
constexpr double kIndicatorSide = 15;

} // namespace

// The connection's delegate: holds the view weakly (a running connection keeps its delegate alive) and
// passes on only the events of the view's current connection.
class AsyncImageViewBaseEx::Receiver : public http::URLConnectionDelegate {
public:
    explicit Receiver(const ns::Ref<AsyncImageViewBaseEx>& view)
        : m_view(view)
    {
    }

    void didReceiveResponse(const std::shared_ptr<http::URLConnection>& connection, const http::URLResponse& response) override
    {
        if (auto view = current(connection))
            view->didReceiveResponse(response);
    }
    void didReceiveData(const std::shared_ptr<http::URLConnection>& connection, const ns::Data& data) override
    {
        if (auto view = current(connection))
            view->didReceiveData(data);
    }
    void didFailWithError(const std::shared_ptr<http::URLConnection>& connection, const http::Error& error) override
    {
        if (auto view = current(connection))
            view->didFail(error);
    }
    void connectionDidFinishLoading(const std::shared_ptr<http::URLConnection>& connection) override
    {
        if (auto view = current(connection))
            view->didFinishLoading();
    }

private:
    ns::Ref<AsyncImageViewBaseEx> current(const std::shared_ptr<http::URLConnection>& connection) const
    {
        auto view = m_view.lock();
        // Null once the view is gone or once this connection is no longer its current one, so late
        // events of a cancelled, finished or replaced connection are dropped.
        return view && view->m_connection == connection ? view : nullptr;
    }

    ns::Weak<AsyncImageViewBaseEx> m_view;
};

AsyncImageViewBaseEx::~AsyncImageViewBaseEx()
{
    // The receiver holds the view only weakly, so cancelling here is what stops the fetch of a
    // released view.
    if (m_connection)
        m_connection->cancel();
}

ns::Ref<ui::View> AsyncImageViewBaseEx::initWithFrame(const ui::Rect& frame)
{
    if (!UIImageViewTheme::initWithFrame(frame))
        return nullptr;
    useIndicator = false;
    m_isLoadFinished = false;
    indicatorViewStyle = 1;
    isLoadComplete = false;
    scale = 1.0f;
    userInteractionEnabled = false;
    // Subscribes to the network state notice, which resumes a load that has used up its restarts.
    ns::observeNotification(self<AsyncImageViewBaseEx>(), notice::kNetworkStateNotify, &AsyncImageViewBaseEx::networkStateChanged);
    return self<ui::View>();
}

http::URLRequest AsyncImageViewBaseEx::requestForURL(const std::string& url) const
{
    // The first load and every restart both use the request built here, with the protocol's cache
    // policy and a 30-second time-out.
    return http::URLRequest::requestWithURL(url, http::URLRequestCachePolicy::UseProtocolCachePolicy, kIconRequestTimeout);
}

void AsyncImageViewBaseEx::loadImageFromURL(const std::optional<std::string>& url)
{
    ns::checkMainThread();
    // The old load and its request are dropped first, so a pending restart or network resume
    // cannot revive it; with no address the view keeps its current image and stays idle.
    dropConnection();
    m_request.reset();
    if (!url)
        return;
    m_request = requestForURL(*url);
    m_restarts = 0;
    startConnection();
    imageUrl = url;
    loadDidStart();
}

void AsyncImageViewBaseEx::startConnection()
{
    // Dropping a pending timer and ending the network wait keeps a timer and a notice from both
    // starting a connection.
    m_restartTimer.reset();
    m_waitingForNetwork = false;
    auto receiver = std::make_shared<Receiver>(self<AsyncImageViewBaseEx>());
    m_connection = ns::alloc<http::URLConnection>()->initWithRequest(*m_request, receiver, false);
    // If creation fails, m_connection stays null and no event ever arrives, so no restart follows
    // either.
    if (m_connection)
        m_connection->start();
}

void AsyncImageViewBaseEx::loadDidStart()
{
    if (!useIndicator)
        return;
    m_indicatorView = ns::alloc<ui::ActivityIndicatorView>()->initWithActivityIndicatorStyle(
        static_cast<ui::ActivityIndicatorViewStyle>(indicatorViewStyle));
    m_indicatorView->setFrame(ui::Rect(0, 0, kIndicatorSide, kIndicatorSide));
    // Centred on the frame's size; a zero-size frame puts the spinner at the origin.
    m_indicatorView->setCenter({ frame().width() / 2, frame().height() / 2 });
    addSubview(m_indicatorView);
    m_indicatorView->startAnimating();
}

void AsyncImageViewBaseEx::loadImageFromFile(const std::string& path)
{
    setImageFromFile(ui::Image::imageWithContentsOfFile(path));
    // Set even when the file did not decode, which also keeps a later failing network load from
    // restarting.
    isLoadComplete = true;
}

void AsyncImageViewBaseEx::setImageFromFile(const ns::Ref<ui::Image>& image)
{
    setImage(image);
}

void AsyncImageViewBaseEx::setImageFromURL(const ns::Ref<ui::Image>& image)
{
    setImage(image);
}

void AsyncImageViewBaseEx::dropConnection()
{
    if (m_connection)
        m_connection->cancel();
    // Clearing the pointer makes Receiver::current reject anything the cancelled connection still
    // reports.
    m_connection = nullptr;
    m_imagedata.reset();
    m_restartTimer.reset();
    m_waitingForNetwork = false;
}

void AsyncImageViewBaseEx::stopLoading()
{
    dropConnection();
    // Taps stay ignored until a network load finishes again.
    m_isLoadFinished = false;
}

void AsyncImageViewBaseEx::clearImage()
{
    // SavedPath goes first, so nothing of this view is written afterwards.
    SavedPath.reset();
    stopLoading();
    m_request.reset();
    setImage(nullptr);
    imageUrl.reset();
}

void AsyncImageViewBaseEx::chanageTheme(ns::Ref<ThemeInfo> theme)
{
    if (m_indicatorView) {
        m_indicatorView->setActivityIndicatorViewStyle(
            UIThemeSupport::isDay(theme) ? ui::ActivityIndicatorViewStyle::Gray : ui::ActivityIndicatorViewStyle::White);
    }
}

void AsyncImageViewBaseEx::didReceiveResponse(const http::URLResponse& response)
{
    // A negative length means none was declared, and replyIsAcceptable then accepts a body of any
    // size.
    m_filelength = response.expectedContentLength;
    m_statusCode = response.statusCode;
    // A second response on the same connection restarts the body, so bytes of two responses are
    // never mixed.
    if (m_imagedata)
        m_imagedata->clear();
}

void AsyncImageViewBaseEx::didReceiveData(const ns::Data& data)
{
    if (!m_imagedata)
        m_imagedata.emplace();
    m_imagedata->insert(m_imagedata->end(), data.begin(), data.end());
}

bool AsyncImageViewBaseEx::replyIsAcceptable() const
{
    const bool success = m_statusCode >= 200 && m_statusCode < 300;
    // Called only with m_imagedata present. Example: Content-Length 2048 with 2048 bytes and
    // status 200 passes; 2047 bytes, or status 304, fails.
    const bool whole = m_filelength < 0 || static_cast<std::int64_t>(m_imagedata->size()) == m_filelength;
    return success && whole;
}

void AsyncImageViewBaseEx::didFinishLoading()
{
    ns::checkMainThread();
    // Cleared first so isLoading turns false and no later event of this connection counts.
    m_connection = nullptr;
    if (useIndicator && m_indicatorView)
        m_indicatorView->stopAnimating();
    // No body, a non-2xx status or a short body ends the load quietly: no image, no restart, and
    // taps stay off.
    if (!m_imagedata || !replyIsAcceptable())
        return;
    // The bytes are moved out before decoding, so the buffer is freed whether or not they decode.
    const ns::Data bytes = std::move(*m_imagedata);
    m_imagedata.reset();
    auto image = ui::Image::imageWithData(bytes);
    if (!image) {
        isLoadComplete = false;
        return;
    }
    // setImageFromURL is virtual, so subclasses decide how the picture is shown.
    setImageFromURL(image);
    isLoadComplete = true;
    if (SavedPath)
        saveImageData(bytes);
    m_isLoadFinished = true;
}

void AsyncImageViewBaseEx::saveImageData(const ns::Data& bytes)
{
    // The picture is kept as it arrived (unrounded, in its own encoding), which the image reader takes
    // whatever the file's extension. A failed write is silent: the icon is fetched again next time.
    (void)ns::FileManager::defaultManager().createFileAtPath(*SavedPath, bytes);
    if (appid != 0) {
        // Example: appid 42 posts "icon42". Clearing appid afterwards means a later save posts
        // nothing until an owner sets it again.
        ns::NotificationCenter::defaultCenter().postNotificationName(kSaveImageNotification, ns::format("icon%d", appid));
        appid = 0;
    }
}

void AsyncImageViewBaseEx::didFail(const http::Error&)
{
    ns::checkMainThread();
    m_connection = nullptr;
    m_imagedata.reset();
    // A view that already shows a complete image does not retry.
    if (isLoadComplete)
        return;
    if (m_restarts >= kMaxRestarts) {
        m_waitingForNetwork = true;
        return;
    }
    scheduleRestart();
}

void AsyncImageViewBaseEx::scheduleRestart()
{
    // For m_restarts 0 to 4 the delays are 0.1, 0.2, 0.4, 0.8 and 1.6 s; the sixth failure in a
    // row finds 5 and waits for the network instead.
    const double delay = kFirstRestartDelay * static_cast<double>(1 << m_restarts);
    ++m_restarts;
    // The timer captures the view weakly, so firing after the view is released does nothing.
    ns::Weak<AsyncImageViewBaseEx> weak = self<AsyncImageViewBaseEx>();
    m_restartTimer.reset(ns::Timer::scheduledTimer(delay, ns::Timer::Repeats::No, [weak](ns::Timer&) {
        if (auto view = weak.lock())
            view->startConnection();
    }));
}

void AsyncImageViewBaseEx::networkStateChanged(const ns::Notification& notification)
{
    ns::checkMainThread();
    auto checker = ns::noticeObject(notice::kNetworkStateNotify, notification);
    // Resumes only a view that used up its restarts, still has a request, is incomplete and is
    // told a network is connected.
    if (!m_waitingForNetwork || isLoadComplete || !m_request || !checker || !checker->isNetworkConnect())
        return;
    // A resumed load gets the full restart budget again.
    m_restarts = 0;
    startConnection();
}

void AsyncImageViewBaseEx::touchesEnded(const ui::Touches& touches)
{
    ns::checkMainThread();
    // Only a single tap after a finished network load fires the action, and the first touch's
    // point in this view goes with it.
    if (!m_isLoadFinished || touches.empty() || touches.front()->tapCount() != 1 || !clickAction)
        return;
    auto payload = ns::alloc<AsyncImageViewEventArgsEx>();
    payload->ClickPoint = touches.front()->locationInView(self<ui::View>());
    clickAction->doIMPActionBySender_ByEventArgs(self<AsyncImageViewBaseEx>(), payload);
}
