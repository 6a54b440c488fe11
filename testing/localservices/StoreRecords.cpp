/*
 * Builds the store's fixture records once: ten catalogue apps, an album app kept apart from them,
 * five topics, two category sets, three page adverts and an ordered list of recommended ids. Each
 * package points at the sample file service, with its SHA-1 computed from the first N sample
 * bytes. The queries walk the stored vectors and return pointers into them, which stay valid
 * because the shared instance never changes. ranked() orders the apps by download count, and
 * recommended() resolves ids in the editors' order. updateAppWithId() also finds the album, while
 * appWithId() and appWithBundleName() search only the ten apps.
 */
#include "localservices/StoreRecords.h"

#include "localservices/SampleFileService.h"

#include "foundation/Digest.h"

#include <algorithm>
#include <cstdio>

namespace localservices {

namespace {

constexpr const char* kHttpAgent = "ZelvanoStore/2.0";

// An IpaUrl variant served by the sample files: N bytes with their SHA-1.
StoreVariant samplePackage(std::int64_t length, std::string minOs = "")
{
    // Hashes the same N bytes the name counts. For example, samplePackage(48000) names kPrefix
    // followed by "48000.bin", and its digest is that of the first 48000 sample bytes.
    const std::string bytes = SampleFileService::bytes(0, static_cast<std::size_t>(length));
    return { std::string(SampleFileService::kPrefix) + std::to_string(length) + ".bin",
        ns::sha1Hex(std::string_view(bytes)), length, std::move(minOs) };
}

// A FastUrl variant: a web-disk page with the file's title.
StoreVariant webDiskPage(const std::string& name, std::string title, std::int64_t length)
{
    // Here the variant's second field holds the page title where a package holds its digest, and
    // the minimum OS stays empty.
    return { "/pages/" + name + ".html", std::move(title), length, "" };
}

// A package size as the store writes it: megabytes with two decimals.
std::string sizeText(std::int64_t bytes)
{
    char text[32];
    // Uses decimal megabytes rounded to two places: 48000 bytes gives "0.05M" and 33000 gives
    // "0.03M".
    std::snprintf(text, sizeof text, "%.2fM", static_cast<double>(bytes) / 1'000'000);
    return text;
}

// The path of an app version's icon on the image server.
std::string icon(const std::string& name) { return std::string(StoreRecords::kPicturePrefix) + name + ".png"; }

// The store's description of an app, without versions; `key` ends its bundle identifier.
struct AppText {
    const char* name;
    const char* key;
    const char* category;
    std::int64_t downloads;
    const char* recommendation;
    const char* description;
};

StoreApp storeApp(std::int32_t appId, const AppText& text, std::int64_t device)
{
    StoreApp app;
    app.appId = appId;
    app.name = text.name;
    // The bundle identifier is a fixed prefix ending in the key, for example ".notes";
    // appWithBundleName compares against this whole string.
    app.bundleName = std::string("com.zelvano.sample.") + text.key;
    app.httpAgent = kHttpAgent;
    app.device = device;
    app.category = text.category;
    app.downloadCount = text.downloads;
    app.recommendation = text.recommendation;
    app.description = text.description;
    return app;
}

// An app of the catalogue's second half: one version with a package of `bytes` bytes and its web-disk page.
StoreApp plainApp(std::int32_t appId, const AppText& text, const char* version, const char* desp, const char* date, std::int64_t bytes)
{
    // One tag names both the icon and the web-disk page. For example, key "ledger" with version
    // "1.4" gives the icon "ledger-1.4" and the page "disk-ledger-1.4". The page's title is the
    // app name, the version and ".ipa".
    const std::string tag = std::string(text.key) + "-" + version;
    StoreApp app = storeApp(appId, text, 1);
    app.versions.push_back({ version, desp, icon(tag), sizeText(bytes), date, { samplePackage(bytes) },
        { webDiskPage("disk-" + tag, std::string(text.name) + version + ".ipa", bytes) } });
    return app;
}

std::vector<StoreApp> makeApps()
{
    StoreApp notes = storeApp(StoreRecords::kNotesId,
        { "随手笔记", "notes", "效率", 128450, "灵感随时记下，夜间也不刺眼", "轻巧的笔记本：文字、清单和照片随手记，按标签整理，夜间模式护眼。" }, 1);
    // The notes app has two versions, newest pushed first, each with its own package and web-disk
    // page.
    notes.versions.push_back({ "2.1", "新增夜间模式", icon("notes-21"), "0.05M", "2013-09-02",
        { samplePackage(48000) }, { webDiskPage("disk-notes-21", "随手笔记2.1.ipa", 48000) } });
    notes.versions.push_back({ "2.0", "首个正式版本", icon("notes-20"), "0.04M", "2013-06-18",
        { samplePackage(41000) }, { webDiskPage("disk-notes-20", "随手笔记2.0.ipa", 41000) } });

    StoreApp weather = storeApp(StoreRecords::kWeatherId,
        { "天气速览", "weather", "天气", 86120, "一眼看清未来三天的天气", "所在城市的实时天气与三天预报，为平板的大屏幕重新排版。" }, 2);
    weather.versions.push_back({ "1.3", "适配平板", icon("weather-13"), "0", "2013-08-20", { samplePackage(36000) },
        { webDiskPage("disk-weather-13", "天气速览1.3.ipa", 36000) } });

    StoreApp dictionary = storeApp(StoreRecords::kDictionaryId,
        { "口袋词典", "dictionary", "教育", 97300, "离线也能查的英汉词典", "收录常用英汉词条，离线查词，生词本随时复习。" }, 0);
    // The dictionary's IpaUrl list is empty, so its only variant is the web-disk page.
    dictionary.versions.push_back({ "3.0.1", "修正查词崩溃", icon("dictionary-301"), "0.02M", "2013-07-11", {},
        { webDiskPage("disk-dictionary-301", "口袋词典3.0.1.ipa", 24000) } });

    StoreApp reader = storeApp(StoreRecords::kReaderId,
        { "星澜阅读", "reader", "图书", 45210, "睡前读几页，字体随你调", "书架、目录与书签，字号和背景随心调整，支持夜间阅读。" }, 1);
    // The reader has two packages, one byte apart in size and with different minimum OS values,
    // and no web-disk page.
    reader.versions.push_back({ "1.0", "首个版本：书架与夜间阅读", icon("reader-10"), "0.03M", "2013-05-30",
        { samplePackage(30000, "6.0"), samplePackage(30001, "5.1") }, {} });

    // This vector order is the catalogue's base order, which ranked() keeps among apps with equal
    // download counts.
    return { std::move(notes), std::move(weather), std::move(dictionary), std::move(reader),
        plainApp(581006, { "极简记账", "ledger", "财务", 153870, "三秒记一笔，月底不再糊涂", "一键记下每笔收支，按月统计，预算超了会提醒。" },
            "1.4", "新增月度预算", "2013-09-12", 33000),
        plainApp(581007, { "快拍相机", "camera", "摄影与录像", 210560, "抓拍瞬间，滤镜一键美化", "快速启动的相机，连拍、定时与二十款滤镜。" },
            "2.2", "连拍更快", "2013-10-01", 44000),
        plainApp(581008, { "晨跑计步", "steps", "健康健美", 64980, "每天一万步，轻松坚持", "记录每天的步数和跑步路线，和朋友比一比。" },
            "1.1", "记录跑步路线", "2013-08-28", 27000),
        plainApp(581009, { "番茄时钟", "timer", "效率", 38740, "二十五分钟专注，五分钟休息", "番茄工作法计时器：专注、休息、统计，一目了然。" },
            "1.0", "首个版本", "2013-07-25", 38000),
        plainApp(581010, { "城市公交", "bus", "导航", 119300, "车到哪了，一查便知", "实时公交到站、换乘方案与附近站点，出门不再久等。" },
            "3.2", "新增换乘方案", "2013-09-20", 46000),
        plainApp(581011, { "家常菜谱", "recipes", "美食佳饮", 72650, "今天吃什么？打开看看", "上千道家常菜，步骤配图，按食材查找。" },
            "2.0", "新增视频菜谱", "2013-09-05", 29000) };
}

StoreApp makeAlbum()
{
    StoreApp album = storeApp(StoreRecords::kAlbumId,
        { "星澜相册", "album", "摄影与录像", 58800, "照片按时间排成墙", "把照片按时间排成照片墙，一键分享给朋友。" }, 1);
    album.versions.push_back({ "2.1", "照片墙", icon("album-21"), "0.06M", "2013-10-08", { samplePackage(52000, "6.0") },
        { webDiskPage("disk-album-21", "星澜相册2.1.ipa", 52000) } });
    album.versions.push_back({ "2.0", "相册分享", icon("album-20"), "0.05M", "2013-08-15", { samplePackage(50000, "5.1") }, {} });
    // A third entry repeats version "2.1" with its own icon, a package one byte longer and no
    // minimum OS.
    album.versions.push_back({ "2.1", "旧系统版", icon("album-21-legacy"), "0.06M", "2013-10-08", { samplePackage(52001) }, {} });
    return album;
}

std::vector<StoreTopic> makeTopics()
{
    // Fields in order: id, title, description, app count, advertised (true, false or nullopt for
    // absent) and numbersAsText. Only topic 302 writes its numbers as text.
    return {
        { 301, "开学必备", "课表、词典与笔记，新学期用得上的应用都在这里。", 12, true, false },
        { 302, "效率办公", "记事、计时与记账，让每天的工作井井有条。", 8, false, true },
        { 303, "旅行好帮手", "天气、公交与相机，出门在外少操心。", 15, std::nullopt, false },
        { 304, "本周限免", "本周限时免费的好应用，错过再等一年。", 6, true, false },
        { 305, "摄影达人", "拍得好，修得妙，分享得快。", 20, false, false },
    };
}

} // namespace

const StoreRecords& StoreRecords::shared()
{
    static const StoreRecords records;
    return records;
}

// m_recommendedIds keeps the editors' order. App category 6002 and game category 7003 write their
// numbers as text. The page adverts are types "1", "2" and "3" with page ids 7, 8 and 9.
StoreRecords::StoreRecords()
    : m_apps(makeApps())
    , m_recommendedIds { kNotesId, 581011, kReaderId, kWeatherId, 581009, kDictionaryId }
    , m_album(makeAlbum())
    , m_topics(makeTopics())
    , m_appCategories { { 6000, "商务", 120, false }, { 6002, "工具", 87, true }, { 6005, "社交", 64, false } }
    , m_gameCategories { { 7001, "动作", 45, false }, { 7003, "休闲", 150, true } }
    , m_pageAdverts { { "1", 7, "效率专题" }, { "2", 8, "新品速递" }, { "3", 9, "未知广告" } }
{
}

std::vector<const StoreApp*> StoreRecords::ranked() const
{
    std::vector<const StoreApp*> apps;
    for (const StoreApp& app : m_apps)
        apps.push_back(&app);
    // Sorts highest download count first, and stable_sort keeps catalogue order for ties. With
    // these records the camera (210560) leads, followed by the ledger (153870) and the notes app
    // (128450).
    std::stable_sort(apps.begin(), apps.end(), [](const StoreApp* a, const StoreApp* b) { return a->downloadCount > b->downloadCount; });
    return apps;
}

std::vector<const StoreApp*> StoreRecords::recommended() const
{
    std::vector<const StoreApp*> apps;
    for (const std::int32_t appId : m_recommendedIds) {
        // Ids with no app are skipped, so the result can be shorter than m_recommendedIds. Each of
        // the six ids listed here resolves to an app.
        if (const StoreApp* app = appWithId(appId))
            apps.push_back(app);
    }
    return apps;
}

const StoreApp* StoreRecords::appWithId(std::int64_t appId) const
{
    // Searches the ten catalogue apps in order; the album is not among them.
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
    // Checks the album's id first, so update lookups reach the album as well as the catalogue
    // apps.
    return appId == m_album.appId ? &m_album : appWithId(appId);
}

// Appends the decimal id to kRLinkPrefix; for example, app 581006 gives the prefix followed by
// "581006".
std::string StoreRecords::rlinkPath(const StoreApp& app) { return kRLinkPrefix + std::to_string(app.appId); }

} // namespace localservices
