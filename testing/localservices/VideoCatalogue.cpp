/*
 * Builds the video catalogue fixture once per process: index documents for films, TV series,
 * cartoons, shows and specials, each head followed by its episode documents, plus a poster size
 * and colour for each icon and photo path. Every drawn value comes from one fixed-seed Sequence
 * inside CatalogueBuilder, and addHead draws in a fixed order, so each head's values depend on
 * every head made before it; reordering or adding heads in the constructor changes all later
 * documents. A HeadPlan fixes the values a case needs and leaves the rest to be drawn. Lookups
 * scan the documents by their "key" field and the images by path.
 */
#include "localservices/VideoCatalogue.h"

#include <array>
#include <cstdio>
#include <ctime>
#include <string_view>

namespace localservices {

namespace {

// A fixed-seed linear congruential sequence: the standard library's distributions differ between
// implementations, this does not.
class Sequence {
public:
    // Returns the top 31 bits of the 64-bit state, so each value is below 2^31.
    std::uint32_t next()
    {
        m_state = m_state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<std::uint32_t>(m_state >> 33);
    }
    // The bound must be positive, since zero would divide by zero. The result lies in 0..bound-1.
    int below(int bound) { return static_cast<int>(next() % static_cast<std::uint32_t>(bound)); }

private:
    // Both instances of this class start from this seed, so each gives the same stream from its
    // start.
    std::uint64_t m_state = 20130501;
};

struct Word {
    std::string_view text;
    std::string_view pinyin;
};

// Titles are a first and a second word: (i mod 21, (i div 21 + i) mod 21) visits each pair once over 441
// titles.
constexpr std::array<Word, 21> kFirstWords = {{
    {"星光", "xingguang"}, {"江湖", "jianghu"}, {"青春", "qingchun"}, {"风云", "fengyun"},
    {"长夜", "changye"}, {"海港", "haigang"}, {"山城", "shancheng"}, {"月影", "yueying"},
    {"天际", "tianji"}, {"雪原", "xueyuan"}, {"古道", "gudao"}, {"春潮", "chunchao"},
    {"碧海", "bihai"}, {"流金", "liujin"}, {"落日", "luori"}, {"孤城", "gucheng"},
    {"烟雨", "yanyu"}, {"繁花", "fanhua"}, {"北境", "beijing"}, {"晨曦", "chenxi"},
    {"银河", "yinhe"},
}};
constexpr std::array<Word, 21> kSecondWords = {{
    {"少年", "shaonian"}, {"传奇", "chuanqi"}, {"往事", "wangshi"}, {"密码", "mima"},
    {"旅人", "lvren"}, {"之歌", "zhige"}, {"行动", "xingdong"}, {"秘境", "mijing"},
    {"来客", "laike"}, {"岁月", "suiyue"}, {"侠影", "xiaying"}, {"归途", "guitu"},
    {"战记", "zhanji"}, {"情书", "qingshu"}, {"迷局", "miju"}, {"笔记", "biji"},
    {"风暴", "fengbao"}, {"约定", "yueding"}, {"人间", "renjian"}, {"追踪", "zhuizong"},
    {"奇缘", "qiyuan"},
}};
constexpr std::array<std::string_view, 20> kSurnames = {
    "王", "李", "张", "刘", "陈", "杨", "赵", "黄", "周", "吴",
    "徐", "孙", "马", "朱", "胡", "郭", "何", "林", "罗", "高",
};
constexpr std::array<std::string_view, 16> kGivenNames = {
    "子涵", "雨桐", "浩然", "一鸣", "思远", "嘉怡", "晓峰", "明轩",
    "若曦", "天佑", "静雯", "志强", "文博", "欣然", "俊杰", "梦琪",
};

// The region filter values of the category picker, and the countries behind each.
constexpr std::array<std::string_view, 5> kRegionTypes = {"内地", "港台", "欧美", "日韩", "其他"};
struct Region {
    std::string_view origin;
    std::size_t regionType; // index into kRegionTypes
};
// Each of the five region types has at least one country here: type 0 has one, type 2 has three
// and the others have two. pickRegion therefore never draws from an empty list.
constexpr std::array<Region, 10> kRegions = {{
    {"中国大陆", 0}, {"中国香港", 1}, {"中国台湾", 1}, {"美国", 2}, {"英国", 2},
    {"法国", 2}, {"日本", 3}, {"韩国", 3}, {"泰国", 4}, {"印度", 4},
}};
// The year filter values of the category picker.
constexpr int kFirstYear = 1998;
constexpr int kLastYear = 2013;
// That is 16 years, from 1998 to 2013 inclusive.
constexpr int kYearCount = kLastYear - kFirstYear + 1;

struct Kind {
    int assetType;
    std::string_view titleSuffix;
    std::string_view pinyinSuffix;
    // Chosen by pickGenres, which steps through this list two entries at a time.
    std::vector<std::string_view> genres;
};

// One head document to make, with what is chosen for it rather than drawn from the sequence.
struct HeadPlan {
    // The number of episode documents made after the head; 0 means the head alone.
    int episodes = 0;
    std::optional<std::size_t> regionType {}; // drawn when unset
    std::optional<std::string> year {};       // drawn when unset; "" for a document without a year
    std::string key {};                       // "v<id>" when empty
    // The head loses its "vote" field and its key falls back to kKeyNoVotePrefix, as do its
    // episodes' keys.
    bool noVote = false;
    bool emptyIntroduction = false;
    // Replaces the title, pinyin and introduction with texts that contain quotes, an ampersand and
    // angle brackets.
    bool markup = false;
    // The episode whose name is an empty text (0: none).
    int emptyNameEpisode = 0;
};

// 2012-01-01 00:00:00 UTC; documents are modified over the following year and a half.
constexpr std::int64_t kFirstModification = 1325376000;

// Films on the grid of regions and years: film k has year kLastYear - (k mod 16) and region
// (k + k div 16) mod 5, so 160 films put exactly two on every pair.
constexpr int kGridFilms = 2 * kYearCount * static_cast<int>(kRegionTypes.size());
// Films beyond the grid on the busy pair.
constexpr int kBusyPairExtraFilms = 4;
constexpr int kSeriesPerKind = 84;
// TV series 0..kLongSeriesCount-1 have 25 to 32 episodes, series kLongSeriesCount has kLongestSeriesEpisodes.
constexpr int kLongSeriesCount = 6;
constexpr int kLongestSeriesEpisodes = 46;
// The series that gets no vote field, counted from 0 among the TV series.
constexpr int kNoVoteSeries = 10;

// Each person is a surname and a given name from two draws. Two people give, for example,
// "王子涵/李雨桐".
std::string joinPicked(Sequence& sequence, int count, std::string_view separator)
{
    std::string out;
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            out += separator;
        out += kSurnames[static_cast<std::size_t>(sequence.below(kSurnames.size()))];
        out += kGivenNames[static_cast<std::size_t>(sequence.below(kGivenNames.size()))];
    }
    return out;
}

std::string pickGenres(Sequence& sequence, const std::vector<std::string_view>& genres)
{
    // Up to three genres, two entries apart and wrapping around. With 8 genres, first = 7 and
    // count = 3, the indices are 7, 1 and 3.
    const int count = 1 + sequence.below(3);
    const int first = sequence.below(static_cast<int>(genres.size()));
    std::string out;
    for (int i = 0; i < count && i < static_cast<int>(genres.size()); ++i) {
        if (i > 0)
            out += ",";
        out += genres[static_cast<std::size_t>((first + i * 2) % static_cast<int>(genres.size()))];
    }
    return out;
}

std::string timeText(std::int64_t seconds, const char* format)
{
    const std::time_t time = static_cast<std::time_t>(seconds);
    std::tm parts {};
    // The time is formatted in UTC, so the texts do not depend on the machine's time zone.
    gmtime_r(&time, &parts);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, format, &parts);
    return buffer;
}

VideoCatalogue::Image pickImage(Sequence& sequence, int width, int height)
{
    VideoCatalogue::Image image;
    image.width = width;
    image.height = height;
    // Each channel is drawn from 40 to 255, so no poster is near black.
    image.red = static_cast<std::uint8_t>(40 + sequence.below(216));
    image.green = static_cast<std::uint8_t>(40 + sequence.below(216));
    image.blue = static_cast<std::uint8_t>(40 + sequence.below(216));
    return image;
}

// A text not in kRegionTypes falls back to the first type, index 0.
std::size_t regionTypeIndex(std::string_view regionType)
{
    for (std::size_t i = 0; i < kRegionTypes.size(); ++i) {
        if (kRegionTypes[i] == regionType)
            return i;
    }
    return 0;
}

// Makes the documents and images of the data set in order, from one sequence.
class CatalogueBuilder {
public:
    // The builder writes into the catalogue's own containers, which must outlive it.
    CatalogueBuilder(std::vector<IndexDocument>& documents, std::map<std::string, VideoCatalogue::Image>& images)
        : m_documents(documents)
        , m_images(images)
    {
    }

    void addHead(const Kind& kind, const HeadPlan& plan);

private:
    const Region& pickRegion(std::optional<std::size_t> regionType);

    std::vector<IndexDocument>& m_documents;
    std::map<std::string, VideoCatalogue::Image>& m_images;
    Sequence m_sequence;
    int m_headIndex = 0;
    // Runs across heads and episodes alike, so the item ids are 2000001, 2000004, 2000007 and so
    // on in document order.
    std::int64_t m_itemCounter = 0;
};

const Region& CatalogueBuilder::pickRegion(std::optional<std::size_t> regionType)
{
    // An unset type takes two draws (type, then country); a fixed type takes only the country
    // draw. That draw happens even when the type has a single country.
    const std::size_t type = regionType ? *regionType : static_cast<std::size_t>(m_sequence.below(kRegionTypes.size()));
    std::vector<const Region*> candidates;
    for (const auto& region : kRegions) {
        if (region.regionType == type)
            candidates.push_back(&region);
    }
    return *candidates[static_cast<std::size_t>(m_sequence.below(static_cast<int>(candidates.size())))];
}

void CatalogueBuilder::addHead(const Kind& kind, const HeadPlan& plan)
{
    Sequence& sequence = m_sequence;
    const int titleIndex = m_headIndex;
    const int count = static_cast<int>(kFirstWords.size());
    const auto& first = kFirstWords[static_cast<std::size_t>(titleIndex % count)];
    // The second word is offset by i div 21. Head 0 pairs words (0, 0), head 21 pairs (0, 1) and
    // head 22 pairs (1, 2). The constructor makes 425 heads, so no word pair repeats.
    const auto& second = kSecondWords[static_cast<std::size_t>((titleIndex / count + titleIndex) % count)];
    std::string title = std::string(first.text) + std::string(second.text) + std::string(kind.titleSuffix);
    std::string pinyin = std::string(first.pinyin) + std::string(second.pinyin) + std::string(kind.pinyinSuffix);
    if (plan.markup) {
        title = "星光 & 夜话 <特辑>";
        pinyin = "xingguangyehua";
    }

    // Head 0 gets id 1001000 and head 2 gets 1001034. Ids are unique, so the poster paths built
    // from them are too.
    const std::int64_t id = 1001000 + m_headIndex * 17;
    ++m_headIndex;
    // The draws come in this order: actors, directors, region, genres, vote, hd, year, day,
    // second, the two images, then two per document. Changing this order shifts every later value.
    const std::string actors = joinPicked(sequence, 2 + sequence.below(3), "/");
    const std::string directors = joinPicked(sequence, 1 + sequence.below(2), ",");
    const Region& region = pickRegion(plan.regionType);
    const std::string regionType(kRegionTypes[region.regionType]);
    const std::string genres = pickGenres(sequence, kind.genres);
    // A rating from 0.30 to 1.90 in steps of 0.05: the lists fill that fraction of their star strip (all of
    // it from 1), and the detail page shows five times it as a grade out of ten.
    const int vote = 30 + 5 * sequence.below(33);
    char voteText[16];
    std::snprintf(voteText, sizeof voteText, "%d.%02d", vote / 100, vote % 100);
    // About one head in three is marked "0".
    const std::string hd = sequence.below(3) == 0 ? "0" : "1";
    // value_or evaluates its argument first, so the year draw is taken even when the plan fixes
    // the year.
    const std::string year = plan.year.value_or(std::to_string(kFirstYear + sequence.below(kYearCount)));
    const std::int64_t day = sequence.below(547);
    // The time is up to 547 days after kFirstModification, plus a random second of that day.
    const std::int64_t modified = kFirstModification + day * 86400 + sequence.below(86400);
    const std::string typeText = std::to_string(kind.assetType);
    const std::string base = "/poster/" + typeText + "/" + std::to_string(id);
    const std::string icon = base + "/icon.png";
    const std::string photo = base + "/photo.png";
    // emplace keeps the first entry for a path, and the unique ids make each path new.
    m_images.emplace(icon, pickImage(sequence, 30, 40));
    m_images.emplace(photo, pickImage(sequence, 64, 48));

    std::string introduction;
    if (plan.markup)
        introduction = "\"夜话\"里的人说：'星光' & <月影> 都在。";
    else if (!plan.emptyIntroduction)
        introduction = "《" + title + "》讲述了" + actors.substr(0, actors.find('/')) + "在" + std::string(region.origin)
            + "的一段" + genres.substr(0, genres.find(',')) + "故事。";
    const std::string ordinaryKey = "v" + std::to_string(id);
    const std::string noVoteKey = VideoCatalogue::kKeyNoVotePrefix + std::to_string(id);
    // An explicit plan key wins over the no-vote key, and either wins over the ordinary "v<id>".
    const std::string key = !plan.key.empty() ? plan.key : plan.noVote ? noVoteKey : ordinaryKey;

    auto document = [&](int idx, const std::string& name, const std::string& documentKey, std::int64_t stamp,
                        const std::string& text, int indexType) {
        IndexDocument doc;
        doc.add("assetName", name);
        doc.add("id", std::to_string(id));
        doc.add("idx", std::to_string(idx));
        // Each document takes two draws (click total and sort rate) and the next item id, so
        // episodes also advance the sequence.
        doc.add("itemId", std::to_string(2000000 + 3 * m_itemCounter++ + 1));
        doc.add("key", documentKey);
        doc.add("personnel1", actors);
        doc.add("personnel2", directors);
        doc.add("origin", std::string(region.origin));
        doc.add("pinyin", pinyin);
        doc.add("oplusPhoto", icon);
        doc.add("smallPhoto", photo);
        doc.add("lastmodifytime", timeText(stamp, "%Y-%m-%d %H:%M:%S"));
        doc.add("introduction", text);
        doc.add("assetType", typeText);
        doc.add("clickTotal", std::to_string(sequence.below(2000000)));
        doc.add("category", genres);
        if (!plan.noVote)
            doc.add("vote", voteText);
        doc.add("hd", hd);
        if (!year.empty())
            doc.add("year", year);
        doc.add("type", std::to_string(indexType));
        doc.add("sortrate", std::to_string(sequence.below(10000)));
        doc.add("lastmodifytimestamp", std::to_string(stamp * 1000));
        doc.add("origintype", regionType);
        m_documents.push_back(std::move(doc));
    };

    // The head is idx 0 with index type 0, and its episodes are idx 1..N with index type 1.
    document(0, title, key, modified, introduction, 0);
    for (int n = 1; n <= plan.episodes; ++n) {
        // Issues of a show come out weekly, episodes of a series daily, the latest at the head's time.
        const std::int64_t stamp = modified - (plan.episodes - n) * (kind.assetType == 12 ? 7 : 1) * 86400;
        // An issue is named by the show, its number and its air date ("X 12 09月22日").
        std::string name = kind.assetType == 12 ? title + " " + std::to_string(n) + " " + timeText(stamp, "%m月%d日")
                                                : title + " 第" + std::to_string(n) + "集";
        // Episode keys ignore plan.key, so a head with a special key still has ordinary episode
        // keys, "v<id>-<n>".
        std::string episodeKey = (plan.noVote ? noVoteKey : ordinaryKey) + "-" + std::to_string(n);
        // The key is replaced as well, so the empty-named episode can be found by
        // kKeyEmptyEpisodeName.
        if (n == plan.emptyNameEpisode) {
            name.clear();
            episodeKey = VideoCatalogue::kKeyEmptyEpisodeName;
        }
        // An empty introduction leaves episodes with only the "第n集：" or "第n期：" prefix.
        document(n, name, episodeKey, stamp, "第" + std::to_string(n) + (kind.assetType == 12 ? "期：" : "集：") + introduction, 1);
    }
}

} // namespace

const VideoCatalogue& VideoCatalogue::shared()
{
    // A function-local static is built on first use, once, even when threads race to reach it.
    static const VideoCatalogue catalogue;
    return catalogue;
}

VideoCatalogue::VideoCatalogue()
{
    const Kind film {10, "", "", {"动作", "喜剧", "爱情", "科幻", "悬疑", "战争", "剧情", "恐怖"}};
    const Kind series {11, "", "", {"都市", "古装", "武侠", "家庭", "偶像", "刑侦", "历史"}};
    const Kind cartoon {13, "", "", {"冒险", "搞笑", "热血", "益智", "神话"}};
    const Kind show {12, "大舞台", "dawutai", {"真人秀", "访谈", "音乐", "选秀", "美食"}};
    const Kind special {16, "纪实", "jishi", {"纪录", "公开课", "人文"}};
    CatalogueBuilder builder(m_documents, m_images);
    // Episode counts come from their own sequence, so choosing them never shifts the builder's
    // draws.
    Sequence episodes;

    for (int k = 0; k < kGridFilms; ++k) {
        HeadPlan plan;
        // Film 17 gets year 2012 and region type (17 + 1) mod 5 = 3.
        plan.year = std::to_string(kLastYear - k % kYearCount);
        plan.regionType = static_cast<std::size_t>((k + k / kYearCount) % static_cast<int>(kRegionTypes.size()));
        // Films 4, 13, 22 and so on lose their vote.
        plan.noVote = k % 9 == 4;
        builder.addHead(film, plan);
    }
    for (int k = 0; k < kBusyPairExtraFilms; ++k) {
        HeadPlan plan;
        plan.year = kBusyYear;
        plan.regionType = regionTypeIndex(kBusyRegion);
        builder.addHead(film, plan);
    }
    // Year "0" keeps a "year" field with the text "0", while "" leaves the field out.
    builder.addHead(film, HeadPlan {.year = "0", .key = kKeyYearZero});
    builder.addHead(film, HeadPlan {.year = "", .key = kKeyNoYear});
    builder.addHead(film, HeadPlan {.key = kKeyEmptyIntroduction, .emptyIntroduction = true});

    for (int k = 0; k < kSeriesPerKind; ++k) {
        HeadPlan plan;
        // The first six series have 25 to 32 episodes, and the rest after the longest have 3 to
        // 10.
        if (k < kLongSeriesCount)
            plan.episodes = 25 + episodes.below(8);
        else if (k == kLongSeriesCount)
            plan.episodes = kLongestSeriesEpisodes;
        else
            plan.episodes = 3 + episodes.below(8);
        plan.noVote = k == kNoVoteSeries;
        // Only series 0 has an empty-named episode, its second.
        plan.emptyNameEpisode = k == 0 ? 2 : 0;
        builder.addHead(series, plan);
    }
    for (int k = 0; k < kSeriesPerKind; ++k)
        builder.addHead(cartoon, HeadPlan {.episodes = 3 + episodes.below(6)});
    for (int k = 0; k < kSeriesPerKind; ++k)
        builder.addHead(show, HeadPlan {.episodes = 2 + episodes.below(5)});
    // The markup special is made before the other specials, so the ids and draws of the five that
    // follow depend on it.
    builder.addHead(special, HeadPlan {.key = kKeyMarkup, .markup = true});
    for (int k = 1; k < 6; ++k)
        builder.addHead(special, HeadPlan {});
}

const IndexDocument* VideoCatalogue::documentWithKey(const std::string& key) const
{
    // A linear scan that returns the first document with that key, or null when none has it.
    for (const auto& document : m_documents) {
        const IndexField* field = document.field("key");
        if (field && field->value == key)
            return &document;
    }
    return nullptr;
}

std::optional<VideoCatalogue::Image> VideoCatalogue::image(const std::string& path) const
{
    const auto found = m_images.find(path);
    if (found == m_images.end())
        return std::nullopt;
    // The image is returned as a copy; an unknown path gives nothing.
    return found->second;
}

} // namespace localservices
