/*
 * Shows an image, rounding its corners by default. Pictures from a file or a URL go through
 * showRounded when useMask is set. The cache loaders look up a path with IconCacheHelper and show
 * an existing file at once. Otherwise they record SavedPath and load the URL.
 */
#include "widgets/AsyncImageView.h"

#include "foundation/FileManager.h"
#include "uikit/Image.h"
#include "uikit/Layer.h"
#include "widgets/IconCacheHelper.h"

#include <algorithm>

namespace {

// Corners are a sixth of each side.
constexpr double kCornerDivisor = 6;

} // namespace

ns::Ref<ui::View> AsyncImageView::initWithFrame(const ui::Rect& frame)
{
    if (!AsyncImageViewBaseEx::initWithFrame(frame))
        return nullptr;
    useMask = true;
    return self<ui::View>();
}

void AsyncImageView::showRounded(const ns::Ref<ui::Image>& image)
{
    // Rounded once, when the picture arrives; the cache keeps the picture unrounded.
    setBackgroundColor(ui::Color::clearColor());
    // The radius is a sixth of the shorter side, so a 60×90 view gets 10.
    layer()->cornerRadius = std::min(frame().width(), frame().height()) / kCornerDivisor;
    layer()->masksToBounds = true;
    setImage(image);
}

void AsyncImageView::setImageFromFile(const ns::Ref<ui::Image>& image)
{
    // A null image skips rounding and goes to the base handling.
    if (useMask && image)
        showRounded(image);
    else
        AsyncImageViewBaseEx::setImageFromFile(image);
}

void AsyncImageView::setImageFromURL(const ns::Ref<ui::Image>& image)
{
    if (useMask)
        showRounded(image);
    else
        setImage(image);
}

bool AsyncImageView::showCachedFile(const std::string& path)
{
    if (!ns::FileManager::defaultManager().fileExistsAtPath(path))
        return false;
    loadImageFromFile(path);
    return true;
}

void AsyncImageView::loadImageWithCache(std::int32_t appId, const std::string& updateDate, const std::string& url, std::int32_t type)
{
    const auto path = IconCacheHelper::appIconPath(appId, updateDate, type);
    // Without a cache path nothing loads, and an existing file is shown without any network
    // request.
    if (!path || showCachedFile(*path))
        return;
    // The app's icon folder is reset before downloading; category loads do not do this.
    IconCacheHelper::resetFolder(appId, type);
    SavedPath = *path;
    loadImageFromURL(url);
}

void AsyncImageView::loadCategoryWithCache(const std::string& name, const std::string& url)
{
    const auto path = IconCacheHelper::categroyPath(name);
    if (!path || showCachedFile(*path))
        return;
    SavedPath = *path;
    loadImageFromURL(url);
}
