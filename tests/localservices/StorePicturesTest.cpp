// The store's pictures: every picture address in every reply of the store's lists, details, adverts, topics,
// categories and update call answers a PNG of the picture's size; other names under the store's picture
// folder answer 404. And the store's lists read like a store's: the ranked list is not the recommendations.

#include "ServicesFixture.h"

#include "foundation/MessagePack.h"
#include "foundation/PropertyList.h"
#include "localservices/StoreCatalogueService.h"
#include "localservices/StoreFormService.h"
#include "localservices/StorePictures.h"
#include "localservices/StoreRecords.h"
#include "localservices/StoreService.h"

#include <algorithm>
#include <cstdint>
#include <set>
#include <span>
#include <string>
#include <tuple>
#include <vector>

using localservices::StoreCatalogueService;
using localservices::StorePictures;
using localservices::StoreRecords;

namespace {

// The reply's MessagePack object after the framing bytes a kind puts before it.
ns::Value messagePackOf(const std::string& body, std::size_t framing)
{
    // The min keeps substr from throwing when the framing is longer than the body; the object is
    // then empty.
    const std::string_view object = std::string_view(body).substr(std::min(framing, body.size()));
    return ns::MessagePack::decode(std::span(reinterpret_cast<const std::uint8_t*>(object.data()), object.size()));
}

// Every address in the value (at any depth) that names a PNG picture, as its path on the services.
void collectPictures(const ns::Value& value, std::set<std::string>& paths)
{
    if (value.isText()) {
        const std::string& text = value.asText();
        const auto path = text.find('/', std::string("http://").size());
        // All three conditions must hold; an address with no path after its host is skipped.
        if (text.starts_with("http://") && text.ends_with(".png") && path != std::string::npos)
            paths.insert(text.substr(path));
    } else if (value.isArray()) {
        for (const ns::Value& element : value.asArray())
            collectPictures(element, paths);
    } else if (value.isDictionary()) {
        // Only the values are searched; the keys are never taken as addresses.
        for (const auto& [key, element] : value.asDictionary())
            collectPictures(element, paths);
    }
}

// An update-call body asking for the store ids: the count, the ids and the system version, 64-bit
// little-endian, the version a length and its bytes.
std::string updateBody(const std::vector<std::int64_t>& ids)
{
    // For ids {5} the body is 27 bytes: count 1, id 5 and length 3, each as eight bytes, then
    // "7.0".
    std::string body;
    // Writes the lowest byte first; this is little-endian.
    auto append = [&body](std::uint64_t value) {
        for (int byte = 0; byte < 8; ++byte)
            body += static_cast<char>((value >> (8 * byte)) & 0xff);
    };
    append(ids.size());
    for (const std::int64_t id : ids)
        append(static_cast<std::uint64_t>(id));
    // The length 3 must match the three bytes of "7.0" appended next.
    append(3);
    body += "7.0";
    return body;
}

} // namespace

class StorePicturesTest : public ServicesFixture {
protected:
    // Every picture address the store's replies name.
    std::set<std::string> picturesTheRepliesName()
    {
        std::set<std::string> paths;
        // This uses EXPECT rather than ASSERT, so one failing route still lets the other routes'
        // addresses be collected.
        auto fromGet = [&](const std::string& target, std::size_t framing) {
            const Reply reply = get(target);
            EXPECT_EQ(reply.status, 200) << target;
            collectPictures(messagePackOf(reply.body, framing), paths);
        };
        // Each route's reply gets its own number of framing bytes before the MessagePack object,
        // as passed here: 2 for the ranked list, 1 for recommendations, 0 for the rest.
        fromGet(std::string(StoreCatalogueService::kTopListPath) + "?category=0", 2);
        fromGet(std::string(StoreCatalogueService::kTopListPath) + "?category=" + std::to_string(StoreRecords::kAlbumCategory), 2);
        fromGet(std::string(StoreCatalogueService::kRecommandPath) + "?category=0", 1);
        fromGet(std::string(StoreCatalogueService::kAdRecommandPath) + "?category=0", 0);
        fromGet(std::string(StoreCatalogueService::kSearchPath) + "?key=", 0);
        fromGet(std::string(StoreCatalogueService::kTopicAppsPath) + "?id=301", 0);
        fromGet(localservices::StoreFormService::kTopicListPath, 0);
        for (const auto& app : StoreRecords::shared().apps())
            fromGet(std::string(StoreCatalogueService::kAppDetailPath) + "?id=" + std::to_string(app.appId), 0);
        // The category lists are property lists rather than MessagePack, and their status is not
        // checked here.
        for (const char* path : { localservices::StoreFormService::kAppCategoryPath, localservices::StoreFormService::kGameCategoryPath })
            collectPictures(ns::PropertyList::read(get(path).body), paths);

        // The update call goes straight to the store object rather than over HTTP, with the album
        // id followed by every app's id.
        localservices::ServiceRequest update;
        update.method = "POST";
        update.path = localservices::StoreService::kUpdateInfoPath;
        std::vector<std::int64_t> ids { StoreRecords::kAlbumId };
        for (const auto& app : StoreRecords::shared().apps())
            ids.push_back(app.appId);
        update.body = updateBody(ids);
        collectPictures(messagePackOf(services().store().updateInfoReply(update).body, 0), paths);
        return paths;
    }
};

TEST_F(StorePicturesTest, EveryPictureTheStoreNamesIsAPngOfItsSize)
{
    const std::set<std::string> paths = picturesTheRepliesName();
    // Icons of every app and version, screenshots, advert pictures, topic and category pictures.
    ASSERT_GT(paths.size(), StoreRecords::shared().apps().size() * 5) << "the replies name the store's pictures";
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        const Reply reply = get(path);
        ASSERT_EQ(reply.status, 200);
        EXPECT_EQ(reply.header("Content-Type").value_or(""), "image/png");
        // A PNG needs 24 bytes to carry its size: the 8-byte signature, the header chunk's length
        // and type, then width at offset 16 and height at offset 20.
        ASSERT_GE(reply.body.size(), 24u);
        ASSERT_EQ(reply.body.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
        // The served path is looked up directly, so the bytes are compared with the picture record
        // the server drew from.
        const auto picture = StorePictures::shared().picture(path);
        ASSERT_TRUE(picture);
        EXPECT_EQ(bigEndian(reply.body, 16), static_cast<std::uint32_t>(picture->width));
        EXPECT_EQ(bigEndian(reply.body, 20), static_cast<std::uint32_t>(picture->height));
    }
}

TEST_F(StorePicturesTest, AnAppsPicturesShareItsColourAndAppsDiffer)
{
    const auto& apps = StoreRecords::shared().apps();
    std::set<std::uint32_t> colours;
    for (const auto& app : apps) {
        // front() needs each app to have at least one version.
        const auto icon = StorePictures::shared().picture(app.versions.front().iconPath);
        const auto advert = StorePictures::shared().picture(
            StorePictures::appPicturePath(StorePictures::AppPicture::AdvertBanner, app.appId));
        ASSERT_TRUE(icon && advert) << app.name;
        // An app's icon and its advert banner must carry the same colour.
        EXPECT_EQ(std::tie(icon->red, icon->green, icon->blue), std::tie(advert->red, advert->green, advert->blue)) << app.name;
        // Packs the colour as 0xRRGGBB, so red 0x12, green 0x34 and blue 0x56 give 0x123456; the
        // set's size then counts distinct colours.
        colours.insert((std::uint32_t(icon->red) << 16) | (std::uint32_t(icon->green) << 8) | icon->blue);
    }
    EXPECT_EQ(colours.size(), apps.size()) << "no two apps of a list look alike";
}

TEST_F(StorePicturesTest, OtherNamesInTheStoresFolderAreNotFound)
{
    // These names are shaped like store pictures but are not among them: one screenshot past the
    // count, ids not in the records, and the bare folder prefix.
    for (const std::string& target : { std::string(StoreRecords::kPicturePrefix) + "nothing.png",
             StorePictures::screenshotPath(StoreRecords::kNotesId, StorePictures::kScreenshotCount + 1),
             StorePictures::appPicturePath(StorePictures::AppPicture::AdvertStrip, 12345),
             StorePictures::topicPicturePath(StorePictures::TopicPicture::Banner, 999),
             StorePictures::categoryIconPath(1), std::string(StoreRecords::kPicturePrefix) })
        EXPECT_EQ(get(target).status, 404) << target;
}

TEST_F(StorePicturesTest, TheRankedListIsNotTheRecommendations)
{
    const ns::Value ranked = messagePackOf(get(std::string(StoreCatalogueService::kTopListPath) + "?category=0").body, 2)["_items"];
    const ns::Value recommended = messagePackOf(get(std::string(StoreCatalogueService::kRecommandPath) + "?category=0").body, 1)["_items"];
    ASSERT_GE(ranked.count(), 2u);
    ASSERT_GE(recommended.count(), 2u);
    // With recommendations no longer than the ranking, the prefix taken at the comparison below
    // stays inside rankedIds.
    ASSERT_LE(recommended.count(), ranked.count());
    std::vector<std::int64_t> rankedIds;
    for (std::size_t i = 0; i < ranked.count(); ++i) {
        rankedIds.push_back(ranked[i]["ID"].integerValue());
        if (i > 0) {
            // Download counts must never rise from one item to the next.
            EXPECT_GE(ranked[i - 1]["DlCount"].integerValue(), ranked[i]["DlCount"].integerValue()) << "most downloaded first";
        }
    }
    std::vector<std::int64_t> recommendedIds;
    for (const ns::Value& item : recommended.asArray())
        recommendedIds.push_back(item["AppId"].integerValue());
    // If the recommendations were just the top of the ranking, the first n ranked ids would equal
    // the n recommended ids.
    EXPECT_NE(std::vector<std::int64_t>(rankedIds.begin(), rankedIds.begin() + static_cast<std::ptrdiff_t>(recommendedIds.size())),
        recommendedIds);
    EXPECT_NE(rankedIds.front(), recommendedIds.front()) << "the two lists do not even start alike";
}

TEST_F(StorePicturesTest, TheStoresTextsAreChinese)
{
    const ns::Value ranked = messagePackOf(get(std::string(StoreCatalogueService::kTopListPath) + "?category=0").body, 2)["_items"];
    for (const ns::Value& item : ranked.asArray())
        EXPECT_TRUE(holdsChinese(item["Ti"].stringValue())) << item["Ti"].stringValue();
    for (const auto& app : StoreRecords::shared().apps()) {
        // Detail replies have no framing bytes.
        const ns::Value detail = messagePackOf(get(std::string(StoreCatalogueService::kAppDetailPath) + "?id=" + std::to_string(app.appId)).body, 0);
        for (const char* key : { "Category", "Description1", "UpdateDateDesp" })
            EXPECT_TRUE(holdsChinese(detail[key].stringValue())) << app.name << " " << key << ": " << detail[key].stringValue();
    }
    const ns::Value topics = messagePackOf(get(localservices::StoreFormService::kTopicListPath).body, 0)["_items"];
    // Without this check, an empty topic list would pass the loop below without testing anything.
    ASSERT_GT(topics.count(), 0u);
    for (const ns::Value& topic : topics.asArray()) {
        EXPECT_TRUE(holdsChinese(topic["TopicTitle"].stringValue()));
        EXPECT_TRUE(holdsChinese(topic["Desc"].stringValue()));
    }
}
