#pragma once
// What a network image view tells its delegate, on the main thread. Every operation is optional (the
// defaults do nothing). The view holds its delegate weakly.

#include "foundation/Object.h"

#include <string>

namespace ui {
class Image;
}

namespace fw {

class ImageView;

class ImageViewDelegate {
public:
    virtual ~ImageViewDelegate() = default;

    // A network load began (not told for pictures read from files or answered by the URL cache).
    virtual void imageViewDidStartLoad(const ns::Ref<ImageView>& imageView) { (void)imageView; }
    // The picture of the view's address arrived and is shown.
    virtual void didLoadImage(const ns::Ref<ImageView>& imageView, const ns::Ref<ui::Image>& image)
    {
        (void)imageView;
        (void)image;
    }
    // The picture could not be had: a transfer failure, an HTTP error, a reply that is not a picture, a
    // missing file or an address this view cannot read. The default image stays. The error is short text.
    virtual void didFailLoadWithError(const ns::Ref<ImageView>& imageView, const std::string& error)
    {
        (void)imageView;
        (void)error;
    }
};

} // namespace fw
