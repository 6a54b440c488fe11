/*
 * Builds, once, a table from each picture path the store's replies name to a solid-colour picture
 * of fixed size, and serves lookups from it. The constructor walks the apps, the album, the
 * topics, the page adverts and both category sets. It names each picture with the same static path
 * functions the services use for their addresses, so reply addresses and table keys agree. image()
 * looks up the request path and hands the result, found or not, to solidPictureReply.
 */
#include "localservices/StorePictures.h"

#include "localservices/PictureColours.h"
#include "localservices/StoreRecords.h"

namespace localservices {

namespace {

StorePictures::Picture solidPicture(int width, int height, PictureColour colour)
{
    return { width, height, colour.red, colour.green, colour.blue };
}

// Every path sits under the store's picture prefix with ".png" added; for example, "category-6000"
// becomes the prefix followed by "category-6000.png".
std::string inFolder(const std::string& name) { return std::string(StoreRecords::kPicturePrefix) + name + ".png"; }

constexpr int kIconSide = 57;
constexpr int kStripWidth = 320;

} // namespace

const StorePictures& StorePictures::shared()
{
    // A function-local static, initialised once even when first calls race, and never changed
    // afterwards.
    static const StorePictures pictures;
    return pictures;
}

StorePictures::StorePictures()
{
    const StoreRecords& records = StoreRecords::shared();
    // An app's pictures share one colour derived from its id, and the screenshots use a lighter
    // shade of it. Icons are added for every version's iconPath, not just the newest one.
    auto addApp = [this](const StoreApp& app) {
        const PictureColour colour = pictureColourOf(app.appId);
        // emplace keeps the first entry for a key, so a path added twice keeps its first size and
        // colour.
        for (const StoreVersion& version : app.versions)
            m_pictures.emplace(version.iconPath, solidPicture(kIconSide, kIconSide, colour));
        for (int number = 1; number <= kScreenshotCount; ++number)
            m_pictures.emplace(screenshotPath(app.appId, number), solidPicture(320, 480, lighterColour(colour)));
        m_pictures.emplace(appPicturePath(AppPicture::AdvertStrip, app.appId), solidPicture(kStripWidth, 50, colour));
        m_pictures.emplace(appPicturePath(AppPicture::AdvertBanner, app.appId), solidPicture(kStripWidth, 160, colour));
        m_pictures.emplace(appPicturePath(AppPicture::AdvertScreenshot, app.appId), solidPicture(kStripWidth, 100, colour));
    };
    for (const StoreApp& app : records.apps())
        addApp(app);
    // The album is added separately, so its versions' icons and its advert pictures are in the
    // table too.
    addApp(records.album());

    auto addTopic = [this](std::int64_t topicId) {
        const PictureColour colour = pictureColourOf(topicId);
        m_pictures.emplace(topicPicturePath(TopicPicture::Icon, topicId), solidPicture(kIconSide, kIconSide, colour));
        m_pictures.emplace(topicPicturePath(TopicPicture::AdvertStrip, topicId), solidPicture(kStripWidth, 50, colour));
        m_pictures.emplace(topicPicturePath(TopicPicture::Banner, topicId), solidPicture(kStripWidth, 160, colour));
    };
    for (const StoreTopic& topic : records.topics())
        addTopic(topic.topicId);
    // Page adverts reuse the topic picture kinds, keyed by their pageId; for example, advert page
    // 7 gets topic-7, topic-small-7 and topic-large-7.
    for (const StorePageAdvert& advert : records.pageAdverts())
        addTopic(advert.pageId);

    // Ids from both category sets share the one "category-" name space.
    for (const bool games : { false, true }) {
        for (const StoreCategory& category : records.categories(games))
            m_pictures.emplace(categoryIconPath(category.categoryId), solidPicture(kIconSide, kIconSide, pictureColourOf(category.categoryId)));
    }
}

std::string StorePictures::screenshotPath(std::int64_t appId, int number)
{
    return inFolder("shot-" + std::to_string(appId) + "-" + std::to_string(number));
}

std::string StorePictures::appPicturePath(AppPicture kind, std::int64_t appId)
{
    // Any kind that is neither strip nor banner falls to the last name, so AdvertScreenshot maps
    // to "ad-shot-".
    const char* name = kind == AppPicture::AdvertStrip ? "ad-small-" : kind == AppPicture::AdvertBanner ? "ad-large-" : "ad-shot-";
    return inFolder(name + std::to_string(appId));
}

std::string StorePictures::topicPicturePath(TopicPicture kind, std::int64_t topicId)
{
    const char* name = kind == TopicPicture::Icon ? "topic-" : kind == TopicPicture::AdvertStrip ? "topic-small-" : "topic-large-";
    return inFolder(name + std::to_string(topicId));
}

std::string StorePictures::categoryIconPath(std::int64_t categoryId) { return inFolder("category-" + std::to_string(categoryId)); }

std::optional<StorePictures::Picture> StorePictures::picture(std::string_view path) const
{
    // The std::less<> comparator lets a string_view be looked up without building a std::string.
    const auto found = m_pictures.find(path);
    if (found == m_pictures.end())
        return std::nullopt;
    return found->second;
}

void StorePictures::addRoutes(Router& router) const
{
    // Every GET under the prefix reaches image(), including names not in the table, which are
    // answered however solidPictureReply handles an empty optional.
    router.addPrefix("GET", StoreRecords::kPicturePrefix, [this](const ServiceRequest& request) { return image(request); });
}

ServiceResponse StorePictures::image(const ServiceRequest& request) const
{
    return solidPictureReply(picture(request.path));
}

} // namespace localservices
