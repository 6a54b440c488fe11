#pragma once
// The widget kit's image view: fetches one picture over the platform's URL connection, shows it through
// setImageFromURL (files through setImageFromFile), optionally saves the received picture to SavedPath, and
// answers a single tap with its click action once a network load has finished.
//
// A reply is shown only when its status is 2xx, it decodes as an image and, when the server declared a
// length, the body has exactly that length (a chunked reply without a length is accepted). A failed load is
// restarted after 0.1 s, doubling up to kMaxRestarts times, then again each time the network state notice
// reports a network; a view that already shows a complete image does not restart. A superseded, stopped or
// released load is cancelled and writes nothing. Main thread.

#include "core/UIImageViewTheme.h"
#include "foundation/NoticeName.h"
#include "foundation/ScopedTimer.h"
#include "foundation/Value.h"
#include "http/URLConnectionDelegate.h"
#include "http/URLRequest.h"

#include <cstdint>
#include <optional>
#include <string>

class IMPAction;
namespace http {
class URLConnection;
}
namespace ns {
class Notification;
}
namespace ui {
class ActivityIndicatorView;
}

class AsyncImageViewBaseEx : public UIImageViewTheme {
public:
    // Posted with the object text "icon<appid>" after a picture of an app was saved.
    static constexpr ns::NoticeName<ns::NoObject> kSaveImageNotification {
        "Notification_Request_AsyncImage_SaveImage"
    };
    static constexpr double kFirstRestartDelay = 0.1;
    static constexpr int kMaxRestarts = 5;

    ~AsyncImageViewBaseEx() override;

    // The themed set-up with user interaction off; owners that want taps switch it on.
    ns::Ref<ui::View> initWithFrame(const ui::Rect& frame) override;

    // Starts loading the address, replacing any load in progress; nothing loads for none.
    virtual void loadImageFromURL(const std::optional<std::string>& url);
    // Shows the picture of the file (none when unreadable) and marks the view complete.
    void loadImageFromFile(const std::string& path);
    virtual void setImageFromFile(const ns::Ref<ui::Image>& image);
    virtual void setImageFromURL(const ns::Ref<ui::Image>& image);
    void stopLoading();
    void clearImage();

    void chanageTheme(ns::Ref<ThemeInfo> theme) override;
    void touchesEnded(const ui::Touches& touches) override;

    ns::Ref<IMPAction> clickAction;
    std::int32_t appid = 0;
    bool isLoadComplete = false;
    std::optional<std::string> SavedPath;
    std::int64_t indicatorViewStyle = 1;
    std::optional<std::string> imageUrl;
    float scale = 1.0f;
    bool useIndicator = false;

    bool isLoadFinished() const { return m_isLoadFinished; }
    const ns::Ref<ui::ActivityIndicatorView>& indicatorView() const { return m_indicatorView; }
    bool isLoading() const { return m_connection != nullptr; }

protected:
    class Receiver;

    // The request of a load of the address; subclasses choose the time-out.
    virtual http::URLRequest requestForURL(const std::string& url) const;
    // Called when a load has started (the spinner of this class).
    virtual void loadDidStart();
    // The connection's events, only for the load in progress.
    virtual void didReceiveResponse(const http::URLResponse& response);
    virtual void didReceiveData(const ns::Data& data);
    virtual void didFinishLoading();
    virtual void didFail(const http::Error& error);

    // Drops the load in progress (cancelled, so it says nothing more) and the received bytes.
    void dropConnection();
    // Starts the remembered request again on a new connection.
    void startConnection();
    void setLoadFinished(bool finished) { m_isLoadFinished = finished; }
    const std::optional<ns::Data>& imagedata() const { return m_imagedata; }
    void releaseImageData() { m_imagedata.reset(); }

private:
    // Whether the reply is one to show: 2xx, and of the declared length when one was declared.
    bool replyIsAcceptable() const;
    void saveImageData(const ns::Data& bytes);
    void scheduleRestart();
    void networkStateChanged(const ns::Notification& notification);

    ns::Ref<http::URLConnection> m_connection;
    std::optional<http::URLRequest> m_request;
    std::optional<ns::Data> m_imagedata;
    ns::Ref<ui::ActivityIndicatorView> m_indicatorView;
    bool m_isLoadFinished = false;
    std::int64_t m_filelength = -1;
    int m_statusCode = 0;
    int m_restarts = 0;
    bool m_waitingForNetwork = false;
    ns::ScopedTimer m_restartTimer;
};
