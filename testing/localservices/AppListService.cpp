/*
 * Builds every app-list, topic and image answer from numbers alone, with no fixture file. A list
 * path is parsed into category, rank, fee and page. The page picks its positions, and each
 * position becomes a record whose id, title, prices and icon address are computed from it. Icon
 * addresses point back at image(), which turns the id in the file name into a solid-colour PNG and
 * sends it chunked for the chunked folder. The only state is the set of flaky pages already asked,
 * kept under m_lock so that each such page fails only once for the service's life.
 */
#include "localservices/AppListService.h"

#include "foundation/JSON.h"
#include "foundation/Value.h"
#include "localservices/PNGEncoder.h"
#include "localservices/PictureColours.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <utility>

namespace localservices {

namespace {

constexpr const char* kJsonType = "application/json; charset=utf-8";
// Every image, icon or topic, is a square of this side.
constexpr int kIconSide = 57;

// Names are a prefix and a noun, each list walked by the position, so that no two apps of a list share one.
constexpr std::array<const char*, 8> kNamePrefixes { "口袋", "极速", "天天", "随身", "轻松", "超级", "快乐", "掌上" };
constexpr std::array<const char*, 12> kAppNouns { "记账", "相机", "日历", "天气", "翻译", "音乐", "阅读", "地图", "健身",
    "菜谱", "闹钟", "笔记" };
constexpr std::array<const char*, 12> kGameNouns { "消消乐", "跑酷", "塔防", "赛车", "钓鱼", "象棋", "斗地主", "拼图",
    "射击", "农场", "飞机大战", "麻将" };
constexpr std::array<const char*, 12> kAppCategoryNames { "工具", "效率", "娱乐", "生活", "摄影", "教育", "财务", "社交",
    "导航", "健康", "音乐", "新闻" };

struct TopicText {
    const char* name;
    const char* content;
};

// The topics in feed order; the even ones are app topics, the odd ones game topics.
constexpr std::array<TopicText, AppListService::kTopicCount> kTopics { {
    { "开学必备", "课表、词典与笔记，新学期用得上的应用都在这里。" },
    { "益智小游戏", "动动脑筋，课间十分钟就能玩一局。" },
    { "旅行好帮手", "天气、地图与翻译，出门在外少操心。" },
    { "本周限免游戏", "本周限时免费的好游戏，错过再等一年。" },
    { "摄影达人", "拍得好，修得妙，分享得快。" },
    { "赛车竞速", "油门踩到底，体验风驰电掣。" },
    { "健康生活", "计步、饮食与睡眠，照顾好自己。" },
    { "棋牌合集", "象棋、麻将、斗地主，和朋友约一局。" },
} };

// page stays 0 when the path has no "-<page>".
struct ListAddress {
    long category = 0;
    int rank = 0;
    int fee = 0;
    int page = 0;
};

std::optional<ListAddress> parseListAddress(const std::string& subpath)
{
    // The digit limits keep stol and stoi in range, and the rank and fee can only be 0 or 1.
    // Category 9001 to 9006 fit the five digits, so the broken categories are reachable.
    static const std::regex form(R"((\d{1,5})-([01])-([01])-1\.html(?:-(\d{1,6}))?)");
    std::smatch match;
    if (!std::regex_match(subpath, match, form))
        return std::nullopt;
    ListAddress address;
    address.category = std::stol(match[1].str());
    address.rank = std::stoi(match[2].str());
    address.fee = std::stoi(match[3].str());
    address.page = match[4].matched ? std::stoi(match[4].str()) : 0;
    return address;
}

// image() serves no "missingicons" folder, so records of that category name icons that answer 404.
std::string iconFolder(long category)
{
    if (category == AppListService::kChunkedIconCategory)
        return "chunkedicons";
    if (category == AppListService::kMissingIconCategory)
        return "missingicons";
    return "icons";
}

// The title of the app at the position of the category's list, unique within the list. Every fifth title
// is set between angle brackets escaped twice ("&amp;lt;", "&amp;gt;"), as the service writes some of them.
std::string appTitle(bool games, long category, int position)
{
    const auto& nouns = games ? kGameNouns : kAppNouns;
    const auto at = static_cast<std::size_t>(position);
    const std::string name = std::string(kNamePrefixes[at % kNamePrefixes.size()])
        + nouns[(at / kNamePrefixes.size() + static_cast<std::size_t>(category)) % nouns.size()];
    return position % 5 == 3 ? "&amp;lt;" + name + "&amp;gt;" : name;
}

// The app at position `position` (from 0) of the category's list under rank 0.
ns::Value appRecord(const std::string& base, bool games, const ListAddress& address, int position)
{
    // Positions stay below 100, so ids are unique per category and feed. Example: app category 12,
    // position 5 gives 1001205.
    const std::int64_t id = (games ? 5'000'000 : 1'000'000) + address.category * 100 + position;
    const std::string idText = std::to_string(id);
    const bool paid = address.fee == 1;
    // Paid prices cycle 0.99 to 4.99 by position % 5; free apps are 0.
    const double price = paid ? 0.99 + position % 5 : 0;
    const bool deal = position % 4 == 1;
    ns::Dictionary app;
    app.emplace("ID", id);
    app.emplace("Ti", appTitle(games, address.category, position));
    app.emplace("Pr", price);
    // Every fourth record from position 1 is a deal whose old price is 6 above the current one,
    // and a free deal gets 6. The others send 0.
    app.emplace("Op", deal ? price + 6 : 0.0);
    app.emplace("Cr", std::min(5.0, (position % 11) * 0.5));
    const std::string icon = base + AppListService::kImagesPrefix + iconFolder(address.category) + "/" + idText + ".png";
    app.emplace("Si", icon);
    app.emplace("Bi", icon);
    // The day of month is position % 28 + 1, padded to two digits when it is below 10.
    app.emplace("Ud", "2026-12-" + std::string(position % 28 < 9 ? "0" : "") + std::to_string(position % 28 + 1) + " 10:20:30");
    app.emplace("Cn", games ? "游戏" : kAppCategoryNames[static_cast<std::size_t>(address.category) % kAppCategoryNames.size()]);
    app.emplace("Sz", std::to_string(10 + position % 40) + ".5 MB");
    app.emplace("Cv", "1." + std::to_string(position));
    app.emplace("Dc", 10'000 - position);
    // Every seventh record from position 0 has an empty download address.
    app.emplace("Dl", position % 7 == 0 ? std::string() : base + "/store/app/" + idText);
    return ns::Value(std::move(app));
}

std::string pageBody(const std::string& base, bool games, const ListAddress& address)
{
    ns::Array page;
    // Example: page 2 covers indices 60 to 66, because end is clamped to 67, so it holds 7
    // records. Page 3 starts at 90, the loop never runs, and the answer is "[]".
    const int first = address.page * AppListService::kPageSize;
    const int end = std::min(AppListService::kAppsPerCategory, first + AppListService::kPageSize);
    for (int index = first; index < end; ++index) {
        // Rank 1 reverses the order: page 0 lists positions 66 down to 37.
        const int position = address.rank == 1 ? AppListService::kAppsPerCategory - 1 - index : index;
        page.push_back(appRecord(base, games, address, position));
    }
    return ns::JSON::write(ns::Value(std::move(page)));
}

std::optional<std::int64_t> imageId(std::string_view name)
{
    constexpr std::string_view suffix = ".png";
    if (!name.ends_with(suffix))
        return std::nullopt;
    name.remove_suffix(suffix.size());
    std::int64_t id = 0;
    auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), id);
    // The whole remainder must be decimal digits read by from_chars, with at most 9 characters, so
    // "12a.png" or a deeper path fails.
    if (name.empty() || name.size() > 9 || error != std::errc() || end != name.data() + name.size())
        return std::nullopt;
    return id;
}

} // namespace

void AppListService::addRoutes(Router& router)
{
    // The same code serves both feeds; only the games flag changes ids, nouns and the "Cn" value.
    router.addPrefix("GET", kAppsPrefix, [this](const ServiceRequest& request) { return appList(false, request); });
    router.addPrefix("GET", kGamesPrefix, [this](const ServiceRequest& request) { return appList(true, request); });
    router.addExact("GET", kTopicsPath, [](const ServiceRequest& request) { return topics(request); });
    router.addPrefix("GET", kImagesPrefix, [](const ServiceRequest& request) { return image(request.subpath); });
}

ServiceResponse AppListService::appList(bool games, const ServiceRequest& request)
{
    const auto address = parseListAddress(request.subpath);
    if (!address)
        return ServiceResponse::text(404, "no such app list\n");
    // Decided before any record is built. These categories break every page, rank, fee and both
    // feeds alike.
    switch (address->category) {
    case kHtmlPageCategory:
        return ServiceResponse::content("text/html; charset=utf-8", "<html><body>Service busy</body></html>");
    case kEmptyBodyCategory:
        return ServiceResponse::content(kJsonType, "");
    case kFlakyPageCategory:
        // Keyed by the full path, so each page of each feed, rank and fee fails once on its own.
        // Page 0, including a path without "-<page>", always succeeds.
        if (address->page > 0 && failsFirstAsk(request.path))
            return ServiceResponse::text(503, "try again\n");
        break;
    default:
        break;
    }
    std::string body = pageBody("http://" + request.host(), games, *address);
    if (address->category == kTruncatedCategory)
        body.resize(body.size() / 2);
    return ServiceResponse::content(kJsonType, std::move(body));
}

ServiceResponse AppListService::topics(const ServiceRequest& request)
{
    const std::string base = "http://" + request.host();
    ns::Array list;
    for (int index = 0; index < kTopicCount; ++index) {
        const std::string idText = std::to_string(index + 1);
        ns::Dictionary topic;
        topic.emplace("ID", index + 1);
        topic.emplace("Device", 0);
        topic.emplace("Name", kTopics[static_cast<std::size_t>(index)].name);
        // Type 1 for even indices and 2 for odd ones follows kTopics' order of app and game
        // topics.
        topic.emplace("Type", index % 2 + 1);
        topic.emplace("TypeName", index % 2 == 0 ? "应用" : "游戏");
        topic.emplace("TagOrAppID", 100 + index);
        topic.emplace("Sequnece", index);
        // IDs count from 1, and these addresses are served by image() with the topic colours.
        topic.emplace("ImageLink", base + kImagesPrefix + "topics/" + idText + ".png");
        topic.emplace("Content", kTopics[static_cast<std::size_t>(index)].content);
        topic.emplace("AppNumber", 10 + index);
        topic.emplace("Index", index);
        list.push_back(ns::Value(std::move(topic)));
    }
    return ServiceResponse::content(kJsonType, ns::JSON::write(ns::Value(std::move(list))));
}

ServiceResponse AppListService::image(std::string_view subpath)
{
    const auto slash = subpath.find('/');
    // Without a slash the folder is the whole subpath and the id is empty, which answers 404.
    const std::string_view folder = subpath.substr(0, slash);
    const auto id = slash == std::string_view::npos ? std::nullopt : imageId(subpath.substr(slash + 1));
    const bool chunked = folder == "chunkedicons";
    if (!id || (folder != "icons" && folder != "topics" && !chunked))
        return ServiceResponse::text(404, "no such image\n");
    // Spreads the id's bits over the three channels. Example: id 1001205 leaves 245 modulo 256,
    // and 245*37 % 256 gives red 105.
    const auto shade = [&](int shift) { return static_cast<std::uint8_t>((*id >> shift) * 37 % 256); };
    // Topics are numbered from 1, which would give dark shades: they take the colours of the store's topics.
    const PictureColour colour = folder == "topics" ? pictureColourOf(*id) : PictureColour { shade(0), shade(3), shade(6) };
    std::string png = PNGEncoder::solid(kIconSide, kIconSide, colour.red, colour.green, colour.blue);
    ServiceResponse reply = ServiceResponse::content("image/png", std::move(png));
    if (chunked) {
        // The PNG moves into a shared string that the producer captures, so the bytes outlive this
        // function and each copy of the reply.
        auto bytes = std::make_shared<const std::string>(std::move(reply.body));
        reply.body.clear();
        reply.chunked = true;
        // The length is known to the reply but not declared to the client, which receives the body
        // in pieces from the producer.
        reply.streamLength = bytes->size();
        reply.producer = [bytes](std::uint64_t offset, std::size_t length) {
            return bytes->substr(static_cast<std::size_t>(offset), length);
        };
    }
    return reply;
}

bool AppListService::failsFirstAsk(const std::string& listKey)
{
    std::lock_guard guard(m_lock);
    // insert reports true only when the key is new, so only the first ask fails. The set only
    // grows while the service lives.
    return m_askedFlakyPages.insert(listKey).second;
}

} // namespace localservices
