// The catalogue as a person uses it, the app run through its console against the local services: film rows
// with their stars and the next page on scrolling, the category picker narrowing the list, the refresh
// button, search by title and by person (with the web-search row when the configuration allows it), a series'
// episode set with its pager, and the play history opened, trimmed and cleared. Every run also writes the
// pictures of the screens it went through.

#include "AppRunFixture.h"

#include "foundation/FileIO.h"
#include "foundation/FileManager.h"
#include "foundation/SharedInstance.h"
#include "foundation/Text.h"
#include "foundation/URLEscaping.h"
#include "localservices/VideoCatalogue.h"
#include "storage/DBPlayerObjectHistoryStat.h"
#include "storage/PlayerObjectHistoryStat.h"
#include "storage/SQLiteResultSet.h"

#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

using localservices::IndexDocument;
using localservices::VideoCatalogue;

std::string fieldText(const IndexDocument& document, const char* name)
{
    const auto* field = document.field(name);
    return field ? field->value : std::string();
}

// The head documents (index 0) of one asset type, in the index's order.
std::vector<const IndexDocument*> headsOfType(const char* assetType)
{
    std::vector<const IndexDocument*> heads;
    for (const auto& document : VideoCatalogue::shared().documents()) {
        if (fieldText(document, "assetType") == assetType && fieldText(document, "idx") == "0")
            heads.push_back(&document);
    }
    return heads;
}

// The printed screen that follows the last line "> screen" of the output.
std::string lastPrintedScreen(const std::string& output)
{
    const auto start = output.rfind("> screen\n");
    if (start == std::string::npos)
        return {};
    const auto from = start + std::string("> screen\n").size();
    const auto end = output.find("\n> ", from);
    return output.substr(from, end == std::string::npos ? std::string::npos : end - from);
}

// The names of the numbered catalogue rows a screen shows ("[4] 1. 碧海追踪  主演: …").
std::vector<std::string> numberedRowNames(const std::string& screen)
{
    static const std::regex row(R"(\[\d+\] \d+\. (\S+))");
    std::vector<std::string> names;
    for (auto it = std::sregex_iterator(screen.begin(), screen.end(), row); it != std::sregex_iterator(); ++it)
        names.push_back((*it)[1].str());
    return names;
}

class CatalogueEndToEndTest : public shell_tests::AppRunFixture {
protected:
    CatalogueEndToEndTest() = default;
    explicit CatalogueEndToEndTest(const std::string& configPath)
        : AppRunFixture(configPath)
    {
    }

    // Plays are recorded by the detail page; here the history store of the app's container is filled the way
    // the page fills it.
    static void addPlayed(const IndexDocument& film)
    {
        auto stat = ns::alloc<PlayerObjectHistoryStat>();
        stat->assetKey = fieldText(film, "key");
        stat->assetName = fieldText(film, "assetName");
        stat->assetId = fieldText(film, "id");
        stat->assetIdx = "0";
        stat->assetType = fieldText(film, "assetType");
        stat->assetVote = fieldText(film, "vote");
        DBPlayerObjectHistoryStat::instance().addStat(stat);
    }

    static std::size_t historyRows()
    {
        ns::resetSharedInstancesForTesting();
        auto rows = DBPlayerObjectHistoryStat::instance().getStat();
        return rows ? rows->rowCount() : 0;
    }

    std::string shotsFolder()
    {
        const std::string folder = container().scratch() + "/shots";
        EXPECT_TRUE(ns::FileManager::defaultManager().createDirectoryAtPath(folder, true));
        return folder;
    }

    static std::size_t filesIn(const std::string& folder)
    {
        return ns::FileManager::defaultManager().contentsOfDirectoryAtPath(folder).size();
    }
};

TEST_F(CatalogueEndToEndTest, BrowseNarrowSearchEpisodesAndHistory)
{
    ASSERT_FALSE(servicesAddress().empty()) << "the services did not start";
    const auto films = headsOfType("10");
    ASSERT_GE(films.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i)
        addPlayed(*films[i]);
    const std::string played = fieldText(*films[0], "assetName");
    const std::string deleted = fieldText(*films[1], "assetName");
    const std::string searchedTitle = fieldText(*films[2], "assetName");
    const std::string searchedPerson = ns::split(fieldText(*films[2], "personnel1"), "/").front();
    ns::resetSharedInstancesForTesting();

    const std::string shots = shotsFolder();
    std::vector<std::string> script {
        // Tab 1: numbered film rows with their stars; scrolling to the end of the first page loads rows 41 on.
        "expect \"1. \"", "expect ★", "scroll", "scroll", "scroll", "scroll", "scroll", "scroll", "scroll", "scroll",
        "expect \"41. \"",
        // The picker narrows the list to one region, then also to one year.
        "tap 电影", "tap 地区", "tap 内地", "tap 完成", "wait 1", "expect \"« 内地 »\"", "tap 内地", "tap 年份", "tap 2012",
        "tap 完成", "wait 1", "expect \"« 2012 »\"", "screen", "scroll", "screen",
        // The refresh button reloads the list from the server.
        "tap buttonbar_action.png", "wait 1", "expect \"1. \"",
        // Search by title, then by person.
        "tap buttonbar_search.png", "type " + searchedTitle, "wait 1", "expect \"search: " + searchedTitle + "\"",
        "expect \"" + searchedTitle + "  \"", "tap 取消", "tap buttonbar_search.png", "type " + searchedPerson, "wait 1",
        "expect \"" + searchedTitle + "  \"", "tap 取消",
        // Tab 2: a series opens its episode set; the pager shows the next picture's caption.
        "tab 2", "expect \"1. \"", "tap \"1. \"", "expect \"第1集 \"", "scroll right", "expect \"[第1集 \"", "back",
        // Tab 5: the history lists what was played; a played film opens its detail page.
        "tab 5", "expect \"" + played + " (影)\"", "expect \"" + deleted + " (影)\"", "tap " + played,
        "expect \"« " + played + " »\"", "expect 主演:", "back",
        // One is deleted after its question; then everything is cleared.
        "tap 编辑", "tap \"✕ " + deleted + "\"", "expect \"删除“" + deleted + "”\"", "tap 删除", "tap 完成", "screen",
        // The clearing's three messages show in turn over the status bar.
        "tap 清理", "tap 确定", "expect 启动清理缓存", "expect 正在努力清除中...", "expect 已成功清理缓存", "screen"
    };
    ASSERT_EQ(runApp(script, {}, { "--shots", shots }), 0) << shown();

    // Every row left by the filter is a film of that region and that year, and all of them are there.
    std::set<std::string> narrowed;
    for (const auto* film : films) {
        if (fieldText(*film, "origintype") == "内地" && fieldText(*film, "year") == "2012")
            narrowed.insert(fieldText(*film, "assetName"));
    }
    const auto narrowedFrom = shown().find("> expect \"« 2012 »\"");
    const auto filteredScreens = shown().substr(narrowedFrom, shown().find("> tap buttonbar_action.png") - narrowedFrom);
    const auto rows = numberedRowNames(filteredScreens);
    ASSERT_FALSE(rows.empty()) << filteredScreens;
    for (const auto& name : rows)
        EXPECT_TRUE(narrowed.count(name)) << name << " is not a 2012 film of 内地";
    EXPECT_EQ(std::set<std::string>(rows.begin(), rows.end()), narrowed);

    // The deleted film left the grid before the clearing, and the clearing emptied the store.
    const auto trimmedScreen = lastPrintedScreen(shown().substr(0, shown().find("> tap 清理")));
    EXPECT_NE(trimmedScreen.find(played + " (影)"), std::string::npos) << trimmedScreen;
    EXPECT_EQ(trimmedScreen.find(deleted + " (影)"), std::string::npos) << trimmedScreen;
    EXPECT_EQ(historyRows(), 0u);
    EXPECT_GT(filesIn(shots), 20u);
}

// The name of a TV series with more episodes than one page of the index holds.
std::string longSeriesName()
{
    std::map<std::string, int> episodes;
    for (const auto& document : VideoCatalogue::shared().documents()) {
        if (fieldText(document, "assetType") == "11" && fieldText(document, "idx") != "0")
            ++episodes[fieldText(document, "id")];
    }
    for (const auto* head : headsOfType("11")) {
        if (episodes[fieldText(*head, "id")] > 41)
            return fieldText(*head, "assetName");
    }
    return {};
}

// What the console offers is what a finger reaches: a row under the category sheet's dimming layer takes no
// tap; the row slider jumps the list; a long series' episode list scrolls to its end and loads its next page,
// and its picture pager pages on its own.
TEST_F(CatalogueEndToEndTest, TheConsoleReachesWhatAFingerReaches)
{
    ASSERT_FALSE(servicesAddress().empty()) << "the services did not start";
    const std::string series = longSeriesName();
    ASSERT_FALSE(series.empty()) << "the data set has a series of more than 41 episodes";
    std::vector<std::string> script {
        // The sheet covers the list: its first row reads but takes no tap.
        "expect \"1. \"", "tap 电影", "wait 1", "tap \"1. \"", "wait 1", "screen", "tap 取消", "wait 1",
        // The list's row slider (element 5, beside the first row) jumps to the list's middle.
        "slide 5 0.5", "expect \"21. \"",
        // The long series, found by its name, opens its episode set.
        "tap buttonbar_search.png", "type " + series, "expect \"] " + series + "  \"", "tap \"" + series + "  \"", "expect \"第1集 \"",
        // Element 2 is the poster of the picture pager: it pages on its own.
        "scroll 2", "expect \"[第1集 \"",
    };
    // The episode list scrolls down past its third row to its end, which loads the next page.
    for (int page = 0; page < 10; ++page)
        script.insert(script.end(), { "scroll", "wait 1" });
    script.insert(script.end(), { "wait 2", "screen" });
    ASSERT_EQ(runApp(script), 0) << shown();

    const auto covered = shown().find("> tap \"1. \"");
    const auto closed = shown().find("> tap 取消");
    ASSERT_NE(covered, std::string::npos);
    const std::string underTheSheet = shown().substr(covered, closed - covered);
    EXPECT_NE(underTheSheet.find("! nothing to tap: 1. "), std::string::npos) << underTheSheet;
    EXPECT_EQ(underTheSheet.find("剧情简介"), std::string::npos) << "no detail page opened under the sheet" << underTheSheet;
    // The first page holds the head and 39 episodes: an episode past the 40th came with the next page.
    static const std::regex nextPage(R"(第(4[1-9]|[5-9]\d)集)");
    EXPECT_TRUE(std::regex_search(lastPrintedScreen(shown()), nextPage)) << lastPrintedScreen(shown());
}

// With "player_tab" on, the search results end with the row that searches the web for the same text, on a
// page the local services answer.
class WebSearchEndToEndTest : public CatalogueEndToEndTest {
protected:
    WebSearchEndToEndTest()
        : CatalogueEndToEndTest(writtenConfig())
    {
    }

    static std::string writtenConfig()
    {
        auto config = ns::readFile(ZELVANO_DEFAULT_ONLINE_CONFIG);
        std::string text = config ? std::string(config->begin(), config->end()) : std::string("{}");
        const auto at = text.find("\"player_tab\": \"no\"");
        if (at != std::string::npos)
            text.replace(at, std::string("\"player_tab\": \"no\"").size(), "\"player_tab\": \"YES\"");
        return writtenOnlineConfig(text);
    }
};

TEST_F(WebSearchEndToEndTest, SearchEndsWithTheWebSearchRow)
{
    ASSERT_FALSE(servicesAddress().empty()) << "the services did not start";
    const std::string title = fieldText(*headsOfType("10").front(), "assetName");
    // The row opens the local services' web search page, which names the text in its title.
    ASSERT_EQ(runApp({ "tap buttonbar_search.png", "type " + title, "wait 1", "expect 星澜搜索", "tap 星澜搜索",
                  "expect wd=" + ns::stringByAddingPercentEscapesForComponent(title), "expect \"web: 星澜搜索：" + title + "\"" }),
        0)
        << shown();
}

} // namespace
