// The fixture's play sources: the shapes of the records' sources, the site-priority rules choosing
// differently across the data set, the films that show each case, and page addresses read back.

#include "IndexReplyReader.h"
#include "ServicesFixture.h"

#include "foundation/FileIO.h"
#include "localservices/PlaySources.h"
#include "localservices/VideoCatalogue.h"
#include "localservices/VideoIndexService.h"

#include <algorithm>
#include <filesystem>
#include <set>

using localservices::IndexDocument;
using localservices::PlaySources;
using localservices::VideoCatalogue;
using Case = PlaySources::Case;
using Shape = PlaySources::Shape;

namespace {

// Whether a code appears in PlaySources::kSiteCodes; each shape below fixes how many of a record's
// sources pass this check.
bool isSiteCode(std::string_view code)
{
    return std::find(PlaySources::kSiteCodes.begin(), PlaySources::kSiteCodes.end(), code) != PlaySources::kSiteCodes.end();
}

// The app's site-priority rules "r1" to "r6", for standard and for high definition.
using Rule = std::array<std::string_view, 12>;
// Each row is one rule, starting with r1, and its order is its priority, so chosenCode takes the
// earliest code in the row that a record has. Two codes that differ only in letter case sit next
// to each other, so either spelling ranks the same.
const std::vector<Rule> kStandardRules = {
    { "qqlive", "funshion", "imgo", "letv", "YouKu", "youku", "bugu", "pptv", "qiyi", "sohu", "sina", "dywang" },
    { "letv", "funshion", "imgo", "qqlive", "YouKu", "youku", "pptv", "bugu", "qiyi", "sohu", "sina", "dywang" },
    { "funshion", "qqlive", "YouKu", "youku", "letv", "pptv", "bugu", "qiyi", "imgo", "sohu", "sina", "dywang" },
    { "funshion", "sohu", "qqlive", "YouKu", "youku", "letv", "pptv", "bugu", "imgo", "qiyi", "sina", "dywang" },
    { "YouKu", "youku", "funshion", "sohu", "qqlive", "letv", "pptv", "bugu", "imgo", "qiyi", "sina", "dywang" },
    { "funshion", "YouKu", "youku", "sohu", "qqlive", "letv", "pptv", "bugu", "imgo", "qiyi", "sina", "dywang" },
};
// These rows hold the same twelve codes as the standard rows in other orders; rules are compared
// only within their own table, never across tables.
const std::vector<Rule> kHighRules = {
    { "qqlive", "funshion", "imgo", "YouKu", "youku", "bugu", "letv", "pptv", "sohu", "qiyi", "sina", "dywang" },
    { "funshion", "qqlive", "YouKu", "youku", "letv", "imgo", "bugu", "pptv", "sohu", "qiyi", "sina", "dywang" },
    { "funshion", "YouKu", "youku", "letv", "qqlive", "bugu", "pptv", "sohu", "sina", "qiyi", "imgo", "dywang" },
    { "funshion", "sohu", "qqlive", "YouKu", "youku", "letv", "bugu", "imgo", "pptv", "sina", "qiyi", "dywang" },
    { "YouKu", "youku", "funshion", "sohu", "qqlive", "letv", "bugu", "imgo", "pptv", "sina", "qiyi", "dywang" },
    { "funshion", "YouKu", "youku", "sohu", "qqlive", "letv", "bugu", "imgo", "pptv", "sina", "qiyi", "dywang" },
};

// The code a rule picks from a record's several sources: the first of the rule's codes that the record
// has, else the first source in the reply's order.
std::string chosenCode(const std::vector<PlaySources::Source>& sources, const Rule& rule)
{
    // The rule's order decides, not the record's order: sources [a, b] under a rule listing b
    // before a yield b.
    for (std::string_view code : rule) {
        if (std::any_of(sources.begin(), sources.end(), [&](const auto& source) { return source.code == code; }))
            return std::string(code);
    }
    // This line runs only when none of the rule's codes is among the sources. front() needs a
    // non-empty list, and the caller only passes lists of more than one source.
    return sources.front().code;
}

} // namespace

TEST(PlaySourcesTest, EveryRecordHasSourcesOfItsShapeAndItsGoodPagesReadBack)
{
    // page() hands back a pointer to the record, which is later compared by address, so it must
    // point into VideoCatalogue::shared()'s own documents.
    const PlaySources& sources = PlaySources::shared();
    // Counts records per shape, so the last check can require that all five shapes appear.
    std::map<Shape, int> seen;
    for (const auto& record : VideoCatalogue::shared().documents()) {
        const Shape shape = sources.shape(record);
        const auto list = sources.sources(record);
        // Names the failing record and its shape number in any assertion below.
        SCOPED_TRACE(std::string(record.value("key")) + " shape " + std::to_string(static_cast<int>(shape)));
        ++seen[shape];
        // Every record must have at least one source; an empty list would also make the front()
        // and back() calls below undefined.
        ASSERT_FALSE(list.empty());
        // Holds the distinct codes, which tell a repeated code apart from several different ones.
        std::set<std::string> codes;
        for (const auto& source : list)
            codes.insert(source.code);
        // The number of sources on a listed site; each shape expects its own count.
        const auto known = std::count_if(list.begin(), list.end(), [](const auto& source) { return isSiteCode(source.code); });
        switch (shape) {
        // Single: exactly one source, and it is on a listed site.
        case Shape::Single:
            EXPECT_EQ(list.size(), 1u);
            EXPECT_EQ(known, 1);
            break;
        // Outside: two distinct codes, neither of them listed.
        case Shape::Outside:
            EXPECT_EQ(list.size(), 2u);
            EXPECT_EQ(codes.size(), 2u);
            EXPECT_EQ(known, 0);
            break;
        // Mixed: an unlisted code first, then only listed codes, at least one of them.
        case Shape::Mixed:
            EXPECT_FALSE(isSiteCode(list.front().code));
            EXPECT_EQ(known, static_cast<long>(list.size()) - 1);
            EXPECT_GE(known, 1);
            break;
        // Repeated: the first and last entries share a code and no other code repeats, so there is
        // one fewer distinct code than entries; [x, y, x] has 3 entries and 2 codes. The first
        // entry's page is the path built with the extra flag and must not read back, while the
        // last entry's page must.
        case Shape::Repeated:
            EXPECT_EQ(list.front().code, list.back().code);
            EXPECT_EQ(codes.size(), list.size() - 1);
            EXPECT_EQ(list.front().page, PlaySources::pagePath(record, list.front().code, true));
            EXPECT_FALSE(sources.page("http://127.0.0.1:9" + list.front().page));
            EXPECT_EQ(known, static_cast<long>(list.size()));
            break;
        // Several: two to five sources, all distinct and all listed.
        case Shape::Several:
            EXPECT_GE(list.size(), 2u);
            EXPECT_LE(list.size(), 5u);
            EXPECT_EQ(codes.size(), list.size());
            EXPECT_EQ(known, static_cast<long>(list.size()));
            break;
        }
        // The last source must read back in every shape, including Repeated, where an earlier
        // entry with the same code does not.
        const auto& good = list.back();
        // page() takes a full address; the address built for Repeated above used the same host and
        // port and still did not read back.
        const auto page = sources.page("http://127.0.0.1:9" + good.page);
        ASSERT_TRUE(page);
        EXPECT_EQ(page->record, &record);
        EXPECT_EQ(page->code, good.code);
    }
    // A std::map keys only the shapes seen, so five entries means each of Single, Outside, Mixed,
    // Repeated and Several occurs at least once.
    EXPECT_EQ(seen.size(), 5u) << "every shape occurs";
}

// Over the data set, each rule picks more than one site, and any two rules pick differently for some
// record: a fixture where they always agreed could not show a rule applied wrongly.
TEST(PlaySourcesTest, TheRulesChooseDifferentlyAcrossTheDataSet)
{
    const PlaySources& sources = PlaySources::shared();
    std::vector<std::vector<PlaySources::Source>> lists;
    for (const auto& record : VideoCatalogue::shared().documents()) {
        // A record with one source gets the same choice under every rule, so only lists of two or
        // more can tell rules apart.
        if (sources.sources(record).size() > 1)
            lists.push_back(sources.sources(record));
    }
    // Runs the same checks once for each table.
    for (const auto* table : { &kStandardRules, &kHighRules }) {
        SCOPED_TRACE(table == &kStandardRules ? "standard" : "high definition");
        // choices[rule][i] is the code the rule picks for lists[i], so two rules agree everywhere
        // exactly when their vectors are equal.
        std::vector<std::vector<std::string>> choices(table->size());
        for (std::size_t rule = 0; rule < table->size(); ++rule) {
            for (const auto& list : lists)
                choices[rule].push_back(chosenCode(list, (*table)[rule]));
            // A rule that picked one site for every record could not show its preference; the
            // message numbers rules from r1.
            EXPECT_GE(std::set<std::string>(choices[rule].begin(), choices[rule].end()).size(), 2u) << "r" << rule + 1;
        }
        // Compares every unordered pair once, which is 15 pairs for the six rules of a table.
        for (std::size_t a = 0; a < choices.size(); ++a) {
            for (std::size_t b = a + 1; b < choices.size(); ++b)
                EXPECT_NE(choices[a], choices[b]) << "r" << a + 1 << " and r" << b + 1 << " always agree";
        }
    }
    // Counts the lists on which the first high-definition rule settles on one of two particular
    // codes; at least one such list must exist.
    const auto landsOnStandardPage = std::count_if(lists.begin(), lists.end(), [](const auto& list) {
        const std::string code = chosenCode(list, kHighRules.front());
        return code == "imgo" || code == "pptv";
    });
    EXPECT_GT(landsOnStandardPage, 0) << "some high-definition choice lands on imgo or pptv";
}

TEST(PlaySourcesTest, DetailValuesFindOnlyTheirOwnRecord)
{
    const PlaySources& sources = PlaySources::shared();
    // The Plays film; its id and itemId are mixed with the episode's below to build probes that
    // must not match.
    const IndexDocument& film = sources.film(Case::Plays);
    const IndexDocument* episode = nullptr;
    for (const auto& record : VideoCatalogue::shared().documents()) {
        // Values compare as text; the first record with assetType 11 and idx 3 serves as the
        // episode.
        if (record.value("assetType") == "11" && record.value("idx") == "3") {
            episode = &record;
            break;
        }
    }
    // Stops the test if no such episode exists, because the probes dereference it.
    ASSERT_TRUE(episode);
    struct Probe {
        const char* what;
        std::string type;
        std::string id;
        std::string itemId;
        const IndexDocument* found;
    };
    // A match needs type, id and itemId to agree with one record. So the film's own id and itemId
    // under type 11, the episode's id with the film's itemId, or an unknown itemId all find
    // nothing.
    const std::vector<Probe> probes = {
        { "a film", "10", std::string(film.value("id")), std::string(film.value("itemId")), &film },
        { "an episode", "11", std::string(episode->value("id")), std::string(episode->value("itemId")), episode },
        { "another type", "11", std::string(film.value("id")), std::string(film.value("itemId")), nullptr },
        { "another id", "10", std::string(episode->value("id")), std::string(film.value("itemId")), nullptr },
        { "no such item", "10", std::string(film.value("id")), "1", nullptr },
        { "empty values", "", "", "", nullptr },
    };
    // record() returns a pointer, so this checks identity, not equal content.
    for (const auto& probe : probes)
        EXPECT_EQ(sources.record(probe.type, probe.id, probe.itemId), probe.found) << probe.what;
}

TEST(PlaySourcesTest, OnlyGoodPageAddressesReadBack)
{
    const PlaySources& sources = PlaySources::shared();
    const IndexDocument& film = sources.film(Case::Plays);
    // The last source is the page that reads back, as the first test requires.
    const std::string page = sources.sources(film).back().page;
    const std::string id(film.value("id"));
    // Becomes the first listed site code the film lacks, and stays empty if the film has every
    // code.
    std::string otherCode;
    for (std::string_view code : PlaySources::kSiteCodes) {
        const auto list = sources.sources(film);
        if (std::none_of(list.begin(), list.end(), [&](const auto& source) { return source.code == code; })) {
            otherCode = code;
            break;
        }
    }
    // Each address is paired with whether it must read back. An http address with a port and an
    // https one on another host both succeed. A bare path, another scheme, a missing host, a query
    // cut at its first '&', an extra or repeated parameter, another site's code, a path without a
    // site, or another vid all fail.
    const std::vector<std::pair<std::string, bool>> addresses = {
        { "http://127.0.0.1:8080" + page, true },
        { "https://localhost" + page, true },
        { page, false },
        { "ftp://127.0.0.1" + page, false },
        { "http://" + page, false },
        { "http://127.0.0.1" + page.substr(0, page.find('&')), false },
        { "http://127.0.0.1" + page + "&ep=0", false },
        { "http://127.0.0.1" + page + "&x=1", false },
        { "http://127.0.0.1" + PlaySources::pagePath(film, otherCode), false },
        { "http://127.0.0.1/sites/play?vid=" + id + "&ep=0", false },
        { "http://127.0.0.1/sites/qqlive/play?vid=1&ep=0", false },
    };
    for (const auto& [address, readsBack] : addresses)
        EXPECT_EQ(sources.page(address).has_value(), readsBack) << address;
}

// Adds nothing to ServicesFixture; it gives this test the fixture's get() against the running
// services.
class PlayFilmsTest : public ServicesFixture {
};

// The films of the cases are ordinary films off the film list's first page, so that page plays
// throughout; the film of Plays is the list's first row.
TEST_F(PlayFilmsTest, EachCaseHasAFilmOfItsOwnOffTheFirstPageOfTheFilmList)
{
    // The app's film-list request: films of type 0 in the list's sort order, 40 rows from the
    // start.
    const Reply reply = get(std::string(localservices::VideoIndexService::kSelectPath)
        + "?fq=assetType:10&fq=type:0&sort=sortrate+desc,lastmodifytimestamp+desc,year+desc&start=0&rows=40");
    const auto firstPage = index_reply::parseReply(reply.body);
    // The page must be full, with kFilmListPage rows, so the key set built below is the whole
    // first page.
    ASSERT_EQ(firstPage.docs.size(), PlaySources::kFilmListPage);
    std::set<std::string> firstPageKeys;
    for (const auto& doc : firstPage.docs)
        firstPageKeys.insert(index_reply::text(doc, "key"));

    const PlaySources& sources = PlaySources::shared();
    EXPECT_EQ(std::string(sources.film(Case::Plays).value("key")), index_reply::text(firstPage.docs.front(), "key"));
    std::set<const IndexDocument*> films;
    // Case values are taken to run from 0 to kCaseCount - 1, so casting each index covers every
    // case.
    for (std::size_t i = 0; i < PlaySources::kCaseCount; ++i) {
        const auto which = static_cast<Case>(i);
        const IndexDocument& film = sources.film(which);
        SCOPED_TRACE("case " + std::to_string(i) + " " + std::string(film.value("key")));
        films.insert(&film);
        EXPECT_EQ(film.value("assetType"), "10");
        EXPECT_EQ(sources.caseOf(film), which);
        // Every case film except Plays has the key "v" followed by its id, so id 123 gives v123,
        // and none of them is on the first page, which keeps every film on that page playing.
        if (which != Case::Plays) {
            EXPECT_EQ(std::string(film.value("key")), "v" + std::string(film.value("id")));
            EXPECT_FALSE(firstPageKeys.contains(std::string(film.value("key"))));
        }
    }
    // A set of addresses reaches kCaseCount only if no two cases share a film.
    EXPECT_EQ(films.size(), PlaySources::kCaseCount);
    // Conversely, each first-page row must map to a catalogue record whose case is Plays.
    for (const auto& doc : firstPage.docs) {
        const IndexDocument* record = VideoCatalogue::shared().documentWithKey(index_reply::text(doc, "key"));
        ASSERT_TRUE(record);
        EXPECT_EQ(sources.caseOf(*record), Case::Plays) << index_reply::text(doc, "key");
    }
}

// The README's table of the case films is what other tests and scripts go by.
TEST(PlaySourcesTest, TheReadmeNamesTheFilmOfEachCase)
{
    // Reads the README from the folder that holds the file ZELVANO_DEFAULT_ONLINE_CONFIG names.
    const std::string folder = std::filesystem::path(ZELVANO_DEFAULT_ONLINE_CONFIG).parent_path();
    const auto readme = ns::readTextFile(folder + "/README.md");
    ASSERT_TRUE(readme);
    const std::vector<std::pair<const char*, Case>> names = {
        { "Plays", Case::Plays }, { "Segments", Case::Segments }, { "Redirected", Case::Redirected },
        { "DeadLink", Case::DeadLink }, { "FewBytes", Case::FewBytes }, { "Slow", Case::Slow },
        { "DetailTruncated", Case::DetailTruncated }, { "DetailEmpty", Case::DetailEmpty },
        { "DetailHTML", Case::DetailHTML }, { "DetailWithoutSources", Case::DetailWithoutSources },
        { "ResolverTruncated", Case::ResolverTruncated }, { "ResolverEmpty", Case::ResolverEmpty },
        { "ResolverHTML", Case::ResolverHTML }, { "ResolverWithoutList", Case::ResolverWithoutList },
        { "ResolverWithoutAddress", Case::ResolverWithoutAddress }, { "ResolverEmptyAddress", Case::ResolverEmptyAddress },
        { "ResolverSegmentsWithGap", Case::ResolverSegmentsWithGap },
    };
    // Fails when a case exists in PlaySources but is missing from this list.
    ASSERT_EQ(names.size(), PlaySources::kCaseCount);
    for (const auto& [name, which] : names) {
        const IndexDocument& film = PlaySources::shared().film(which);
        // The row must appear verbatim: the name in backticks, then title, id and itemId,
        // separated by pipes with single spaces.
        const std::string row = "| `" + std::string(name) + "` | " + std::string(film.value("assetName")) + " | "
            + std::string(film.value("id")) + " | " + std::string(film.value("itemId")) + " |";
        EXPECT_NE(readme->find(row), std::string::npos) << row;
    }
}
