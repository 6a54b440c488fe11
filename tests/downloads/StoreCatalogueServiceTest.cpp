// The store catalogue's request kinds against the local services: each kind answered from the fixture, each
// broken reply giving exactly one empty result, and the response cache of the cached kinds.

#include "StoreTestSupport.h"

#include "core/CacheManager.h"
#include "device/Settings.h"
#include "foundation/SharedInstance.h"
#include "http/DownloadCache.h"
#include "localservices/LocalServices.h"
#include "localservices/StoreCatalogueService.h"
#include "localservices/StoreRecords.h"
#include "models/AdRecommand.h"
#include "models/AppDetailInfo.h"
#include "models/AppUpdateInfo.h"
#include "models/TracCategory.h"
#include "store/AdRecommandRequestHandler.h"
#include "store/AppDetailRequestHandler.h"
#include "store/RecommandRequestHandler.h"
#include "store/SameAuthorRequestHandler.h"
#include "store/SearchRequestHandler.h"
#include "store/StoreServiceURLs.h"
#include "store/TopListRequestHandler.h"
#include "store/TopicRequestHandler.h"
#include "support/MainLoopFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace store_catalogue_service_test {

using namespace store_tests;
using localservices::StoreCatalogueService;
using localservices::StoreRecords;

// The seven request kinds the catalogue serves; makeRequest maps each one to its own handler class
// and URL.
enum class Kind { TopList, Detail, Recommand, Advert, Search, Topic, SameAuthor };

// Every kind in one list, so the broken-reply test runs each form of bad reply against all seven
// kinds.
constexpr Kind kEveryKind[] = { Kind::TopList, Kind::Detail, Kind::Recommand, Kind::Advert, Kind::Search,
    Kind::Topic, Kind::SameAuthor };

// Label for SCOPED_TRACE messages; the trailing empty string is reached only by a value outside
// the seven enumerators.
const char* nameOf(Kind kind)
{
    switch (kind) {
    case Kind::TopList:
        return "top list";
    case Kind::Detail:
        return "detail";
    case Kind::Recommand:
        return "recommendations";
    case Kind::Advert:
        return "adverts";
    case Kind::Search:
        return "search";
    case Kind::Topic:
        return "topic apps";
    case Kind::SameAuthor:
        return "same author";
    }
    return "";
}

// A request of the kind for the fixture record (a category, an app, a search key, a topic or an author).
std::shared_ptr<CatalogueRequestHandler> makeRequest(Kind kind, std::int64_t record)
{
    std::shared_ptr<CatalogueRequestHandler> request;
    switch (kind) {
    case Kind::TopList: {
        // Page 2 is asked for so the test can check that the reply's PageIndex echoes it. The
        // category 17 and sub-category 4 set here come back on each ranked record's categoryID and
        // subCategory.
        auto topList = ns::alloc<TopListRequestHandler>()->initWithURL(topListServiceURL(record, 2));
        topList->tracCategory = 17;
        topList->tracSubCategory = 4;
        request = topList;
        break;
    }
    case Kind::Detail:
        request = ns::alloc<AppDetailRequestHandler>()->initWithURL(appDetailServiceURL(record));
        break;
    case Kind::Recommand:
        request = ns::alloc<RecommandRequestHandler>()->initWithURL(recommandServiceURL(record));
        break;
    case Kind::Advert:
        request = ns::alloc<AdRecommandRequestHandler>()->initWithURL(adRecommandServiceURL(record));
        break;
    case Kind::Search:
        // The search key is the record number as decimal text, so record 7 searches for "7".
        // Broken-reply records reach the search path this way too.
        request = ns::alloc<SearchRequestHandler>()->initWithURL(searchServiceURL(std::to_string(record), 0));
        break;
    case Kind::Topic: {
        auto topic = ns::alloc<TopicRequestHandler>()->initWithURL(topicAppsServiceURL(record));
        // The topic id goes both into the URL and onto the handler's topicID field.
        topic->topicID = record;
        request = topic;
        break;
    }
    case Kind::SameAuthor: {
        // This URL carries no record; the author travels only on the handler's authorID field.
        auto sameAuthor = ns::alloc<SameAuthorRequestHandler>()->initWithURL(sameAuthorServiceURL());
        sameAuthor->authorID = record;
        sameAuthor->deviceType = 1;
        request = sameAuthor;
        break;
    }
    }
    // Every kind gets rank type 1; the fixture test reads it back as rankType 1 on the top-list
    // records.
    if (request)
        request->tracRankType = 1;
    return request;
}

// Whether a result is the kind's empty value.
bool isEmptyResult(Kind kind, const ns::Value& result)
{
    // Each kind has its own empty value. Top list and recommendations give an empty dictionary,
    // detail gives an object with no id, no state and no name, and the other kinds give an empty
    // array.
    switch (kind) {
    case Kind::TopList:
    case Kind::Recommand:
        return result == ns::Value(ns::Dictionary {});
    case Kind::Detail: {
        const auto detail = result.asObject<AppDetailInfo>();
        // A missing detail object does not count as empty: the request must still publish a blank
        // AppDetailInfo.
        return detail && detail->appId == 0 && detail->state() == 0 && detail->appName.empty();
    }
    default:
        return result == ns::Value(ns::Array {});
    }
}

// Turns a reply's list into app records, one per element and in the same order, so tests can index
// into them and compare counts.
std::vector<ns::Ref<AppUpdateInfo>> recordsOf(const ns::Value& list)
{
    std::vector<ns::Ref<AppUpdateInfo>> records;
    for (const ns::Value& element : list.asArray())
        records.push_back(element.asObject<AppUpdateInfo>());
    return records;
}

// Each test gets its own local services, and the ServicesBase setting points at them so that the
// request URLs reach them. On teardown the shared instances are reset before the services stop.
class StoreCatalogueRequests : public testing_support::MainLoopFixture {
protected:
    StoreCatalogueRequests()
    {
        EXPECT_TRUE(m_services.start(0));
        device::Settings::shared().setValue("ServicesBase", m_services.baseAddress());
    }
    ~StoreCatalogueRequests() override
    {
        ns::resetSharedInstancesForTesting();
        m_services.stop();
    }

    // Runs the request for a waiting object, with a witness counting every change of the result, until the
    // request has ended; answers the results the waiting object received.
    std::vector<ns::Value> run(const std::shared_ptr<CatalogueRequestHandler>& request, std::size_t* changes = nullptr)
    {
        // The witness is added before the wait starts so it sees every change of the result. The
        // test fails if it only sees the last value.
        auto waiter = ns::alloc<StoreWaiter>();
        auto witness = ns::alloc<StoreWitness>();
        request->addObserver(witness, request->resultKey(), ns::KeyValueObservingOptions::New, "witness");
        waiter->wait(request, request->resultKey(), "");
        // Waits for the first result only. A second publication arriving later shows up as a count
        // of two in the witness, which is what the broken-reply test checks.
        spinUntil([&] { return !waiter->results.empty(); }, "the result");
        if (changes)
            *changes = witness->values.size();
        return waiter->results;
    }

    ns::Value resultOf(Kind kind, std::int64_t record)
    {
        // Each request is expected to publish exactly one result. With none, a null value is
        // returned so the checks that follow fail instead of reading out of range.
        const std::vector<ns::Value> results = run(makeRequest(kind, record));
        EXPECT_EQ(results.size(), 1u);
        return results.empty() ? ns::Value() : results.front();
    }

    localservices::LocalServices m_services { localservices::LocalServices::Options {} };
};

TEST_F(StoreCatalogueRequests, EachKindIsAnsweredFromTheFixture)
{
    const std::string base = m_services.baseAddress();

    // Record 1 is the category. PageIndex 2 is the page makeRequest asked for, and one page holds
    // every fixture app.
    const ns::Value topList = resultOf(Kind::TopList, 1);
    EXPECT_EQ(topList["PageIndex"], ns::Value(2));
    EXPECT_EQ(topList["PageCount"], ns::Value(1));
    const auto ranked = recordsOf(topList["resultArray"]);
    const std::size_t appCount = StoreRecords::shared().apps().size();
    ASSERT_EQ(ranked.size(), appCount);
    // Looks an app up by id among the ranked records and gives null when it is absent, so the
    // ASSERT_TRUE calls stop the test before any dereference.
    auto rankedApp = [&](std::int32_t appId) {
        const auto found = std::find_if(ranked.begin(), ranked.end(), [&](const auto& record) { return record->appId == static_cast<std::uint64_t>(appId); });
        return found == ranked.end() ? nullptr : *found;
    };
    const auto notes = rankedApp(StoreRecords::kNotesId);
    ASSERT_TRUE(notes);
    EXPECT_EQ(notes->downloadUrl, base + "/files/sample/48000.bin");
    EXPECT_TRUE(notes->isCDN);
    // These are the 17, 4 and 1 that makeRequest set on the top-list handler.
    EXPECT_EQ((std::vector<std::int64_t> { notes->categoryID, notes->subCategory, notes->rankType }),
        (std::vector<std::int64_t> { 17, 4, 1 }));
    const auto dictionary = rankedApp(StoreRecords::kDictionaryId);
    ASSERT_TRUE(dictionary);
    // The dictionary app has no file download, only a disk page, so its link is not marked as a
    // CDN link.
    EXPECT_EQ(dictionary->downloadUrl, base + "/pages/disk-dictionary-301.html") << "a web-disk page only";
    EXPECT_FALSE(dictionary->isCDN);

    const auto detail = resultOf(Kind::Detail, StoreRecords::kNotesId).asObject<AppDetailInfo>();
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->appId, static_cast<std::uint64_t>(StoreRecords::kNotesId));
    EXPECT_EQ(detail->downloadUrl, base + "/pages/disk-notes-21.html");
    EXPECT_FALSE(detail->isCDN);
    // The same-author list holds every fixture app except the notes app itself, so with five apps
    // it has four.
    EXPECT_EQ(detail->sameApps.size(), appCount - 1);
    EXPECT_EQ(detail->iPhoneScreenshotArray.size(), 3u);
    ASSERT_TRUE(detail->screenshotAdAppInfo);
    EXPECT_EQ(detail->screenshotAdAppInfo->appId, static_cast<std::uint64_t>(StoreRecords::kWeatherId));
    // 12345 is not in the fixture, so the detail kind's blank object comes back.
    EXPECT_TRUE(isEmptyResult(Kind::Detail, resultOf(Kind::Detail, 12345))) << "an app the store does not have";

    const ns::Value recommended = resultOf(Kind::Recommand, 1);
    const std::size_t recommendedCount = StoreRecords::shared().recommended().size();
    EXPECT_EQ(recommended["RecommandCount"], ns::Value(static_cast<std::int64_t>(recommendedCount)));
    const auto recommendations = recordsOf(recommended["recommandArray"]);
    ASSERT_EQ(recommendations.size(), recommendedCount);
    // Guards the index 3 used on the next lines.
    ASSERT_GE(recommendedCount, 4u);
    EXPECT_TRUE(recommendations[0]->isPin);
    EXPECT_EQ(recommendations[3]->rank(), 3);
    EXPECT_EQ(recommendations[3]->categoryID, TracCategoryRecommendList);

    const ns::Value adverts = resultOf(Kind::Advert, 1);
    std::vector<std::uint32_t> adTypes;
    for (const ns::Value& element : adverts.asArray())
        adTypes.push_back(element.asObject<AdRecommand>()->adType);
    // A topic advert (type 1) and a web-page advert (type 2) come first, then one type-0 app
    // advert per app; with three apps the list is {1, 2, 0, 0, 0}.
    std::vector<std::uint32_t> expectedTypes { 1, 2 };
    expectedTypes.resize(2 + appCount, 0);
    EXPECT_EQ(adTypes, expectedTypes) << "a topic, a web page, an app advert per app; the Type 3 advert is skipped";

    // Searches with the key as text, unlike makeRequest, which only searches for record numbers.
    auto search = [&](const std::string& key) {
        const std::vector<ns::Value> results = run(ns::alloc<SearchRequestHandler>()->initWithURL(searchServiceURL(key, 0)));
        EXPECT_EQ(results.size(), 1u);
        return results.empty() ? std::vector<ns::Ref<AppUpdateInfo>> {} : recordsOf(results[0]);
    };
    // The shared prefix matches every app; the notes key matches one app, and that one comes back
    // as a search advert.
    EXPECT_EQ(search("com.zelvano").size(), appCount);
    EXPECT_TRUE(search("nothing like it").empty());
    const auto found = search("sample.notes");
    ASSERT_EQ(found.size(), 1u);
    EXPECT_TRUE(found[0]->isAd);
    EXPECT_EQ(found[0]->categoryID, TracCategorySearchAd);

    // Topic 7 lists every app, each tagged with the topic's category 50087.
    const auto topicApps = recordsOf(resultOf(Kind::Topic, 7));
    ASSERT_EQ(topicApps.size(), appCount);
    for (const auto& record : topicApps)
        EXPECT_EQ(record->categoryID, 50087);

    const auto sameAuthor = recordsOf(resultOf(Kind::SameAuthor, StoreCatalogueService::kAuthorId));
    ASSERT_EQ(sameAuthor.size(), appCount) << "the service read the 16-byte body";
    EXPECT_EQ(sameAuthor[0]->categoryID, TracCategorySameAuthor);
    // Author 1 has no apps, so the reply is an empty array rather than an error.
    EXPECT_TRUE(resultOf(Kind::SameAuthor, 1).asArray().empty()) << "an author without apps";
}

TEST_F(StoreCatalogueRequests, EveryBrokenReplyGivesExactlyOneEmptyResult)
{
    // One form of unreadable reply, and the fixture record for which the service answers in that
    // form.
    struct Form {
        const char* name;
        std::int64_t record;
    };
    const Form forms[] = {
        { "an HTML page", StoreCatalogueService::kHtmlPageRecord },
        { "an empty body", StoreCatalogueService::kEmptyBodyRecord },
        { "truncated MessagePack", StoreCatalogueService::kTruncatedRecord },
        { "an array at the root", StoreCatalogueService::kWrongRootRecord },
    };
    // Four forms times seven kinds gives 28 runs. Each run must publish once, and what it
    // publishes must be the kind's empty value.
    for (const Form& form : forms) {
        for (Kind kind : kEveryKind) {
            SCOPED_TRACE(std::string(form.name) + ", " + nameOf(kind));
            std::size_t changes = 0;
            const std::vector<ns::Value> results = run(makeRequest(kind, form.record), &changes);
            ASSERT_EQ(results.size(), 1u);
            EXPECT_TRUE(isEmptyResult(kind, results[0])) << results[0].description();
            EXPECT_EQ(changes, 1u) << "the result is set once";
        }
    }
    // A failed request too.
    m_services.stop();
    for (Kind kind : kEveryKind) {
        SCOPED_TRACE(std::string("no service, ") + nameOf(kind));
        std::size_t changes = 0;
        const std::vector<ns::Value> results = run(makeRequest(kind, 1), &changes);
        ASSERT_EQ(results.size(), 1u);
        EXPECT_TRUE(isEmptyResult(kind, results[0]));
        EXPECT_EQ(changes, 1u);
    }
}

TEST_F(StoreCatalogueRequests, TheCachedKindsKeepTheirRepliesFor180Seconds)
{
    const std::string path = StoreCatalogueService::kTopListPath;
    // Counts the requests the service received on the top-list path. A count that does not grow
    // means the reply came from the response cache.
    auto asks = [&] { return m_services.storeCatalogue().askCount(path); };
    const ns::Value first = resultOf(Kind::TopList, 1);
    ASSERT_FALSE(first.asDictionary().empty());
    EXPECT_EQ(asks(), 1u);

    // 179 seconds is inside the 180-second lifetime. The next 2 seconds bring the total to 181,
    // past it, so the stored reply is sent back with If-None-Match and the service answers 304.
    advance(179);
    EXPECT_EQ(resultOf(Kind::TopList, 1)["PageIndex"], first["PageIndex"]);
    EXPECT_EQ(asks(), 1u) << "a fresh reply answers without asking the server";

    advance(2);
    EXPECT_EQ(resultOf(Kind::TopList, 1)["resultArray"].count(), first["resultArray"].count());
    ASSERT_EQ(asks(), 2u) << "a stale reply is re-validated";
    const auto revalidation = m_services.storeCatalogue().asks().back();
    EXPECT_TRUE(revalidation.ifNoneMatch.has_value());
    EXPECT_EQ(revalidation.status, 304);

    m_services.stop();
    // 100 seconds after the 304 is still within the renewed 180 seconds, so the stored reply
    // answers even though nothing is listening.
    advance(100);
    const ns::Value fresh = resultOf(Kind::TopList, 1);
    EXPECT_EQ(fresh["resultArray"].count(), StoreRecords::shared().apps().size()) << "the 304 made it fresh again; the services are stopped";

    // Now 300 seconds have passed since the 304. The reply is stale and the load fails, yet the
    // stored reply is still used.
    advance(200);
    const ns::Value fallback = resultOf(Kind::TopList, 1);
    EXPECT_EQ(fallback["resultArray"].count(), StoreRecords::shared().apps().size()) << "the stored reply answers when the load fails";

    // These kinds were never loaded before the stop, so they have no stored reply to fall back on.
    for (Kind kind : { Kind::Recommand, Kind::Advert, Kind::Topic }) {
        SCOPED_TRACE(nameOf(kind));
        EXPECT_TRUE(isEmptyResult(kind, resultOf(kind, 1))) << "nothing stored for it before the stop";
    }
}

TEST_F(StoreCatalogueRequests, AnUnreadableReplyRemovesTheStoredReplies)
{
    // The stored replies of the cached kinds, and of the same folder's other users.
    for (Kind kind : { Kind::TopList, Kind::Recommand, Kind::Advert, Kind::Topic })
        ASSERT_FALSE(isEmptyResult(kind, resultOf(kind, 1))) << nameOf(kind);
    // A second handle on the store the requests use; the top-list and topic URLs found in it show
    // that the two share storage.
    auto folder = CacheManager::makeResponseCache();
    const std::string storedURL = topListServiceURL(1, 2);
    ASSERT_TRUE(folder->cachedResponseForURL(storedURL));
    ASSERT_TRUE(folder->cachedResponseForURL(topicAppsServiceURL(1)));

    for (Kind kind : { Kind::TopList, Kind::Recommand, Kind::Advert, Kind::Topic, Kind::SameAuthor }) {
        SCOPED_TRACE(nameOf(kind));
        // Puts a readable top-list reply back before each kind, with a 180-second life and
        // permanent storage. This way the check after the truncated reply shows that this kind's
        // failure, on its own, removed it.
        ASSERT_TRUE(folder->storeResponse(storedURL, 200, {}, packed(wrappedList({})), 180, http::CacheStoragePolicy::Permanent));
        // The truncated record's unreadable reply clears the stored replies of other URLs as well,
        // not just its own.
        EXPECT_TRUE(isEmptyResult(kind, resultOf(kind, StoreCatalogueService::kTruncatedRecord)));
        EXPECT_FALSE(folder->cachedResponseForURL(storedURL)) << "the permanent store was emptied";
        EXPECT_FALSE(folder->cachedResponseForURL(topicAppsServiceURL(StoreCatalogueService::kTruncatedRecord)));
    }

    // With nothing stored, a failed load has no reply to fall back on.
    m_services.stop();
    // The stop makes the load fail, and the earlier clearing left no stored top-list reply.
    EXPECT_TRUE(isEmptyResult(Kind::TopList, resultOf(Kind::TopList, 1)));
}

TEST_F(StoreCatalogueRequests, ADetailOrSearchThatCannotBeReadLeavesTheStoreAlone)
{
    // Stores a top-list reply first, so that its survival after each unreadable detail or search
    // reply can be checked.
    ASSERT_FALSE(isEmptyResult(Kind::TopList, resultOf(Kind::TopList, 1)));
    auto folder = CacheManager::makeResponseCache();
    for (Kind kind : { Kind::Detail, Kind::Search }) {
        SCOPED_TRACE(nameOf(kind));
        EXPECT_TRUE(isEmptyResult(kind, resultOf(kind, StoreCatalogueService::kHtmlPageRecord)));
        EXPECT_TRUE(folder->cachedResponseForURL(topListServiceURL(1, 2)));
    }
}

} // namespace store_catalogue_service_test
