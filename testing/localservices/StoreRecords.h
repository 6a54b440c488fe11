#pragma once
// The app-store fixture: the store's apps with their versions and download variants, its topics, its
// categories and its page adverts, which the store services answer from. Addresses are paths on the local
// services (the services put "http://<host>" before them): every IpaUrl package is a sample file
// ("/files/sample/<N>.bin", whose "Sha" is the SHA-1 of those N bytes and "TotalByte" N), every FastUrl a
// web page ("/pages/<name>.html"), every reference link "/store/rlink/<id>", every icon a picture of
// StorePictures under kPicturePrefix. Made once per process; read-only afterwards, so any thread may read it.
//
// The apps whose records show the readings' cases (store id, bundle identifier):
//   kNotesId       "com.zelvano.sample.notes"       two versions, each with an IpaUrl and a FastUrl variant;
//   kWeatherId     "com.zelvano.sample.weather"     a tablet app ("Device" 2); its version's "Size" is "0";
//   kDictionaryId  "com.zelvano.sample.dictionary"  one version with a FastUrl variant only (no "IpaUrl");
//   kReaderId      "com.zelvano.sample.reader"      one version with two IpaUrl variants and a "MinOs".
// Then six more apps of one version each (an IpaUrl and a FastUrl variant), so that the lists read like a
// store's. The store ranks the apps by their download counts (ranked()) and recommends a few of them in its
// editors' order (recommended()), so the two lists differ.
// One app the catalogue lists leave out (so their answers stay as they are), answered by the update call and
// listed first by the top list of kAlbumCategory alone:
//   kAlbumId       "com.zelvano.sample.album"       versions 2.1, 2.0 and 2.1 again, so that the all-versions
//                                                   reading gives 2.1, 2.1, 2.0, 2.1: the first 2.1 with a
//                                                   package requiring "6.0" and a web-disk page, 2.0 requiring
//                                                   "5.1", the last 2.1 requiring nothing.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace localservices {

struct StoreVariant {
    // The package's or page's path on the local services.
    std::string path;
    // IpaUrl: the package's SHA-1 (lowercase hexadecimal). FastUrl: the page's file title.
    std::string shaOrTitle;
    std::int64_t totalBytes = 0;
    // Lowest system version; empty for none (the key is then left out).
    std::string minOs;
};

struct StoreVersion {
    std::string versionNum;
    std::string desp;
    std::string iconPath;
    std::string size;
    std::string updateDate;
    std::vector<StoreVariant> ipaUrls;
    std::vector<StoreVariant> fastUrls;
};

struct StoreApp {
    std::int32_t appId = 0;
    std::string name;
    std::string bundleName;
    std::string httpAgent;
    std::int64_t device = 0;
    // Newest first, as the store lists them.
    std::vector<StoreVersion> versions;
    // The store's category name, its download count, the editors' line and the description of its page.
    std::string category;
    std::int64_t downloadCount = 0;
    std::string recommendation;
    std::string description;
};

// A topic: a collection of apps with an icon and a banner.
struct StoreTopic {
    std::int64_t topicId = 0;
    std::string title;
    std::string description;
    std::int64_t appCount = 0;
    // Whether the topic is advertised; nothing when the store leaves the key out.
    std::optional<bool> advertised;
    // The store writes the id and the count of some topics as decimal texts.
    bool numbersAsText = false;
};

struct StoreCategory {
    std::int64_t categoryId = 0;
    std::string name;
    std::int64_t appCount = 0;
    // The store writes the id and the count of some categories as decimal texts.
    bool numbersAsText = false;
};

// An advert of a page (a topic's or another web page), by its advert type ("1" a topic, "2" a web page; any
// other type is one the readers skip).
struct StorePageAdvert {
    std::string type;
    std::int64_t pageId = 0;
    std::string title;
};

class StoreRecords {
public:
    static constexpr std::int32_t kNotesId = 581001;
    static constexpr std::int32_t kWeatherId = 581002;
    static constexpr std::int32_t kDictionaryId = 581003;
    static constexpr std::int32_t kReaderId = 581004;
    static constexpr std::int32_t kAlbumId = 581005;
    static constexpr std::int64_t kAlbumCategory = 7;
    static constexpr const char* kRLinkPrefix = "/store/rlink/";
    // The maker of every app of the store, its author.
    static constexpr const char* kMakerName = "星澜工作室";
    // The folder of the store's pictures on the image server.
    static constexpr const char* kPicturePrefix = "/spiderImageServer/store/";

    static const StoreRecords& shared();

    // The catalogue's apps, in the fixture's order.
    const std::vector<StoreApp>& apps() const { return m_apps; }
    // The catalogue's apps by download count, most downloaded first.
    std::vector<const StoreApp*> ranked() const;
    // The apps the store recommends, in its editors' order: some of the catalogue's apps.
    std::vector<const StoreApp*> recommended() const;
    // The app with the store id or the bundle identifier; null when the fixture has none.
    const StoreApp* appWithId(std::int64_t appId) const;
    const StoreApp* appWithBundleName(std::string_view bundleName) const;
    // The app the update call answers for the store id: a catalogue app, or kAlbumId; null for another.
    const StoreApp* updateAppWithId(std::int64_t appId) const;
    // The app the catalogue does not list.
    const StoreApp& album() const { return m_album; }

    const std::vector<StoreTopic>& topics() const { return m_topics; }
    const std::vector<StoreCategory>& categories(bool games) const { return games ? m_gameCategories : m_appCategories; }
    const std::vector<StorePageAdvert>& pageAdverts() const { return m_pageAdverts; }

    // The app's reference link path ("/store/rlink/<id>").
    static std::string rlinkPath(const StoreApp& app);

private:
    StoreRecords();

    std::vector<StoreApp> m_apps;
    std::vector<std::int32_t> m_recommendedIds;
    StoreApp m_album;
    std::vector<StoreTopic> m_topics;
    std::vector<StoreCategory> m_appCategories;
    std::vector<StoreCategory> m_gameCategories;
    std::vector<StorePageAdvert> m_pageAdverts;
};

} // namespace localservices
