/*
 * Serves a store catalogue built from the shared store records as MessagePack replies on seven
 * exact routes. Each handler picks apps from StoreRecords, turns each one into a map with the item
 * builder for its kind, and hands the list to reply. When the request's id, category, key or
 * author equals one of the special record numbers, reply sends a broken form instead. Every
 * handler's result then passes through answer, which adds an ETag, turns a matching GET into a 304
 * and records the ask under m_lock for asks() and askCount(). Absolute links are built from the
 * request's vetted host.
 */
#include "localservices/StoreCatalogueService.h"

#include "localservices/StorePictures.h"
#include "localservices/StoreList.h"
#include "localservices/StoreRecords.h"

#include "foundation/Digest.h"
#include "foundation/MessagePack.h"
#include "foundation/Text.h"

#include <algorithm>

namespace localservices {

namespace {

// Whole is the normal reply; each of the other forms breaks the reply in one way, as reply shows.
enum class Form { Whole, HTML, Empty, Truncated, WrongRoot };

// Only the four special record numbers select a broken form; every other number gives Whole.
Form formOf(std::int64_t record)
{
    switch (record) {
    case StoreCatalogueService::kHtmlPageRecord:
        return Form::HTML;
    case StoreCatalogueService::kEmptyBodyRecord:
        return Form::Empty;
    case StoreCatalogueService::kTruncatedRecord:
        return Form::Truncated;
    case StoreCatalogueService::kWrongRootRecord:
        return Form::WrongRoot;
    default:
        return Form::Whole;
    }
}

// An absent parameter reads as 0.
std::int64_t queryNumber(const ServiceRequest& request, const char* name)
{
    const std::optional<std::string> value = request.queryValue(name);
    return value ? ns::longLongValue(*value) : 0;
}

// Copies the encoded bytes into a string body byte for byte.
std::string asText(const ns::Data& bytes) { return std::string(bytes.begin(), bytes.end()); }

// The reply of a list (or a map) in the form asked, after the framing bytes a kind puts before it.
ServiceResponse reply(Form form, const std::string& framing, const ns::Value& object, ns::Array wrongRoot = {})
{
    switch (form) {
    // HTML sends the proxy error page with status 200, which is not MessagePack at all.
    case Form::HTML:
        return ServiceResponse::proxyErrorPage();
    // Empty answers status 200 with the catalogue content type and no bytes.
    case Form::Empty:
        return ServiceResponse::content(StoreCatalogueService::kContentType, std::string());
    // WrongRoot encodes the bare array it is given instead of the object, still after the framing;
    // appDetail passes none, so it sends an empty array.
    case Form::WrongRoot:
        return ServiceResponse::content(
            StoreCatalogueService::kContentType, framing + asText(ns::MessagePack::encode(ns::Value(std::move(wrongRoot)))));
    // Truncated keeps the first half of framing plus encoding, rounded down: a 41-byte whole sends
    // only its first 20 bytes.
    case Form::Truncated: {
        const std::string whole = framing + asText(ns::MessagePack::encode(object));
        return ServiceResponse::content(StoreCatalogueService::kContentType, whole.substr(0, whole.size() / 2));
    }
    case Form::Whole:
        break;
    }
    return ServiceResponse::content(StoreCatalogueService::kContentType, framing + asText(ns::MessagePack::encode(object)));
}

// One byte that MessagePack reads as the number by itself (a positive fixint).
std::string fixint(std::int64_t value) { return std::string(1, static_cast<char>(std::clamp<std::int64_t>(value, 0, 127))); }

// The package variants of the app's newest version in the catalogue's keys.
ns::Value variantsOf(const StoreApp& app, const std::string& base)
{
    // Only the front version counts as the newest; an app without versions gets an empty list.
    ns::Array variants;
    if (app.versions.empty())
        return storeList(std::move(variants));
    const StoreVersion& version = app.versions.front();
    // Each variant carries the version's number and size and the variant's byte total as text. ipa
    // variants add Sha and Type "1", fast ones get Type "0", and MOS appears only when it is set.
    auto add = [&](const StoreVariant& variant, bool ipa) {
        ns::Value value;
        value.set("Ver", version.versionNum);
        if (ipa)
            value.set("Sha", variant.shaOrTitle);
        if (!variant.minOs.empty())
            value.set("MOS", variant.minOs);
        value.set("Sz", version.size);
        value.set("TotalByte", std::to_string(variant.totalBytes));
        value.set("Dl", base + variant.path);
        value.set("Type", ipa ? "1" : "0");
        variants.push_back(std::move(value));
    };
    // Every ipa variant comes before every fast one.
    for (const StoreVariant& variant : version.ipaUrls)
        add(variant, true);
    for (const StoreVariant& variant : version.fastUrls)
        add(variant, false);
    return storeList(std::move(variants));
}

// Null when the app has no versions; every caller then leaves out the version keys.
const StoreVersion* newestOf(const StoreApp& app) { return app.versions.empty() ? nullptr : &app.versions.front(); }

// The count goes out as decimal text, not as a number.
std::string downloadCountOf(const StoreApp& app) { return std::to_string(app.downloadCount); }

// The short-key form used by top lists and same-author lists, and as the base of search items.
// Version keys appear only when a newest version exists, and Ud and ShDate carry the same date.
ns::Value shortKeyItem(const StoreApp& app, const std::string& base)
{
    const StoreVersion* version = newestOf(app);
    ns::Value item;
    item.set("ID", app.appId);
    item.set("Ti", app.name);
    item.set("BID", app.bundleName);
    if (version) {
        item.set("Cv", version->versionNum);
        item.set("Si", base + version->iconPath);
        item.set("Ud", version->updateDate);
        item.set("ShDate", version->updateDate);
    }
    item.set("RLink", base + StoreRecords::rlinkPath(app));
    item.set("HttpAgent", app.httpAgent);
    // Cr is a floating-point 4.5 here, while recommendation items send their rating as the text
    // "4.5".
    item.set("Cr", 4.5);
    item.set("DlCount", downloadCountOf(app));
    item.set("Urls", variantsOf(app, base));
    return item;
}

// A search result: the short keys with the version and size of the newest package; it may be a search advert
// ("IsAd"), a topic's apps are not.
ns::Value searchItem(const StoreApp& app, const std::string& base, bool searchAdverts)
{
    // Adds Nv and Sz to the short-key item; only when searchAdverts is set does the kNotesId app
    // get IsAd "1".
    ns::Value item = shortKeyItem(app, base);
    if (const StoreVersion* version = newestOf(app)) {
        item.set("Nv", version->versionNum);
        item.set("Sz", version->size);
    }
    if (searchAdverts && app.appId == StoreRecords::kNotesId)
        item.set("IsAd", "1");
    return item;
}

// position is the app's index in the recommended list. PinAt carries that index, and only index 0
// gets IsPin 1.
ns::Value recommendationItem(const StoreApp& app, const std::string& base, std::int64_t position)
{
    const StoreVersion* version = newestOf(app);
    ns::Value item;
    item.set("AppId", app.appId);
    item.set("Title", app.name);
    item.set("BundleId", app.bundleName);
    item.set("Category", app.category);
    item.set("Recommand", app.recommendation);
    if (version) {
        item.set("IconLink", base + version->iconPath);
        item.set("UpdateDate", version->updateDate);
        item.set("CurrentVersion", version->versionNum);
    }
    item.set("RLink", base + StoreRecords::rlinkPath(app));
    item.set("HttpAgent", app.httpAgent);
    item.set("RateStar", "4.5");
    item.set("DlCount", downloadCountOf(app));
    item.set("PinAt", position);
    item.set("IsPin", position == 0 ? 1 : 0);
    item.set("Urls", variantsOf(app, base));
    return item;
}

// An app advert: Type "0", an advert page link, and strip and banner pictures keyed by the app id,
// with the newest version's description as Udd.
ns::Value appAdvertItem(const StoreApp& app, const std::string& base)
{
    const StoreVersion* version = newestOf(app);
    ns::Value item;
    item.set("Type", "0");
    item.set("ID", app.appId);
    item.set("Ti", app.name);
    item.set("CG", app.category);
    item.set("BID", app.bundleName);
    if (version) {
        item.set("Si", base + version->iconPath);
        item.set("Ud", version->updateDate);
        item.set("Cv", version->versionNum);
        item.set("Udd", version->desp);
    }
    item.set("Link", base + "/pages/advert-" + std::to_string(app.appId) + ".html");
    item.set("SmallAdPic", base + StorePictures::appPicturePath(StorePictures::AppPicture::AdvertStrip, app.appId));
    item.set("LargeAdPic", base + StorePictures::appPicturePath(StorePictures::AppPicture::AdvertBanner, app.appId));
    item.set("RLink", base + StoreRecords::rlinkPath(app));
    item.set("HttpAgent", app.httpAgent);
    item.set("Cr", 3.5);
    item.set("Urls", variantsOf(app, base));
    return item;
}

// A topic advert whose pages share the prefix "/pages/topic-<id>"; page 7 gives topic-7.html,
// topic-7-pad.html and topic-7-phone.html. AppCount is the size of the whole app list.
ns::Value pageAdvertItem(const StorePageAdvert& advert, const std::string& base)
{
    using Picture = StorePictures::TopicPicture;
    const std::string page = base + "/pages/topic-" + std::to_string(advert.pageId);
    ns::Value item;
    item.set("Type", advert.type);
    item.set("ID", advert.pageId);
    item.set("AppCount", static_cast<std::int64_t>(StoreRecords::shared().apps().size()));
    item.set("Ti", advert.title);
    item.set("TDesc", advert.title + "：本周精选");
    item.set("Link", page + ".html");
    item.set("SmallImgUrl", base + StorePictures::topicPicturePath(Picture::Icon, advert.pageId));
    item.set("SmallAdPic", base + StorePictures::topicPicturePath(Picture::AdvertStrip, advert.pageId));
    item.set("LargeAdPic", base + StorePictures::topicPicturePath(Picture::Banner, advert.pageId));
    item.set("TopicPad", page + "-pad.html");
    item.set("TopicPhone", page + "-phone.html");
    return item;
}

// Full detail of one app. Its download links come from the first ipa and the first fast variant of
// the newest version. It also lists every other app as AlsoBoughts and carries an advert for the
// next app.
ns::Value detailOf(const StoreApp& app, const std::string& base)
{
    const std::vector<StoreApp>& apps = StoreRecords::shared().apps();
    const StoreVersion* version = newestOf(app);
    ns::Value detail;
    detail.set("AppId", app.appId);
    detail.set("Title", app.name);
    detail.set("Category", app.category);
    detail.set("Description1", app.description);
    detail.set("Description2", app.recommendation);
    detail.set("DescCn", app.description);
    detail.set("Link", base + "/pages/store.html");
    detail.set("BID", app.bundleName);
    detail.set("Author", StoreRecords::kMakerName);
    detail.set("AuthorId", StoreCatalogueService::kAuthorId);
    detail.set("DeviceRequirement", "iOS 5.1 或更高版本");
    detail.set("Lan", "中文, English");
    detail.set("RLink", base + StoreRecords::rlinkPath(app));
    detail.set("HttpAgent", app.httpAgent);
    detail.set("CurrentVersionRateStar", 4.5);
    detail.set("Device", app.device);
    detail.set("DownloadCount", downloadCountOf(app));
    if (version) {
        detail.set("IconLink", base + version->iconPath);
        detail.set("UpdateDate", version->updateDate);
        detail.set("UpdateDateDesp", version->desp);
        detail.set("CurrentVersion", version->versionNum);
        detail.set("MVersion", version->versionNum);
        detail.set("Size", version->size);
        if (!version->ipaUrls.empty()) {
            detail.set("DownUrl", base + version->ipaUrls.front().path);
            detail.set("Sha", version->ipaUrls.front().shaOrTitle);
            detail.set("TotalByte", std::to_string(version->ipaUrls.front().totalBytes));
        }
        if (!version->fastUrls.empty())
            detail.set("DownUrlF", base + version->fastUrls.front().path);
    }
    // Screenshots are numbered from 1 to kScreenshotCount. The first storeList call gets shots as
    // it stands and only the second one moves it, so both lists hold the same entries.
    ns::Array shots;
    for (int i = 1; i <= StorePictures::kScreenshotCount; ++i) {
        ns::Value shot;
        shot.set("ImageUrl", base + StorePictures::screenshotPath(app.appId, i));
        shots.push_back(std::move(shot));
    }
    detail.set("IphoneScreenshot", storeList(shots));
    detail.set("IpadScreenshot", storeList(std::move(shots)));
    ns::Array others;
    // Every app but this one, in record order, each with its newest icon when it has one.
    for (const StoreApp& other : apps) {
        if (other.appId == app.appId)
            continue;
        ns::Value item;
        item.set("ID", other.appId);
        item.set("Title", other.name);
        if (const StoreVersion* otherVersion = newestOf(other))
            item.set("IconLink", base + otherVersion->iconPath);
        others.push_back(std::move(item));
    }
    detail.set("AlsoBoughts", storeList(std::move(others)));
    // The screenshot advert names the next app of the fixture.
    const auto at = std::find_if(apps.begin(), apps.end(), [&](const StoreApp& a) { return a.appId == app.appId; });
    // The next app in record order, wrapping to the first after the last. With three apps, the
    // third app's advert names the first, and a lone app names itself.
    const StoreApp& next = (at + 1 == apps.end()) ? apps.front() : *(at + 1);
    ns::Value advert = appAdvertItem(next, base);
    advert.set("AdPic", base + StorePictures::appPicturePath(StorePictures::AppPicture::AdvertScreenshot, next.appId));
    // When the next app has an ipa package, the advert takes that variant's Sha, link and minimum
    // OS, and Type changes to "1".
    if (const StoreVersion* nextVersion = newestOf(next)) {
        advert.set("Ver", nextVersion->versionNum);
        advert.set("Sz", nextVersion->size);
        if (!nextVersion->ipaUrls.empty()) {
            advert.set("Sha", nextVersion->ipaUrls.front().shaOrTitle);
            advert.set("Dl", base + nextVersion->ipaUrls.front().path);
            advert.set("Type", "1");
            if (!nextVersion->ipaUrls.front().minOs.empty())
                advert.set("MOS", nextVersion->ipaUrls.front().minOs);
        }
    }
    detail.set("AdApp", advert);
    return detail;
}

// Builds one item per app, in order, passing each app's index as a 64-bit position; only
// recommendations use the position.
template <class MakeItem>
ns::Array itemsOf(const std::vector<const StoreApp*>& apps, MakeItem makeItem)
{
    ns::Array items;
    for (std::size_t i = 0; i < apps.size(); ++i)
        items.push_back(makeItem(*apps[i], static_cast<std::int64_t>(i)));
    return items;
}

// Pointers into the vector that the shared records' apps() returns, in its order.
std::vector<const StoreApp*> everyApp()
{
    std::vector<const StoreApp*> apps;
    for (const StoreApp& app : StoreRecords::shared().apps())
        apps.push_back(&app);
    return apps;
}

// Reads the 8 bytes starting at at as a little-endian signed number, so bytes 2A 00 00 00 00 00 00
// 00 give 42. Fewer than at + 8 bytes give nothing.
std::optional<std::int64_t> le64At(const std::string& bytes, std::size_t at)
{
    if (bytes.size() < at + 8)
        return std::nullopt;
    std::uint64_t value = 0;
    for (int byte = 0; byte < 8; ++byte)
        value |= static_cast<std::uint64_t>(static_cast<unsigned char>(bytes[at + byte])) << (8 * byte);
    return static_cast<std::int64_t>(value);
}

} // namespace

// Registers six GET routes and one POST route. Each handler is a const member called through a
// member pointer, and its result always goes through answer, so every reply gets the ETag handling
// and is logged.
void StoreCatalogueService::addRoutes(Router& router)
{
    auto route = [this, &router](const char* method, const char* path,
                     ServiceResponse (StoreCatalogueService::*make)(const ServiceRequest&) const) {
        router.addExact(method, path,
            [this, make](const ServiceRequest& request) { return answer(request, (this->*make)(request)); });
    };
    route("GET", kTopListPath, &StoreCatalogueService::topList);
    route("GET", kAppDetailPath, &StoreCatalogueService::appDetail);
    route("GET", kRecommandPath, &StoreCatalogueService::recommendations);
    route("GET", kAdRecommandPath, &StoreCatalogueService::adverts);
    route("GET", kSearchPath, &StoreCatalogueService::search);
    route("GET", kTopicAppsPath, &StoreCatalogueService::topicApps);
    route("POST", kSameAuthorPath, &StoreCatalogueService::sameAuthor);
}

// Only 200 replies get an ETag: the first 16 hex digits of the SHA-1 of the body, in double
// quotes. A non-POST request whose If-None-Match equals that quoted tag byte for byte gets a fresh
// 304 with only the ETag header and an empty body. Every ask is recorded with its method, path,
// the If-None-Match it sent and the final status.
ServiceResponse StoreCatalogueService::answer(const ServiceRequest& request, ServiceResponse reply)
{
    if (reply.status == 200) {
        std::string etag = ns::sha1Hex(std::string_view(reply.body)).substr(0, 16);
        etag = '"' + etag + '"';
        reply.headers.emplace_back("ETag", etag);
        // POST replies get the tag but never a 304.
        if (request.method != "POST" && request.header("If-None-Match") == etag) {
            reply = ServiceResponse {};
            reply.status = 304;
            reply.headers.emplace_back("ETag", etag);
        }
    }
    std::lock_guard lock(m_lock);
    m_asks.push_back({ request.method, request.path, request.header("If-None-Match"), reply.status });
    return reply;
}

// The ranked apps in short-key form; the album category puts the album app in front of them.
ServiceResponse StoreCatalogueService::topList(const ServiceRequest& request) const
{
    const std::string base = "http://" + request.host();
    const std::int64_t category = queryNumber(request, "category");
    std::vector<const StoreApp*> apps = StoreRecords::shared().ranked();
    if (category == StoreRecords::kAlbumCategory)
        apps.insert(apps.begin(), &StoreRecords::shared().album());
    ns::Array items = itemsOf(apps, [&](const StoreApp& app, std::int64_t) { return shortKeyItem(app, base); });
    // Two framing bytes come before the list. The first is the page number clamped to 0..127: page
    // 3 gives 0x03, page 200 gives 0x7F, and no page or a negative page gives 0x00. The second is
    // 1.
    const std::string framing = fixint(queryNumber(request, "page")) + fixint(1);
    // The category picks the form, so asking a special record number as the category gets a broken
    // reply.
    return reply(formOf(category), framing, storeList(items), items);
}

ServiceResponse StoreCatalogueService::appDetail(const ServiceRequest& request) const
{
    const std::int64_t id = queryNumber(request, "id");
    const std::string base = "http://" + request.host();
    // A special id gets a broken reply built from the first app's detail, without looking the id
    // up; any other unknown id gets a plain-text 404.
    const Form form = formOf(id);
    if (form != Form::Whole)
        return reply(form, "", detailOf(StoreRecords::shared().apps().front(), base));
    const StoreApp* app = StoreRecords::shared().appWithId(id);
    if (!app)
        return ServiceResponse::text(404, "no such app\n");
    return reply(Form::Whole, "", detailOf(*app, base));
}

ServiceResponse StoreCatalogueService::recommendations(const ServiceRequest& request) const
{
    const std::string base = "http://" + request.host();
    ns::Array items = itemsOf(StoreRecords::shared().recommended(),
        [&](const StoreApp& app, std::int64_t position) { return recommendationItem(app, base, position); });
    // One framing byte holds the item count, clamped to 127.
    const std::string framing = fixint(static_cast<std::int64_t>(items.size()));
    return reply(formOf(queryNumber(request, "category")), framing, storeList(items), items);
}

// Every topic advert comes first, then one app advert per app, both in record order.
ServiceResponse StoreCatalogueService::adverts(const ServiceRequest& request) const
{
    const std::string base = "http://" + request.host();
    ns::Array items;
    for (const StorePageAdvert& page : StoreRecords::shared().pageAdverts())
        items.push_back(pageAdvertItem(page, base));
    for (const StoreApp* app : everyApp())
        items.push_back(appAdvertItem(*app, base));
    return reply(formOf(queryNumber(request, "category")), "", storeList(items), items);
}

ServiceResponse StoreCatalogueService::search(const ServiceRequest& request) const
{
    // A missing key is empty, and an empty key matches every app because finding an empty string
    // succeeds at 0. Otherwise the key must appear byte for byte in the name or bundle name, so
    // letter case counts. The key read as a number also picks the form.
    const std::string key = request.queryValue("key").value_or("");
    const std::string base = "http://" + request.host();
    std::vector<const StoreApp*> found;
    for (const StoreApp* app : everyApp()) {
        if (app->name.find(key) != std::string::npos || app->bundleName.find(key) != std::string::npos)
            found.push_back(app);
    }
    ns::Array items = itemsOf(found, [&](const StoreApp& app, std::int64_t) { return searchItem(app, base, true); });
    return reply(formOf(ns::longLongValue(key)), "", storeList(items), items);
}

ServiceResponse StoreCatalogueService::topicApps(const ServiceRequest& request) const
{
    const std::string base = "http://" + request.host();
    // Every app in search form, without adverts; the id only picks the form.
    ns::Array items = itemsOf(everyApp(), [&](const StoreApp& app, std::int64_t) { return searchItem(app, base, false); });
    return reply(formOf(queryNumber(request, "id")), "", storeList(items), items);
}

ServiceResponse StoreCatalogueService::sameAuthor(const ServiceRequest& request) const
{
    // The body must be exactly 16 bytes: the first 8 are a little-endian author id, and the other
    // 8 are never read. Any other size gets 400.
    const std::optional<std::int64_t> author = le64At(request.body, 0);
    if (request.body.size() != 16 || !author)
        return ServiceResponse::text(400, "the body is the author id and the device type, 8 bytes each\n");
    const std::string base = "http://" + request.host();
    ns::Array items;
    // Only kAuthorId gets the apps; any other author gets an empty list, or a broken form when it
    // equals a special record number.
    if (*author == kAuthorId)
        items = itemsOf(everyApp(), [&](const StoreApp& app, std::int64_t) { return shortKeyItem(app, base); });
    return reply(formOf(*author), "", storeList(items), items);
}

// Returns a copy taken under the lock, so callers can read it while more asks arrive.
std::vector<StoreCatalogueService::Ask> StoreCatalogueService::asks() const
{
    std::lock_guard lock(m_lock);
    return m_asks;
}

// Counts the recorded asks whose decoded path equals path exactly, whatever their method or
// status.
std::size_t StoreCatalogueService::askCount(const std::string& path) const
{
    std::lock_guard lock(m_lock);
    return static_cast<std::size_t>(
        std::count_if(m_asks.begin(), m_asks.end(), [&](const Ask& ask) { return ask.path == path; }));
}

} // namespace localservices
