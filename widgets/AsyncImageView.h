#pragma once
// The app-list icon view: pictures shown with rounded corners (useMask, on at creation) and app icons and
// category pictures kept in the disk cache of IconCacheHelper. A cached file is shown without any network
// access; otherwise the app's folder is emptied and the icon fetched and saved there, so one file per app,
// type and update date remains. Main thread.

#include "widgets/AsyncImageViewBaseEx.h"

#include <cstdint>
#include <string>

class AsyncImageView : public AsyncImageViewBaseEx {
public:
    ns::Ref<ui::View> initWithFrame(const ui::Rect& frame) override;

    void setImageFromFile(const ns::Ref<ui::Image>& image) override;
    void setImageFromURL(const ns::Ref<ui::Image>& image) override;

    // The app's icon of the update date and type (0 the normal address, 1 the small one), from the cache or
    // from the address. A date that makes no file name loads nothing.
    void loadImageWithCache(std::int32_t appId, const std::string& updateDate, const std::string& url, std::int32_t type);
    // The category picture, from the cache or from the address; saved only when the category folder exists.
    // A name that is not one plain path component loads nothing.
    void loadCategoryWithCache(const std::string& name, const std::string& url);

    bool useMask = true;

private:
    // Loads the file when it exists and answers true.
    bool showCachedFile(const std::string& path);
    void showRounded(const ns::Ref<ui::Image>& image);
};
