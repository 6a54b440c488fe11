#pragma once
// The store's pictures: every picture the store's replies name is a PNG on the image server under
// StoreRecords::kPicturePrefix ("/spiderImageServer/store/"), made on request in its record's own colour (as
// the video catalogue's posters are): the apps' icons (the icon paths of their versions), screenshots and
// advert pictures, the topics' icons, banners and advert strips, the categories' icons. The replies take
// the addresses from here, so each one names a picture that is served; any other name under the folder
// answers 404.
//
//   <icon>.png                   57 x 57    each version's icon (StoreVersion::iconPath)
//   shot-<app id>-<1..3>.png     320 x 480  an app's screenshots
//   ad-small-<app id>.png        320 x 50   an app advert's strip
//   ad-large-<app id>.png        320 x 160  an app advert's banner
//   ad-shot-<app id>.png         320 x 100  an app advert among another app's screenshots
//   topic-<id>.png               57 x 57    a topic's icon (the topic list's topics and the page adverts)
//   topic-small-<id>.png         320 x 50   a topic's advert strip
//   topic-large-<id>.png         320 x 160  a topic's banner
//   category-<id>.png            57 x 57    a category's icon
//
// Made once per process; read-only afterwards, so any server thread may read it.

#include "localservices/Router.h"
#include "localservices/SolidPicture.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace localservices {

class StorePictures {
public:
    static constexpr int kScreenshotCount = 3;

    using Picture = SolidPicture;

    enum class AppPicture { AdvertStrip, AdvertBanner, AdvertScreenshot };
    enum class TopicPicture { Icon, AdvertStrip, Banner };

    static const StorePictures& shared();

    // The paths of the pictures (the services put "http://<host>" before them).
    static std::string screenshotPath(std::int64_t appId, int number);
    static std::string appPicturePath(AppPicture kind, std::int64_t appId);
    static std::string topicPicturePath(TopicPicture kind, std::int64_t topicId);
    static std::string categoryIconPath(std::int64_t categoryId);

    // The picture at the path, or nothing for a path that names none.
    std::optional<Picture> picture(std::string_view path) const;
    const std::map<std::string, Picture, std::less<>>& pictures() const { return m_pictures; }

    void addRoutes(Router& router) const;
    ServiceResponse image(const ServiceRequest& request) const;

private:
    StorePictures();

    std::map<std::string, Picture, std::less<>> m_pictures;
};

} // namespace localservices
