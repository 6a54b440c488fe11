#include "localservices/StorePictures.h"

#include "localservices/PNGEncoder.h"
#include "localservices/StoreRecords.h"

#include <array>

namespace localservices {

namespace {

struct Colour {
    std::uint8_t red;
    std::uint8_t green;
    std::uint8_t blue;
};

// Icon colours of a store: saturated, and far enough apart that neighbouring rows tell apart.
constexpr std::array<Colour, 12> kPalette { {
    { 231, 76, 60 },
    { 52, 152, 219 },
    { 46, 204, 113 },
    { 155, 89, 182 },
    { 241, 196, 15 },
    { 230, 126, 34 },
    { 26, 188, 156 },
    { 52, 73, 94 },
    { 236, 94, 160 },
    { 121, 85, 72 },
    { 96, 125, 139 },
    { 63, 81, 181 },
} };

// The colour of a record (an app, a topic, a category): the same for all its pictures.
Colour colourOf(std::int64_t recordId)
{
    const auto index = static_cast<std::size_t>((recordId < 0 ? -recordId : recordId) * 7 % kPalette.size());
    return kPalette[index];
}

// Half way to white: a screenshot is mostly the app's light background.
Colour lighter(Colour colour)
{
    const auto half = [](std::uint8_t value) { return static_cast<std::uint8_t>((value + 255) / 2); };
    return { half(colour.red), half(colour.green), half(colour.blue) };
}

StorePictures::Picture solidPicture(int width, int height, Colour colour)
{
    return { width, height, colour.red, colour.green, colour.blue };
}

std::string inFolder(const std::string& name) { return std::string(StoreRecords::kPicturePrefix) + name + ".png"; }

constexpr int kIconSide = 57;
constexpr int kStripWidth = 320;

} // namespace

const StorePictures& StorePictures::shared()
{
    static const StorePictures pictures;
    return pictures;
}

StorePictures::StorePictures()
{
    const StoreRecords& records = StoreRecords::shared();
    auto addApp = [this](const StoreApp& app) {
        const Colour colour = colourOf(app.appId);
        for (const StoreVersion& version : app.versions)
            m_pictures.emplace(version.iconPath, solidPicture(kIconSide, kIconSide, colour));
        for (int number = 1; number <= kScreenshotCount; ++number)
            m_pictures.emplace(screenshotPath(app.appId, number), solidPicture(320, 480, lighter(colour)));
        m_pictures.emplace(appPicturePath(AppPicture::AdvertStrip, app.appId), solidPicture(kStripWidth, 50, colour));
        m_pictures.emplace(appPicturePath(AppPicture::AdvertBanner, app.appId), solidPicture(kStripWidth, 160, colour));
        m_pictures.emplace(appPicturePath(AppPicture::AdvertScreenshot, app.appId), solidPicture(kStripWidth, 100, colour));
    };
    for (const StoreApp& app : records.apps())
        addApp(app);
    addApp(records.album());

    auto addTopic = [this](std::int64_t topicId) {
        const Colour colour = colourOf(topicId);
        m_pictures.emplace(topicPicturePath(TopicPicture::Icon, topicId), solidPicture(kIconSide, kIconSide, colour));
        m_pictures.emplace(topicPicturePath(TopicPicture::AdvertStrip, topicId), solidPicture(kStripWidth, 50, colour));
        m_pictures.emplace(topicPicturePath(TopicPicture::Banner, topicId), solidPicture(kStripWidth, 160, colour));
    };
    for (const StoreTopic& topic : records.topics())
        addTopic(topic.topicId);
    for (const StorePageAdvert& advert : records.pageAdverts())
        addTopic(advert.pageId);

    for (const bool games : { false, true }) {
        for (const StoreCategory& category : records.categories(games))
            m_pictures.emplace(categoryIconPath(category.categoryId), solidPicture(kIconSide, kIconSide, colourOf(category.categoryId)));
    }
}

std::string StorePictures::screenshotPath(std::int64_t appId, int number)
{
    return inFolder("shot-" + std::to_string(appId) + "-" + std::to_string(number));
}

std::string StorePictures::appPicturePath(AppPicture kind, std::int64_t appId)
{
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
    const auto found = m_pictures.find(path);
    if (found == m_pictures.end())
        return std::nullopt;
    return found->second;
}

void StorePictures::addRoutes(Router& router) const
{
    router.addPrefix("GET", StoreRecords::kPicturePrefix, [this](const ServiceRequest& request) { return image(request); });
}

ServiceResponse StorePictures::image(const ServiceRequest& request) const
{
    const auto found = picture(request.path);
    if (!found)
        return ServiceResponse::text(404, "no such image\n");
    std::string png = PNGEncoder::solid(found->width, found->height, found->red, found->green, found->blue);
    if (png.empty())
        return ServiceResponse::text(500, "image could not be encoded\n");
    return ServiceResponse::content("image/png", std::move(png));
}

} // namespace localservices
