// The addresses the index request models send, as the server receives them.

#include "IndexServiceFixture.h"

#include "catalogue/PlayerObjectModel.h"
#include "catalogue/PlayerSearchObjectModel.h"
#include "catalogue/PlayerSetObjectModel.h"
#include "framework/URLCache.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using catalogue_tests::IndexServiceFixture;

// The type filter and sort shared by every catalogue address; they sit between the asset type and
// the paging.
const std::string kCatalogueSort = "&fq=type:0&sort=sortrate+desc,lastmodifytimestamp+desc,year+desc";

std::string catalogueTarget(int type, int start, const std::string& suffix = "")
{
    // Catalogue pages hold 40 rows. Type 13, start 80 and suffix "&q=*:*" give
    // "...assetType:13...&start=80&rows=40&q=*:*".
    return "/solragent/spiderSchemaIndex/select/?fq=assetType:" + std::to_string(type) + kCatalogueSort
        + "&start=" + std::to_string(start) + "&rows=40" + suffix;
}

// The search address for an already escaped query text, from the result numbered `start`.
std::string searchTarget(const std::string& q, int start = 0)
{
    // The same escaped text goes in four times with falling weights. The filter allows asset types
    // 10 to 13 and 16, and the sort and the 50-row size are fixed.
    return "/solragent/spiderSchemaIndex/select/?q=(assetName:" + q + ")%5E7%20OR%20(pinyin:" + q
        + "*)%5E6%20OR%20(personnel1:" + q + ")%5E6%20OR%20(personnel2:" + q
        + ")%5E5&fq=type:0&fq=(assetType:10)%20OR%20(assetType:11)%20OR%20(assetType:12)%20OR%20(assetType:13)"
          "%20OR%20(assetType:16)&sort=assetType%20asc,year%20desc,lastmodifytimestamp%20desc&start="
        + std::to_string(start) + "&rows=50";
}

std::string setTarget(int start, const std::string& id)
{
    // Episode sets sort by idx, and the id filter comes last, after the paging.
    return "/solragent/spiderSchemaIndex/select/?q=*:*&sort=idx+asc&start=" + std::to_string(start)
        + "&rows=40&fq=id:" + id;
}

class IndexAddress : public IndexServiceFixture {
protected:
    // Runs the loads one after the other, each to its end and each with an empty URL cache, and answers
    // the addresses the server received.
    std::vector<std::string> addressesOf(const ns::Ref<fw::Model>& model, const std::vector<bool>& loads)
    {
        // Only targets recorded after this point are returned, so addresses from earlier cases on
        // the same server are excluded.
        const std::size_t before = selectTargets().size();
        auto recorder = recorderFor(model);
        int count = 0;
        for (bool more : loads) {
            // Emptied before each load so that a repeated address is sent again. Without this, the
            // final first-page reload could be answered from the cache.
            fw::URLCache::sharedCache().removeAll(true);
            model->load(fw::kURLRequestCachePolicyDefault, more);
            // Waits for the load-end count so far. If a load never ends, the loop stops and the
            // shorter list fails the comparison.
            if (!spinUntilEnded(*recorder, ++count))
                break;
        }
        const auto targets = selectTargets();
        // The slice of targets recorded after the starting count.
        return std::vector<std::string>(targets.begin() + static_cast<std::ptrdiff_t>(before), targets.end());
    }
};

TEST_F(IndexAddress, CatalogueAsksForThePageTypeAndPaging)
{
    struct Case {
        std::optional<std::string> page;
        std::optional<std::string> category;
        std::vector<bool> loads;
        std::vector<std::string> expected;
    };
    // The expected suffix for the arts case below. The category and region values are
    // percent-escaped, and the rest stays as typed.
    const std::string filtered = "&q=category:%E5%8A%A8%E4%BD%9C&fq=origintype:%E9%A6%99%E6%B8%AF&fq=year:2012";
    const Case cases[] = {
        { "film", std::nullopt, { false }, { catalogueTarget(10, 0) } },
        { "television", std::nullopt, { false }, { catalogueTarget(11, 0) } },
        { "cartoon", std::nullopt, { false }, { catalogueTarget(13, 0) } },
        { "arts", std::nullopt, { false }, { catalogueTarget(12, 0) } },
        // Any other page name asks for films.
        { "music", std::nullopt, { false }, { catalogueTarget(10, 0) } },
        { "Arts", std::nullopt, { false }, { catalogueTarget(10, 0) } },
        // The filter suffix is appended as it stands, escaped with the address.
        { "television", "&q=*:*", { false }, { catalogueTarget(11, 0, "&q=*:*") } },
        { "arts", "&q=category:动作&fq=origintype:香港&fq=year:2012", { false }, { catalogueTarget(12, 0, filtered) } },
        // Next pages move on by 40; a first-page load starts again at 0.
        { "cartoon", "&q=*:*", { false, true, true, false },
            { catalogueTarget(13, 0, "&q=*:*"), catalogueTarget(13, 40, "&q=*:*"), catalogueTarget(13, 80, "&q=*:*"),
                catalogueTarget(13, 0, "&q=*:*") } },
    };
    for (const Case& c : cases) {
        auto model = ns::alloc<PlayerObjectModel>()->initWithSearchQuery(c.page);
        model->setCategory(c.category);
        // Names the page and the category when the addresses differ.
        EXPECT_EQ(addressesOf(model, c.loads), c.expected) << c.page.value_or("") << c.category.value_or("");
    }
}

TEST_F(IndexAddress, SearchPutsTheTypedTextInAsAComponent)
{
    struct Case {
        std::string typed;
        std::string escaped;
    };
    // Spaces, "&", "=", ":", brackets, backslashes and "*" are backslash-escaped for the index and
    // then percent-escaped, so a space becomes %5C%20. A "%" is only percent-escaped.
    const Case cases[] = {
        { "hero", "hero" },
        { "星际 穿越", "%E6%98%9F%E9%99%85%5C%20%E7%A9%BF%E8%B6%8A" },
        // Only a text that begins with the prefix is rewritten, whatever follows it.
        { "游戏王", "%E6%B8%B8%E6%88%8F" },
        { "游戏王 怪兽之决斗", "%E6%B8%B8%E6%88%8F" },
        { "大游戏王", "%E5%A4%A7%E6%B8%B8%E6%88%8F%E7%8E%8B" },
        // Query syntax typed by the user stays text: escaped for the index, then as a component.
        { "a&b=c:d", "a%5C%26b%3Dc%5C%3Ad" },
        { "x) OR (id:1", "x%5C%29%5C%20OR%5C%20%5C%28id%5C%3A1" },
        { "a\\b*", "a%5C%5Cb%5C%2A" },
        { "50%", "50%25" },
    };
    for (const Case& c : cases) {
        auto model = ns::alloc<PlayerSearchObjectModel>()->init();
        fw::URLCache::sharedCache().removeAll(true);
        const std::size_t before = selectTargets().size();
        auto recorder = recorderFor(model);
        model->searchQuery(c.typed);
        ASSERT_TRUE(spinUntilEnded(*recorder, 1)) << c.typed;
        // A "more" load asks for the results after the 40 the first reply held.
        fw::URLCache::sharedCache().removeAll(true);
        model->load(fw::kURLRequestCachePolicyDefault, true);
        ASSERT_TRUE(spinUntilEnded(*recorder, 2)) << c.typed;
        const auto targets = selectTargets();
        // Exactly two new addresses: the search and its next page.
        ASSERT_EQ(targets.size(), before + 2) << c.typed;
        EXPECT_EQ(targets[before], searchTarget(c.escaped)) << c.typed;
        EXPECT_EQ(targets[before + 1], searchTarget(c.escaped, 40)) << c.typed;
    }
}

TEST_F(IndexAddress, EpisodeSetAsksForTheSeriesByIdAndPaging)
{
    struct Case {
        std::string id;
        std::vector<bool> loads;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        { "1200401", { false }, { setTarget(0, "1200401") } },
        { "1200401", { false, true, true }, { setTarget(0, "1200401"), setTarget(40, "1200401"), setTarget(80, "1200401") } },
        { "12&fq=type:1 x", { false }, { setTarget(0, "12%5C%26fq%3Dtype%5C%3A1%5C%20x") } },
        { "剧", { false }, { setTarget(0, "%E5%89%A7") } },
    };
    for (const Case& c : cases) {
        auto model = ns::alloc<PlayerSetObjectModel>()->initWithCategoryQuery(c.id);
        EXPECT_EQ(addressesOf(model, c.loads), c.expected) << c.id;
    }
}

TEST_F(IndexAddress, NoQueryTextSendsNothing)
{
    // Absent and empty texts for each model kind, plus a search model that is never given a query.
    std::vector<ns::Ref<fw::Model>> models {
        ns::alloc<PlayerObjectModel>()->initWithSearchQuery(std::nullopt),
        ns::alloc<PlayerObjectModel>()->initWithSearchQuery(""),
        ns::alloc<PlayerSearchObjectModel>()->init(),
        ns::alloc<PlayerSetObjectModel>()->initWithCategoryQuery(std::nullopt),
        ns::alloc<PlayerSetObjectModel>()->initWithCategoryQuery(""),
    };
    for (const auto& model : models) {
        auto recorder = recorderFor(model);
        model->load(fw::kURLRequestCachePolicyDefault, false);
        model->load(fw::kURLRequestCachePolicyDefault, true);
        // Neither a first-page load nor a next-page load starts, and the recorder sees no start
        // and no end.
        EXPECT_FALSE(model->isLoading());
        EXPECT_EQ(recorder->started + recorder->ended(), 0);
    }
    auto search = ns::alloc<PlayerSearchObjectModel>()->init();
    search->searchQuery("");
    EXPECT_FALSE(search->isLoading());
    // selectHits counts the requests the server received; an empty search query adds none.
    EXPECT_EQ(selectHits(), 0u);
}

} // namespace
