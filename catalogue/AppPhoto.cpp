/*
 * Initializes a photo still through fw::ListedPhoto and returns it typed as AppPhoto; the
 * three-argument form passes no caption.
 */
#include "catalogue/AppPhoto.h"

ns::Ref<AppPhoto> AppPhoto::initWithURL(const Text& URL, const Text& smallURL, ui::Size size, const Text& caption)
{
    fw::ListedPhoto::initWithURL(URL, smallURL, size, caption);
    return self<AppPhoto>();
}

ns::Ref<AppPhoto> AppPhoto::initWithURL(const Text& URL, const Text& smallURL, ui::Size size)
{
    return initWithURL(URL, smallURL, size, std::nullopt);
}
