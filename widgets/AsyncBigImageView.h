#pragma once
// An image view for one large picture: while it loads, a bar on a track in the middle shows the share
// received and a label under it the kilobytes ("1.00 KB/2.00 KB"); when it has loaded, the bar goes and the
// picture shows. Only a 200 reply is read; a failure is logged and not restarted; nothing is saved. A reply
// without a length, or of length 0, leaves the bar empty and the label shows the kilobytes received. Main
// thread.

#include "widgets/AsyncImageViewBaseEx.h"

#include <cstdint>
#include <string>

namespace ui {
class Label;
}

class AsyncBigImageView : public AsyncImageViewBaseEx {
public:
    ns::Ref<ui::View> initWithFrame(const ui::Rect& frame) override;
    // The track with a 2-point border and a background, the bar with a 1-point border and a background.
    ns::Ref<ui::View> initWithFrame(const ui::Rect& frame, const ui::Color& bgBorderColor, const ui::Color& bgColor,
        const ui::Color& barBorderColor, const ui::Color& barColor);
    // The track and the bar show the application images of the names.
    ns::Ref<ui::View> initWithFrame(const ui::Rect& frame, const std::string& bgImage, const std::string& barImage);

    // Lays the track, bar and label out again from the current frame while the load is short of its length.
    void updataLayout(std::int64_t ignored);
    // Moves the bar to the share received and rewrites the label.
    void setBarViewFrame();

    const ns::Ref<ui::ImageView>& borderView() const { return m_borderView; }
    const ns::Ref<ui::ImageView>& barView() const { return m_barView; }
    const ns::Ref<ui::Label>& directorLable() const { return m_directorLable; }
    // The declared body length (0 when none was declared) and the bytes received so far.
    std::uint64_t contentLength = 0;
    std::uint64_t receiveLength = 0;

protected:
    http::URLRequest requestForURL(const std::string& url) const override;
    void loadDidStart() override;
    void didReceiveResponse(const http::URLResponse& response) override;
    void didReceiveData(const ns::Data& data) override;
    void didFinishLoading() override;
    void didFail(const http::Error& error) override;

private:
    // The share received, in [0, 1]; 0 while the length is unknown.
    double receivedShare() const;
    void layoutSubviewsFromFrame();

    ns::Ref<ui::ImageView> m_borderView;
    ns::Ref<ui::ImageView> m_barView;
    ns::Ref<ui::Label> m_directorLable;
};
