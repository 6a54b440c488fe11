#pragma once
// The app-store fixture: a few apps with their versions and download variants, which the store service
// answers from. Addresses are paths on the local services (the service puts "http://<host>" before them):
// every IpaUrl package is a sample file ("/files/sample/<N>.bin", whose "Sha" is the SHA-1 of those N
// bytes and "TotalByte" N), every FastUrl a web page ("/pages/<name>.html"), every reference link
// "/store/rlink/<id>". Made once per process; read-only afterwards, so any thread may read it.
//
// The apps (store id, bundle identifier):
//   kNotesId       "com.zelvano.sample.notes"       two versions, each with an IpaUrl and a FastUrl variant;
//   kWeatherId     "com.zelvano.sample.weather"     a tablet app ("Device" 2); its version's "Size" is "0";
//   kDictionaryId  "com.zelvano.sample.dictionary"  one version with a FastUrl variant only (no "IpaUrl");
//   kReaderId      "com.zelvano.sample.reader"      one version with two IpaUrl variants and a "MinOs".
// and one app that the catalogue lists leave out (so their answers stay as they are), answered by the update
// call and listed first by the top list of kAlbumCategory alone:
//   kAlbumId       "com.zelvano.sample.album"       versions 2.1, 2.0 and 2.1 again, so that the all-versions
//                                                   reading gives 2.1, 2.1, 2.0, 2.1: the first 2.1 with a
//                                                   package requiring "6.0" and a web-disk page, 2.0 requiring
//                                                   "5.1", the last 2.1 requiring nothing.

#include <cstdint>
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

    static const StoreRecords& shared();

    const std::vector<StoreApp>& apps() const { return m_apps; }
    // The app with the store id or the bundle identifier; null when the fixture has none.
    const StoreApp* appWithId(std::int64_t appId) const;
    const StoreApp* appWithBundleName(std::string_view bundleName) const;
    // The app the update call answers for the store id: a catalogue app, or kAlbumId; null for another.
    const StoreApp* updateAppWithId(std::int64_t appId) const;
    // The app the catalogue does not list.
    const StoreApp& album() const { return m_album; }

    // The app's reference link path ("/store/rlink/<id>").
    static std::string rlinkPath(const StoreApp& app);

private:
    StoreRecords();

    std::vector<StoreApp> m_apps;
    StoreApp m_album;
};

} // namespace localservices
