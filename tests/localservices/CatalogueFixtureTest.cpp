// What the catalogue screens rely on in the data set, asked the way the app asks: three pages of 40 of
// every type, every region and year the category picker offers (read from the bundle's "category" list) on
// films, alone and together, TV series long enough for several episode pages, and records without a rating.

#include "IndexReplyReader.h"
#include "ServicesFixture.h"

#include "foundation/Bundle.h"
#include "foundation/PropertyList.h"
#include "foundation/Text.h"
#include "foundation/URLEscaping.h"
#include "localservices/VideoCatalogue.h"
#include "localservices/VideoIndexService.h"

#include <map>
#include <set>

using index_reply::Parsed;
using index_reply::text;
using localservices::VideoCatalogue;

namespace {

// The keys of one of the picker's lists, without its "all" entry ("0").
std::vector<std::string> pickerKeys(const char* list)
{
    // Without the bundle's list this returns empty; the picker test's ASSERT_FALSE then fails.
    const auto path = ns::Bundle::mainBundle().pathForResource("category", "plist");
    if (!path)
        return {};
    const ns::Value lists = ns::PropertyList::readFile(*path);
    std::vector<std::string> keys;
    // A missing list, or one that is no array, gives no keys.
    if (const ns::Value* entries = lists.find(list); entries && entries->isArray()) {
        for (const auto& entry : entries->asArray()) {
            const std::string key = entry["key"].stringValue();
            if (key != "0")
                keys.push_back(key);
        }
    }
    return keys;
}

} // namespace

class CatalogueFixtureTest : public ServicesFixture {
protected:
    // A catalogue page as the catalogue model asks for it, with a filter suffix as the screen builds it.
    Parsed cataloguePage(int type, int page, const std::string& suffix = "&q=*:*")
    {
        // start is (page − 1) × 40, so page 3 asks from record 80. The suffix carries q and any
        // extra fq filters.
        return select("fq=assetType:" + std::to_string(type)
            + "&fq=type:0&sort=sortrate+desc,lastmodifytimestamp+desc,year+desc&start=" + std::to_string((page - 1) * 40)
            + "&rows=40" + suffix);
    }
    // A page of an episode set as the episode-set model asks for it.
    Parsed episodePage(const std::string& id, int page)
    {
        // Sorted by idx ascending, so the series head (idx 0) comes first and its episodes follow
        // in order.
        return select("q=*:*&sort=idx+asc&start=" + std::to_string((page - 1) * 40) + "&rows=40&fq=id:" + id);
    }
    Parsed select(const std::string& query)
    {
        // The whole query is escaped in one pass before it is appended to the select path.
        const Reply reply = get(std::string(localservices::VideoIndexService::kSelectPath) + "?"
            + ns::stringByAddingPercentEscapesUsingEncoding(query));
        EXPECT_EQ(reply.status, 200) << query;
        Parsed parsed = index_reply::parseReply(reply.body);
        // A reply that fails to parse is reported here with its query, and the test still goes on
        // with the returned value.
        EXPECT_TRUE(parsed.ok) << query;
        return parsed;
    }
};

TEST_F(CatalogueFixtureTest, EveryCatalogueTypeFillsThreePagesOf40)
{
    struct Case {
        int type;
        long long atLeast;
    };
    // Films need at least 120 records, three full pages. The others need at least 81: two full
    // pages and one record more.
    for (const Case c : { Case { 10, 120 }, Case { 11, 81 }, Case { 12, 81 }, Case { 13, 81 } }) {
        SCOPED_TRACE(c.type);
        const Parsed first = cataloguePage(c.type, 1);
        EXPECT_GE(first.numFound, c.atLeast);
        EXPECT_EQ(first.docs.size(), 40u);
        EXPECT_EQ(cataloguePage(c.type, 2).docs.size(), 40u);
        const Parsed third = cataloguePage(c.type, 3);
        EXPECT_FALSE(third.docs.empty());
        std::set<std::string> keys;
        // The three pages are fetched again and their keys gathered. 80 + the third page's size
        // distinct keys means no key appears twice.
        for (int page = 1; page <= 3; ++page) {
            for (const auto& doc : cataloguePage(c.type, page).docs)
                keys.insert(text(doc, "key"));
        }
        EXPECT_EQ(keys.size(), 80u + third.docs.size()) << "pages do not overlap";
    }
}

TEST_F(CatalogueFixtureTest, EveryRegionAndYearOfThePickerFindsFilmsAloneAndTogether)
{
    const auto regions = pickerKeys("regionCategory");
    const auto years = pickerKeys("yearCategory");
    ASSERT_FALSE(regions.empty());
    ASSERT_FALSE(years.empty());
    for (const auto& region : regions)
        EXPECT_GE(cataloguePage(10, 1, "&q=*:*&fq=origintype:" + region).numFound, 2) << region;
    for (const auto& year : years)
        EXPECT_GE(cataloguePage(10, 1, "&q=*:*&fq=year:" + year).numFound, 2) << year;
    for (const auto& region : regions) {
        for (const auto& year : years) {
            const Parsed both = cataloguePage(10, 1, "&q=*:*&fq=origintype:" + region + "&fq=year:" + year);
            EXPECT_GE(both.numFound, 2) << region << " " << year;
            // Each document returned for a pair must carry both the region and the year, so both
            // filters apply together.
            for (const auto& doc : both.docs) {
                EXPECT_EQ(text(doc, "origintype"), region);
                EXPECT_EQ(text(doc, "year"), year);
            }
        }
    }
    // The pair the end-to-end script narrows to has more.
    EXPECT_GE(cataloguePage(10, 1, std::string("&q=*:*&fq=origintype:") + VideoCatalogue::kBusyRegion + "&fq=year:"
                  + VideoCatalogue::kBusyYear).numFound, 5);
}

TEST_F(CatalogueFixtureTest, SeveralTVSeriesRunToTwentyFiveEpisodesAndOneToASecondPage)
{
    std::map<std::string, int> episodes;
    // Counts episode documents per series straight from the catalogue: assetType 11 with type 1.
    // The head record is not counted.
    for (const auto& document : VideoCatalogue::shared().documents()) {
        if (document.field("assetType")->value == "11" && document.field("type")->value == "1")
            ++episodes[document.field("id")->value];
    }
    int longSeries = 0;
    std::string longest;
    for (const auto& [id, count] : episodes) {
        longSeries += count >= 25 ? 1 : 0;
        // Strict > keeps the first id, in the map's sorted order, among series tied for the most
        // episodes.
        if (longest.empty() || count > episodes[longest])
            longest = id;
    }
    EXPECT_GE(longSeries, 3);
    ASSERT_GT(episodes[longest], 40);

    // Head and episodes in order over two pages.
    const Parsed first = episodePage(longest, 1);
    const Parsed second = episodePage(longest, 2);
    ASSERT_EQ(first.docs.size(), 40u);
    // The +1 is the head record at idx 0. For example, 45 episodes give 46 documents: 40 on page 1
    // and 6 on page 2.
    ASSERT_EQ(second.docs.size(), static_cast<std::size_t>(episodes[longest] + 1 - 40));
    EXPECT_EQ(text(first.docs.front(), "idx"), "0");
    // The last idx equals the episode count, so the episodes are numbered from 1 after the head.
    EXPECT_EQ(text(second.docs.back(), "idx"), std::to_string(episodes[longest]));
}

TEST_F(CatalogueFixtureTest, SomeFilmsAndASeriesHaveNoRating)
{
    int filmsWithoutVote = 0;
    for (int page = 1; page <= 5; ++page) {
        for (const auto& doc : cataloguePage(10, page).docs) {
            if (doc.count("vote") != 0)
                continue;
            ++filmsWithoutVote;
            EXPECT_TRUE(text(doc, "key").starts_with(VideoCatalogue::kKeyNoVotePrefix)) << text(doc, "key");
            // A film without a vote carries no other field of the "double" group either.
            for (const auto& [name, field] : doc)
                EXPECT_NE(field.group, "double") << name;
        }
    }
    EXPECT_GE(filmsWithoutVote, 5);

    std::string seriesWithoutVote;
    // The outer loop stops after the page where a series without a vote was found; within that
    // page, the last such series wins.
    for (int page = 1; page <= 3 && seriesWithoutVote.empty(); ++page) {
        for (const auto& doc : cataloguePage(11, page).docs) {
            if (doc.count("vote") == 0)
                seriesWithoutVote = text(doc, "id");
        }
    }
    ASSERT_FALSE(seriesWithoutVote.empty());
    // Every episode of that series lacks a vote, just as its head does.
    for (const auto& doc : episodePage(seriesWithoutVote, 1).docs)
        EXPECT_EQ(doc.count("vote"), 0u) << text(doc, "key");
}
