#include "localservices/StoreRecords.h"

#include "localservices/SampleFileService.h"

#include "foundation/Digest.h"

namespace localservices {

namespace {

// An IpaUrl variant served by the sample files: N bytes with their SHA-1.
StoreVariant samplePackage(std::int64_t length, std::string minOs = "")
{
    const std::string bytes = SampleFileService::bytes(0, static_cast<std::size_t>(length));
    return { std::string(SampleFileService::kPrefix) + std::to_string(length) + ".bin",
        ns::sha1Hex(std::string_view(bytes)), length, std::move(minOs) };
}

// A FastUrl variant: a web-disk page with the file's title.
StoreVariant webDiskPage(const std::string& name, std::string title, std::int64_t length)
{
    return { "/pages/" + name + ".html", std::move(title), length, "" };
}

std::vector<StoreApp> makeApps()
{
    StoreApp notes { StoreRecords::kNotesId, "随手笔记", "com.zelvano.sample.notes", "ZelvanoStore/2.0", 1, {} };
    notes.versions.push_back({ "2.1", "新增夜间模式", "/spiderImageServer/store/notes-21.png", "0.05M", "2013-09-02",
        { samplePackage(48000) }, { webDiskPage("disk-notes-21", "随手笔记2.1.ipa", 48000) } });
    notes.versions.push_back({ "2.0", "首个正式版本", "/spiderImageServer/store/notes-20.png", "0.04M", "2013-06-18",
        { samplePackage(41000) }, { webDiskPage("disk-notes-20", "随手笔记2.0.ipa", 41000) } });

    StoreApp weather { StoreRecords::kWeatherId, "天气速览", "com.zelvano.sample.weather", "ZelvanoStore/2.0", 2, {} };
    weather.versions.push_back({ "1.3", "适配平板", "/spiderImageServer/store/weather-13.png", "0", "2013-08-20",
        { samplePackage(36000) }, { webDiskPage("disk-weather-13", "天气速览1.3.ipa", 36000) } });

    StoreApp dictionary { StoreRecords::kDictionaryId, "口袋词典", "com.zelvano.sample.dictionary", "ZelvanoStore/2.0",
        0, {} };
    dictionary.versions.push_back({ "3.0.1", "修正查词崩溃", "/spiderImageServer/store/dictionary-301.png", "0.02M",
        "2013-07-11", {}, { webDiskPage("disk-dictionary-301", "口袋词典3.0.1.ipa", 24000) } });

    StoreApp reader { StoreRecords::kReaderId, "Zelvano Reader", "com.zelvano.sample.reader", "ZelvanoStore/2.0", 1,
        {} };
    reader.versions.push_back({ "1.0", "First release", "/spiderImageServer/store/reader-10.png", "0.03M", "2013-05-30",
        { samplePackage(30000, "6.0"), samplePackage(30001, "5.1") }, {} });

    return { std::move(notes), std::move(weather), std::move(dictionary), std::move(reader) };
}

StoreApp makeAlbum()
{
    StoreApp album { StoreRecords::kAlbumId, "星澜相册", "com.zelvano.sample.album", "ZelvanoStore/2.0", 1, {} };
    album.versions.push_back({ "2.1", "照片墙", "/spiderImageServer/store/album-21.png", "0.06M", "2013-10-08",
        { samplePackage(52000, "6.0") }, { webDiskPage("disk-album-21", "星澜相册2.1.ipa", 52000) } });
    album.versions.push_back({ "2.0", "相册分享", "/spiderImageServer/store/album-20.png", "0.05M", "2013-08-15",
        { samplePackage(50000, "5.1") }, {} });
    album.versions.push_back({ "2.1", "旧系统版", "/spiderImageServer/store/album-21-legacy.png", "0.06M",
        "2013-10-08", { samplePackage(52001) }, {} });
    return album;
}

} // namespace

const StoreRecords& StoreRecords::shared()
{
    static const StoreRecords records;
    return records;
}

StoreRecords::StoreRecords()
    : m_apps(makeApps())
    , m_album(makeAlbum())
{
}

const StoreApp* StoreRecords::appWithId(std::int64_t appId) const
{
    for (const StoreApp& app : m_apps) {
        if (app.appId == appId)
            return &app;
    }
    return nullptr;
}

const StoreApp* StoreRecords::appWithBundleName(std::string_view bundleName) const
{
    for (const StoreApp& app : m_apps) {
        if (app.bundleName == bundleName)
            return &app;
    }
    return nullptr;
}

const StoreApp* StoreRecords::updateAppWithId(std::int64_t appId) const
{
    return appId == m_album.appId ? &m_album : appWithId(appId);
}

std::string StoreRecords::rlinkPath(const StoreApp& app) { return kRLinkPrefix + std::to_string(app.appId); }

} // namespace localservices
