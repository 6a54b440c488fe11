#include "localservices/VideoCatalogue.h"

#include <array>
#include <ctime>
#include <string_view>

namespace localservices {

namespace {

// A fixed-seed linear congruential sequence: the standard library's distributions differ between
// implementations, this does not.
class Sequence {
public:
    std::uint32_t next()
    {
        m_state = m_state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<std::uint32_t>(m_state >> 33);
    }
    int below(int bound) { return static_cast<int>(next() % static_cast<std::uint32_t>(bound)); }

private:
    std::uint64_t m_state = 20130501;
};

struct Word {
    std::string_view text;
    std::string_view pinyin;
};

constexpr std::array<Word, 12> kFirstWords = {{
    {"星光", "xingguang"}, {"江湖", "jianghu"}, {"青春", "qingchun"}, {"风云", "fengyun"},
    {"长夜", "changye"}, {"海港", "haigang"}, {"山城", "shancheng"}, {"月影", "yueying"},
    {"天际", "tianji"}, {"雪原", "xueyuan"}, {"古道", "gudao"}, {"春潮", "chunchao"},
}};
constexpr std::array<Word, 12> kSecondWords = {{
    {"少年", "shaonian"}, {"传奇", "chuanqi"}, {"往事", "wangshi"}, {"密码", "mima"},
    {"旅人", "lvren"}, {"之歌", "zhige"}, {"行动", "xingdong"}, {"秘境", "mijing"},
    {"来客", "laike"}, {"岁月", "suiyue"}, {"侠影", "xiaying"}, {"归途", "guitu"},
}};
constexpr std::array<std::string_view, 20> kSurnames = {
    "王", "李", "张", "刘", "陈", "杨", "赵", "黄", "周", "吴",
    "徐", "孙", "马", "朱", "胡", "郭", "何", "林", "罗", "高",
};
constexpr std::array<std::string_view, 16> kGivenNames = {
    "子涵", "雨桐", "浩然", "一鸣", "思远", "嘉怡", "晓峰", "明轩",
    "若曦", "天佑", "静雯", "志强", "文博", "欣然", "俊杰", "梦琪",
};

struct Region {
    std::string_view origin;
    std::string_view origintype;
};
constexpr std::array<Region, 9> kRegions = {{
    {"中国大陆", "内地"}, {"中国香港", "港台"}, {"中国台湾", "港台"}, {"美国", "欧美"}, {"英国", "欧美"},
    {"法国", "欧美"}, {"日本", "日韩"}, {"韩国", "日韩"}, {"泰国", "其他"},
}};

struct Kind {
    int assetType;
    int heads;
    int minEpisodes; // 0: a document without episodes
    int extraEpisodes;
    std::string_view titleSuffix;
    std::string_view pinyinSuffix;
    std::vector<std::string_view> genres;
};

// 2012-01-01 00:00:00 UTC; documents are modified over the following year and a half.
constexpr std::int64_t kFirstModification = 1325376000;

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
    image.red = static_cast<std::uint8_t>(40 + sequence.below(216));
    image.green = static_cast<std::uint8_t>(40 + sequence.below(216));
    image.blue = static_cast<std::uint8_t>(40 + sequence.below(216));
    return image;
}

} // namespace

const VideoCatalogue& VideoCatalogue::shared()
{
    static const VideoCatalogue catalogue;
    return catalogue;
}

VideoCatalogue::VideoCatalogue()
{
    const std::vector<Kind> kinds = {
        {10, 64, 0, 0, "", "", {"动作", "喜剧", "爱情", "科幻", "悬疑", "战争", "剧情", "恐怖"}},
        {11, 14, 6, 11, "", "", {"都市", "古装", "武侠", "家庭", "偶像", "刑侦", "历史"}},
        {13, 10, 5, 8, "", "", {"冒险", "搞笑", "热血", "益智", "神话"}},
        {12, 10, 4, 7, "大舞台", "dawutai", {"真人秀", "访谈", "音乐", "选秀", "美食"}},
        {16, 6, 0, 0, "纪实", "jishi", {"纪录", "公开课", "人文"}},
    };
    Sequence sequence;
    int titleIndex = 0;
    int headIndex = 0;
    std::int64_t itemCounter = 0;

    for (const auto& kind : kinds) {
        for (int k = 0; k < kind.heads; ++k, ++headIndex, ++titleIndex) {
            // (i mod 12, (i div 12 + i) mod 12) visits each pair of words once over 144 titles.
            const auto& first = kFirstWords[static_cast<std::size_t>(titleIndex % 12)];
            const auto& second = kSecondWords[static_cast<std::size_t>((titleIndex / 12 + titleIndex) % 12)];
            std::string title = std::string(first.text) + std::string(second.text) + std::string(kind.titleSuffix);
            std::string pinyin = std::string(first.pinyin) + std::string(second.pinyin) + std::string(kind.pinyinSuffix);
            std::string introduction;
            std::string key;
            const bool markup = kind.assetType == 16 && k == 0;
            if (markup) {
                title = "星光 & 夜话 <特辑>";
                pinyin = "xingguangyehua";
                key = kKeyMarkup;
            }

            const std::int64_t id = 1001000 + headIndex * 17;
            const std::string actors = joinPicked(sequence, 2 + sequence.below(3), "/");
            const std::string directors = joinPicked(sequence, 1 + sequence.below(2), ",");
            const Region& region = kRegions[static_cast<std::size_t>(sequence.below(kRegions.size()))];
            const std::string genres = pickGenres(sequence, kind.genres);
            const int vote = 35 + sequence.below(61);
            const std::string voteText = std::to_string(vote / 10) + "." + std::to_string(vote % 10);
            const std::string hd = sequence.below(3) == 0 ? "0" : "1";
            std::optional<std::string> year = std::to_string(1998 + sequence.below(16));
            const std::int64_t day = sequence.below(547);
            const std::int64_t modified = kFirstModification + day * 86400 + sequence.below(86400);
            const std::string typeText = std::to_string(kind.assetType);
            const std::string base = "/poster/" + typeText + "/" + std::to_string(id);
            const std::string icon = base + "/icon.png";
            const std::string photo = base + "/photo.png";
            m_images.emplace(icon, pickImage(sequence, 30, 40));
            m_images.emplace(photo, pickImage(sequence, 64, 48));

            if (markup)
                introduction = "\"夜话\"里的人说：'星光' & <月影> 都在。";
            else
                introduction = "《" + title + "》讲述了" + actors.substr(0, actors.find('/')) + "在" + std::string(region.origin)
                    + "的一段" + genres.substr(0, genres.find(',')) + "故事。";
            if (kind.assetType == 10 && k == 3) {
                key = kKeyYearZero;
                year = "0";
            } else if (kind.assetType == 10 && k == 4) {
                key = kKeyNoYear;
                year.reset();
            } else if (kind.assetType == 10 && k == 5) {
                key = kKeyEmptyIntroduction;
                introduction.clear();
            }
            if (key.empty())
                key = "v" + std::to_string(id);

            auto document = [&](int idx, const std::string& name, const std::string& documentKey, std::int64_t stamp,
                                const std::string& text, int indexType) {
                IndexDocument doc;
                doc.add("assetName", name);
                doc.add("id", std::to_string(id));
                doc.add("idx", std::to_string(idx));
                doc.add("itemId", std::to_string(2000000 + 3 * itemCounter++ + 1));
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
                doc.add("vote", voteText);
                doc.add("hd", hd);
                if (year)
                    doc.add("year", *year);
                doc.add("type", std::to_string(indexType));
                doc.add("sortrate", std::to_string(sequence.below(10000)));
                doc.add("lastmodifytimestamp", std::to_string(stamp * 1000));
                doc.add("origintype", std::string(region.origintype));
                m_documents.push_back(std::move(doc));
            };

            document(0, title, key, modified, introduction, 0);
            if (kind.minEpisodes == 0)
                continue;
            const int episodes = kind.minEpisodes + sequence.below(kind.extraEpisodes);
            for (int n = 1; n <= episodes; ++n) {
                // Issues of a show come out weekly, episodes of a series daily, the latest at the head's time.
                const std::int64_t stamp = modified - (episodes - n) * (kind.assetType == 12 ? 7 : 1) * 86400;
                std::string name = kind.assetType == 12 ? title + " " + timeText(stamp, "%Y%m%d") + "期"
                                                        : title + " 第" + std::to_string(n) + "集";
                std::string episodeKey = "v" + std::to_string(id) + "-" + std::to_string(n);
                if (kind.assetType == 11 && k == 0 && n == 2) {
                    name.clear();
                    episodeKey = kKeyEmptyEpisodeName;
                }
                document(n, name, episodeKey, stamp, "第" + std::to_string(n) + (kind.assetType == 12 ? "期：" : "集：") + introduction, 1);
            }
        }
    }
}

const IndexDocument* VideoCatalogue::documentWithKey(const std::string& key) const
{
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
    return found->second;
}

} // namespace localservices
