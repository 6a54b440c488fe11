// The store's category lists, search keys, topic list and encrypted form over HTTP, against the local
// services: what each sends, what the waiting object gets, and that every broken reply or failure gives
// it exactly one empty result.

#include "StoreTestSupport.h"

#include "core/FilePathHelper.h"
#include "device/Settings.h"
#include "foundation/Bundle.h"
#include "foundation/SharedInstance.h"
#include "http/DownloadCache.h"
#include "localservices/LocalServices.h"
#include "localservices/StoreFormService.h"
#include "models/CategoryObject.h"
#include "models/TopicObject.h"
#include "store/A17RequestHandler.h"
#include "store/CategoryRequestHandler.h"
#include "store/SearchKeyRequestHandler.h"
#include "store/StoreServiceURLs.h"
#include "store/TopicListParser.h"
#include "store/TopicListRequestHandler.h"
#include "support/HTTPTestServer.h"
#include "support/MainLoopFixture.h"
#include "uikit/Device.h"

#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace store_form_requests_test {

using namespace store_tests;
using localservices::StoreFormService;
using testing_support::HTTPTestServer;

// The four list requests the table-driven tests walk through. AppCategories and GameCategories
// build the same CategoryRequestHandler and differ only in the game flag, and so in the key the
// result is published under.
enum class Kind { AppCategories, GameCategories, SearchKeys, TopicList };

// For each kind: a trace label, the service path given to storeServiceURL, the key the request
// publishes its result under, and the value every failed request is expected to publish. That
// value is an empty array for the three plain lists and an empty dictionary for the topic list,
// whose result holds two lists.
struct KindInfo {
    const char* name;
    const char* path;
    const char* resultKey;
    ns::Value emptyResult;
};

KindInfo infoOf(Kind kind)
{
    // The trailing return is reached only for a value outside the enum; it gives null texts and a
    // default value.
    switch (kind) {
    case Kind::AppCategories:
        return { "app categories", kAppCategoryServicePath, CategoryRequestHandler::kResultKey, ns::Array {} };
    case Kind::GameCategories:
        return { "game categories", kGameCategoryServicePath, CategoryRequestHandler::kGameResultKey, ns::Array {} };
    case Kind::SearchKeys:
        return { "search keys", kSearchKeyServicePath, SearchKeyRequestHandler::kResultKey, ns::Array {} };
    case Kind::TopicList:
        return { "topic list", kTopicListServicePath, TopicListRequestHandler::kResultKey, ns::Dictionary {} };
    }
    return {};
}

std::shared_ptr<ContentServiceRequest> makeRequest(Kind kind, const std::string& url)
{
    // The game flag is set before the request is handed out, so the handler publishes under
    // kGameResultKey from its first reply on. A value outside the enum gives nullptr, which run()
    // records as a failure.
    switch (kind) {
    case Kind::AppCategories:
    case Kind::GameCategories: {
        auto request = ns::alloc<CategoryRequestHandler>()->initWithURL(url);
        request->setIsGameCategory(kind == Kind::GameCategories);
        return request;
    }
    case Kind::SearchKeys:
        return ns::alloc<SearchKeyRequestHandler>()->initWithURL(url);
    case Kind::TopicList:
        return ns::alloc<TopicListRequestHandler>()->initWithURL(url);
    }
    return nullptr;
}

// Used by the broken-reply cases that apply to all four kinds alike.
constexpr Kind kEveryKind[] = { Kind::AppCategories, Kind::GameCategories, Kind::SearchKeys, Kind::TopicList };

// One line per element of a published result, whatever its kind.
std::vector<std::string> lines(const ns::Value& result)
{
    std::vector<std::string> lines;
    // Each element is tried as a category, then as a topic. Anything else, such as a search key,
    // falls back to its description; the search-key cases expect that to be the key text itself.
    for (const ns::Value& element : result.asArray()) {
        if (const auto category = element.asObject<CategoryObject>())
            lines.push_back(
                std::to_string(category->cid) + " " + category->name + " " + std::to_string(category->count));
        else if (const auto topic = element.asObject<TopicObject>())
            lines.push_back(std::to_string(topic->topicID) + " " + topic->title + " " + std::to_string(topic->rank));
        else
            lines.push_back(element.description());
    }
    return lines;
}

// Each test gets its own LocalServices, started by the constructor and stopped after the shared
// instances are reset.
class StoreFormRequests : public testing_support::MainLoopFixture {
protected:
    // The key text and the two application ids written into the settings; the form test expects
    // kPhoneId for idiom 0 and kTabletId for idiom 1.
    static constexpr const char* kKeyText = "TestKey0Form1";
    static constexpr const char* kTabletId = "0123456789abcdef0123456789abcdef";
    static constexpr const char* kPhoneId = "fedcba9876543210fedcba9876543210";

    StoreFormRequests()
    {
        // The settings are written right after the services start and before any test body runs,
        // so every request of the test goes to this test's services and carries the fixture's key
        // and ids.
        EXPECT_TRUE(m_services.start(0));
        device::Settings& settings = device::Settings::shared();
        settings.setValue("ServicesBase", m_services.baseAddress());
        settings.setValue(kStoreFormKeySetting, kKeyText);
        settings.setValue(kStoreFormTabletAppIdSetting, kTabletId);
        settings.setValue(kStoreFormPhoneAppIdSetting, kPhoneId);
    }
    ~StoreFormRequests() override
    {
        // The requests end before their server does.
        ns::resetSharedInstancesForTesting();
        m_services.stop();
    }

    // Both references are held by the outcome, so the test can still read what was delivered after
    // the request itself has gone.
    struct Outcome {
        ns::Ref<StoreWaiter> waiter;
        ns::Ref<StoreWitness> witness;
    };
    // Starts the request for a new waiting object, with a witness on the same key, lets go of it and spins
    // until it has ended.
    Outcome run(std::shared_ptr<ContentServiceRequest> request, const char* resultKey, const std::string& postData = "")
    {
        Outcome outcome { ns::alloc<StoreWaiter>(), ns::alloc<StoreWitness>() };
        // A null request is recorded as a failure and gives an untouched outcome, so the caller's
        // size assertion fails instead of dereferencing null.
        EXPECT_NE(request, nullptr);
        if (!request)
            return outcome;
        // The witness observes before the waiter starts the request, so it sees every set of the
        // key; tests use its count to show that the result is set exactly once.
        request->addObserver(outcome.witness, resultKey, ns::KeyValueObservingOptions::New, "witness");
        outcome.waiter->wait(request, resultKey, postData);
        // Once the local strong reference is dropped, expiry of the weak pointer means no other
        // owner remains either. That is how the end of the request is detected, rather than by the
        // arrival of a result.
        const std::weak_ptr<ContentServiceRequest> watched = request;
        request.reset();
        spinUntil([&] { return watched.expired(); }, "the request to end and let go of itself");
        return outcome;
    }
    // The request is built inside the call, so no reference outlives run()'s own reset.
    Outcome run(Kind kind, const std::string& url) { return run(makeRequest(kind, url), infoOf(kind).resultKey); }

    // Made apart from run(), so that no temporary of the call keeps the request alive.
    static std::shared_ptr<ContentServiceRequest> makeForm()
    {
        return ns::alloc<A17RequestHandler>()->initWithURL(storeServiceURL(kA17ServicePath));
    }

    static std::shared_ptr<http::DownloadCache> replyStore()
    {
        // A new cache over the app's cache path for each lookup, used only to ask which replies
        // are kept on disk.
        auto cache = ns::alloc<http::DownloadCache>()->init();
        cache->setStoragePath(FilePathHelper::getInstance().getAPPCachePath());
        return cache;
    }

    // Default options; the address is read back through baseAddress().
    localservices::LocalServices m_services { localservices::LocalServices::Options {} };
};

TEST_F(StoreFormRequests, EachListArrivesFromTheServices)
{
    const struct {
        Kind kind;
        std::vector<std::string> lines;
    } cases[] = {
        { Kind::AppCategories, { "6000 商务 120", "6002 工具 87", "6005 社交 64" } },
        { Kind::GameCategories, { "7001 动作 45", "7003 休闲 150" } },
        { Kind::SearchKeys, { "笔记", "天气", "词典", "阅读器" } },
    };
    // Each kind gets a fresh request and outcome; SCOPED_TRACE labels any failure with the kind's
    // name.
    for (const auto& c : cases) {
        SCOPED_TRACE(infoOf(c.kind).name);
        const Outcome outcome = run(c.kind, storeServiceURL(infoOf(c.kind).path));
        // Exactly one result per request, and the witness below shows the key was set only once.
        ASSERT_EQ(outcome.waiter->results.size(), 1u);
        EXPECT_EQ(lines(outcome.waiter->results[0]), c.lines);
        EXPECT_EQ(outcome.witness->values.size(), 1u);
    }

    // The topic list is checked on its own, because its result is a dictionary of the advertised
    // list and the ordinary list rather than one array.
    const Outcome topics = run(Kind::TopicList, storeServiceURL(kTopicListServicePath));
    ASSERT_EQ(topics.waiter->results.size(), 1u);
    const ns::Value& lists = topics.waiter->results[0];
    // Ranks count within each list: the ad list ranks 1 and 2, while the ordinary list keeps rank
    // 0 for the topic that was not marked at all.
    EXPECT_EQ(lines(lists[TopicListParser::kAdKey]), (std::vector<std::string> { "301 开学必备 1", "304 本周限免 2" }));
    EXPECT_EQ(lines(lists[TopicListParser::kListKey]),
        (std::vector<std::string> { "302 效率办公 1", "303 旅行好帮手 0", "305 摄影达人 2" }));
    const auto first = lists[TopicListParser::kAdKey][0].asObject<TopicObject>();
    ASSERT_TRUE(first);
    // Both image addresses are expected under this test's own base address.
    EXPECT_EQ(first->iconUrl, m_services.baseAddress() + "/spiderImageServer/store/topic-301.png");
    EXPECT_EQ(first->adImgUrl, m_services.baseAddress() + "/spiderImageServer/store/topic-large-301.png");
    EXPECT_EQ(first->appCount, 12u);
}

TEST_F(StoreFormRequests, TheCategoryListGoesOnlyToThePropertyItsKindChooses)
{
    for (const bool games : { false, true }) {
        SCOPED_TRACE(games ? "games" : "apps");
        // Both iterations use the app category path, so the key a result goes to depends only on
        // the flag and not on the URL.
        auto request = ns::alloc<CategoryRequestHandler>()->initWithURL(storeServiceURL(kAppCategoryServicePath));
        ASSERT_NE(request, nullptr);
        request->setIsGameCategory(games);
        auto other = ns::alloc<StoreWitness>();
        const char* chosen = games ? CategoryRequestHandler::kGameResultKey : CategoryRequestHandler::kResultKey;
        const char* unchosen = games ? CategoryRequestHandler::kResultKey : CategoryRequestHandler::kGameResultKey;
        // A second observer on the other key, which must never fire.
        request->addObserver(other, unchosen, ns::KeyValueObservingOptions::New, "other");
        auto waiter = ns::alloc<StoreWaiter>();
        waiter->wait(request, chosen, "");
        // Here the loop spins only until a result arrives, not until the request ends, because
        // this test keeps its own reference.
        ASSERT_TRUE(spinUntil([&] { return !waiter->results.empty(); }, "the category list"));
        EXPECT_EQ(lines(waiter->results[0]).size(), 3u);
        EXPECT_TRUE(other->values.empty());
        // The other property is also never set, not merely unobserved.
        EXPECT_TRUE(request->valueForKey(unchosen).isNull());
    }
}

TEST_F(StoreFormRequests, EveryBrokenReplyGivesExactlyOneEmptyResult)
{
    // A second server whose only route answers with status 500.
    HTTPTestServer failing;
    failing.get("/error", [](const HTTPTestServer::Request&) { return HTTPTestServer::reply("internal error", 500); });
    // The URL outlives its server, which is destroyed at the end of the block, so a request to it
    // finds nothing listening.
    std::string closed;
    {
        HTTPTestServer gone;
        closed = gone.url("/closed");
    }
    // The "?broken=" query asks the services for a malformed body of each sort. "A root of another
    // kind" leaves out search keys, which are read as text, and "blank keys" applies only to them.
    const struct {
        const char* name;
        std::function<std::string(Kind)> url;
        std::vector<Kind> kinds;
    } cases[] = {
        { "an empty body", [](Kind kind) { return storeServiceURL(infoOf(kind).path) + "?broken=empty"; },
            { std::begin(kEveryKind), std::end(kEveryKind) } },
        { "an HTML page", [](Kind kind) { return storeServiceURL(infoOf(kind).path) + "?broken=html"; },
            { std::begin(kEveryKind), std::end(kEveryKind) } },
        { "a root of another kind", [](Kind kind) { return storeServiceURL(infoOf(kind).path) + "?broken=wrongroot"; },
            { Kind::AppCategories, Kind::GameCategories, Kind::TopicList } },
        { "blank keys", [](Kind kind) { return storeServiceURL(infoOf(kind).path) + "?broken=blank"; },
            { Kind::SearchKeys } },
        { "a server error", [&](Kind) { return failing.url("/error"); },
            { std::begin(kEveryKind), std::end(kEveryKind) } },
        { "connection refused", [&](Kind) { return closed; }, { std::begin(kEveryKind), std::end(kEveryKind) } },
    };
    for (const auto& c : cases) {
        for (const Kind kind : c.kinds) {
            SCOPED_TRACE(std::string(c.name) + ", " + infoOf(kind).name);
            // Each pair of case and kind runs as its own request, so one failure does not hide
            // another.
            const Outcome outcome = run(kind, c.url(kind));
            ASSERT_EQ(outcome.waiter->results.size(), 1u);
            // The empty value must match the kind: an empty array for the lists, an empty
            // dictionary for the topic list.
            EXPECT_EQ(outcome.waiter->results[0], infoOf(kind).emptyResult);
            EXPECT_EQ(outcome.witness->values.size(), 1u) << "the result is set once";
        }
    }
}

TEST_F(StoreFormRequests, AnUnreadableListEmptiesThePermanentReplies)
{
    const std::string good = storeServiceURL(kAppCategoryServicePath);
    // A good app category reply comes first, so there is a kept reply for the unreadable one to
    // remove.
    ASSERT_EQ(run(Kind::AppCategories, good).waiter->results.size(), 1u);
    ASSERT_TRUE(replyStore()->cachedResponseForURL(good)) << "the list is kept";

    // An unreadable topic list or game category reply removes the kept app category reply as well,
    // and is not kept itself. The good list is fetched again at the end of each pass, so the next
    // pass again starts with a kept reply.
    for (const Kind kind : { Kind::TopicList, Kind::GameCategories }) {
        SCOPED_TRACE(infoOf(kind).name);
        const std::string broken = storeServiceURL(infoOf(kind).path) + "?broken=wrongroot";
        ASSERT_EQ(run(kind, broken).waiter->results.size(), 1u);
        EXPECT_FALSE(replyStore()->cachedResponseForURL(good));
        EXPECT_FALSE(replyStore()->cachedResponseForURL(broken)) << "the broken reply is not served again";
        ASSERT_EQ(run(Kind::AppCategories, good).waiter->results.size(), 1u);
    }
}

TEST_F(StoreFormRequests, TheFormPostsTheEncryptedIdsWithTheDeviceAndTheApplication)
{
    // The identifier checked in the body is read from the device the request runs on; 36
    // characters is the length of a UUID text.
    const std::string uid = ui::Device::currentDevice().identifierForVendor();
    ASSERT_EQ(uid.size(), 36u);
    const std::string version = ns::Bundle::mainBundle().objectForInfoDictionaryKey("CFBundleVersion").stringValue();
    ASSERT_FALSE(version.empty());
    const struct {
        int idiom;
        const char* pid;
    } cases[] = { { 0, kPhoneId }, { 1, kTabletId } };
    for (const auto& c : cases) {
        SCOPED_TRACE("idiom " + std::to_string(c.idiom));
        device::Settings::shared().setValue("DeviceIdiom", c.idiom);
        // Posts pile up over the loop within one fixture, so each pass counts from the size before
        // its own request.
        const std::size_t before = m_services.storeForms().formPosts().size();
        // The form's published result is not examined, so any key serves; the ids are passed as
        // comma-separated post data.
        run(makeForm(), "none", "581001,581002");
        const auto posts = m_services.storeForms().formPosts();
        ASSERT_EQ(posts.size(), before + 1);
        EXPECT_EQ(posts.back().method, "POST");
        EXPECT_EQ(posts.back().contentType, "application/x-www-form-urlencoded");
        // The ids under MD5("TestKey0Form1")'s first 8 bytes, computed apart from this code.
        EXPECT_EQ(posts.back().body,
            "ver=A17&uid=" + uid + "&aids=22e3cae1c1e60c2d7852a21a9680fe79&v=" + version + "&pid=" + c.pid);
    }
}

TEST_F(StoreFormRequests, AFormWithoutIdsIsAGetWithoutABody)
{
    // With no ids, the request is expected to use GET, with neither a content type nor a body.
    run(makeForm(), "none", "");
    const auto posts = m_services.storeForms().formPosts();
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].method, "GET");
    EXPECT_EQ(posts[0].contentType, std::nullopt);
    EXPECT_TRUE(posts[0].body.empty());
}

} // namespace store_form_requests_test
