#pragma once
// The framework's network image view: shows the picture at an address, or its default image while there
// is none.
//
// Addresses: "http://" and "https://" load through a fw::URLRequest on the framework's queue with the URL
// cache (a picture the cache holds is shown before setUrlPath returns); "bundle://name" is the bundle's
// picture of that name (a file or an entry of the image manifest) and "documents://name" a file of the
// sandbox's Documents folder, both read at once.
// A file name must be one path component: "/" and ".." are refused like a missing file. A reply or file
// that is not a picture, an HTTP or transfer failure, or a missing file keeps the default image, writes one
// log line naming the address and tells the delegate didFailLoadWithError.
//
// Drawing: without a style the view records its picture (or the default image) placed by its content
// mode. With a style it draws through the style over its bounds, the view's picture being the style's
// content, with its drawing narrowed (clipped) to the rectangle of the same origin and height whose width
// is the bounds' width times cliprectscale (taken between 0 and 1): a strip drawn with 0.5 records only
// its left half. A view without a style ignores cliprectscale.
//
// The delegate is held weakly. Main thread only.

#include "framework/StyleDelegate.h"
#include "framework/URLRequestDelegate.h"
#include "uikit/View.h"

#include <string>

namespace ui {
class Image;
}

namespace fw {

class ImageViewDelegate;
class Style;
class URLRequest;

class ImageView : public ui::View, public URLRequestDelegate, public StyleDelegate {
public:
    ImageView();
    ~ImageView() override;

    ns::Ref<ui::View> initWithFrame(const ui::Rect& frame) override;

    // The address of the picture; setting another one drops the loaded picture and loads the new one. An
    // empty address only drops the picture.
    const std::string& urlPath() const { return m_urlPath; }
    void setUrlPath(const std::string& urlPath);

    // Shown whenever no loaded picture is there.
    const ns::Ref<ui::Image>& defaultImage() const { return m_defaultImage; }
    void setDefaultImage(const ns::Ref<ui::Image>& image);
    // The loaded (or directly set) picture; null when none.
    const ns::Ref<ui::Image>& image() const { return m_image; }
    void setImage(const ns::Ref<ui::Image>& image);
    // The picture drawn now: the loaded one, else the default image.
    ns::Ref<ui::Image> displayedImage() const;

    // The style the view draws through; null draws the picture plainly.
    const ns::Ref<Style>& style() const { return m_style; }
    void setStyle(const ns::Ref<Style>& style);

    // When set, a picture that arrives gives the view its size.
    bool autoresizesToImage = false;
    // This system's addition: the fraction of the width, from the left, that a styled view draws (1.0
    // when the view is made). Setting it asks for display.
    double cliprectscale() const { return m_cliprectscale; }
    void setCliprectscale(double scale);

    ns::Ref<ImageViewDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(const ns::Ref<ImageViewDelegate>& delegate) { m_delegate = delegate; }

    // Whether a network load of the address is under way.
    bool isLoading() const;
    // Whether the picture of the address (or one set directly) is shown.
    bool isLoaded() const { return m_image != nullptr; }
    // Loads the address again unless it is loaded or loading.
    void reload();
    // Detaches the network load in flight: it goes on and its picture still fills the URL cache, but the
    // view hears nothing of it. The view's end detaches it the same way.
    void stopLoading();
    // Drops the loaded picture (the default image shows again); the address is kept.
    void unsetImage();

    // URLRequestDelegate.
    void requestDidStartLoad(const ns::Ref<URLRequest>& request) override;
    void requestDidFinishLoad(const ns::Ref<URLRequest>& request) override;
    void didFailLoadWithError(const ns::Ref<URLRequest>& request, const std::string& error) override;
    void requestDidCancelLoad(const ns::Ref<URLRequest>& request) override;

    // StyleDelegate: a content style draws the displayed picture.
    void drawLayer(const ui::Rect& rect, const Style& style) override;

    void drawRect(const ui::Rect& rect) override;
    // Reads as the shown picture's name ("(picture)" when it has none but a tap recogniser, which it then
    // takes); paints the picture placed by the content mode, or what the style drew at the last display.
    ui::ViewDescription describe() const override;
    ui::Size sizeThatFits(ui::Size size) const override;

    // Whether the address names a file ("bundle://" or "documents://").
    static bool isFileURL(const std::string& url);
    // The picture of a file address: a bundle picture by name (a real file or an entry of the bundle's
    // image manifest) or a file of the Documents folder; null, with the reason in `error`, when there is
    // none or the name is not a single file name.
    static ns::Ref<ui::Image> imageFromFileURL(const std::string& url, std::string* error = nullptr);

    // The rectangle a styled view's drawing is clipped to: the bounds narrowed by cliprectscale.
    ui::Rect clippedRect() const;

private:
    void imageDidLoad(const ns::Ref<ui::Image>& image);
    void imageDidFail(const std::string& error);

    std::string m_urlPath;
    ns::Ref<ui::Image> m_defaultImage;
    ns::Ref<ui::Image> m_image;
    ns::Ref<Style> m_style;
    double m_cliprectscale = 1.0;
    ns::Weak<ImageViewDelegate> m_delegate;
    ns::Ref<URLRequest> m_request; // the network load in flight
};

} // namespace fw
