// The local app-store service: how it reads the store's request bodies, and one round trip of the app's
// store calls against it, from the id lookup to the package and the reference link.

#include "StoreTestSupport.h"

#include "device/Settings.h"
#include "foundation/Digest.h"
#include "foundation/MessagePack.h"
#include "foundation/SharedInstance.h"
#include "http/Request.h"
#include "localservices/LocalServices.h"
#include "localservices/StoreRecords.h"
#include "localservices/StoreService.h"
#include "models/AppUpdateInfo.h"
#include "store/ItunesIDRequestHandler.h"
#include "store/RLinkRequestHandler.h"
#include "store/StoreRequestBody.h"
#include "store/StoreServiceURLs.h"
#include "store/UpdateInfoRequestHandler.h"
#include "support/MainLoopFixture.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace store_service_test {

using namespace store_tests;
using localservices::StoreRecords;
using localservices::StoreService;

// Builds an 8-byte little-endian string for a request body; le64(1) is the byte 1 followed by
// seven zeros.
std::string le64(std::uint64_t value)
{
    std::string bytes;
    for (int i = 0; i < 8; ++i)
        bytes.push_back(static_cast<char>(value >> (8 * i)));
    return bytes;
}

std::string asText(const ns::Data& bytes) { return std::string(bytes.begin(), bytes.end()); }

// A POST request to the path with the given raw body, as the service handlers receive it.
localservices::ServiceRequest post(const char* path, std::string body)
{
    localservices::ServiceRequest request;
    request.method = "POST";
    request.path = path;
    request.body = std::move(body);
    return request;
}

// Each body breaks the length-prefixed layout in one way, and both handlers must answer 400 rather
// than read past the end or ignore leftover bytes.
TEST(StoreServiceBodies, MalformedBodiesAreRefused)
{
    struct Case {
        const char* name;
        const char* path;
        std::string body;
    };
    // Held as a std::string so the comparison below compares path text, not pointers.
    const std::string lookup = StoreService::kItunesIDPath;
    const Case cases[] = {
        { "a count without its pieces", StoreService::kItunesIDPath, le64(1) },
        { "a count that cannot fit", StoreService::kItunesIDPath, le64(1ull << 62) + le64(0) },
        { "a text longer than the body", StoreService::kItunesIDPath, le64(1) + le64(100) + "abc" },
        { "bytes after the last piece", StoreService::kItunesIDPath, asText(itunesIDRequestBody("com.a")) + "x" },
        { "fewer than 8 bytes", StoreService::kItunesIDPath, "\x01\x00\x00" },
        { "ids without the version", StoreService::kUpdateInfoPath, le64(1) + le64(7) },
        { "a version longer than the body", StoreService::kUpdateInfoPath, le64(1) + le64(7) + le64(9) + "7.0" },
        { "bytes after the version", StoreService::kUpdateInfoPath, asText(updateInfoRequestBody("7", "7.0")) + "!" },
        { "an id count that cannot fit", StoreService::kUpdateInfoPath, le64(~0ull) + le64(0) },
    };
    StoreService service;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const localservices::ServiceRequest request = post(c.path, c.body);
        const localservices::ServiceResponse reply
            = c.path == lookup ? service.itunesIDReply(request) : service.updateInfoReply(request);
        EXPECT_EQ(reply.status, 400);
    }
}

TEST(StoreServiceBodies, TheAppsBodiesAreReadInTheOrderAsked)
{
    StoreService service;
    // Collects app ids from the reply's "_items" list and accepts either the "AppId" or the
    // "AppID" spelling.
    auto appIdsOf = [](const localservices::ServiceResponse& reply) {
        std::vector<std::int64_t> ids;
        const ns::Value decoded = ns::MessagePack::decode(ns::Data(reply.body.begin(), reply.body.end()));
        for (const ns::Value& item : decoded["_items"].asArray())
            ids.push_back(item.contains("AppId") ? item["AppId"].asInteger() : item["AppID"].asInteger());
        return ids;
    };
    // The empty piece and the unknown bundle id give no entry, and the known ids come back in the
    // order they were asked.
    const auto lookup = service.itunesIDReply(post(StoreService::kItunesIDPath,
        asText(itunesIDRequestBody("com.zelvano.sample.reader,,com.nobody.app,com.zelvano.sample.notes"))));
    ASSERT_EQ(lookup.status, 200);
    EXPECT_EQ(appIdsOf(lookup), (std::vector<std::int64_t> { StoreRecords::kReaderId, StoreRecords::kNotesId }));

    // The ids "-1" and empty give no record, and 581003 stays ahead of 581001 as in the request.
    const auto update = service.updateInfoReply(
        post(StoreService::kUpdateInfoPath, asText(updateInfoRequestBody("581003,-1,,581001", "6.1"))));
    ASSERT_EQ(update.status, 200);
    EXPECT_EQ(appIdsOf(update), (std::vector<std::int64_t> { StoreRecords::kDictionaryId, StoreRecords::kNotesId }));

    // An empty body (the GET of an empty parameter) reads as no pieces.
    for (const char* path : { StoreService::kItunesIDPath, StoreService::kUpdateInfoPath }) {
        // A request with no method set and an empty body, which must parse as zero pieces.
        localservices::ServiceRequest get;
        get.path = path;
        const auto reply = path == std::string(StoreService::kItunesIDPath) ? service.itunesIDReply(get)
                                                                            : service.updateInfoReply(get);
        ASSERT_EQ(reply.status, 200) << path;
        // Zero pieces still give a 200 with an empty wrapped list, not an error.
        EXPECT_EQ(ns::MessagePack::decode(ns::Data(reply.body.begin(), reply.body.end())), wrappedList({})) << path;
    }
}

class StoreRoundTrip : public testing_support::MainLoopFixture {
protected:
    // Starts the local services and points the ServicesBase setting at them, so the store URLs
    // used by the tests reach this server.
    StoreRoundTrip()
    {
        EXPECT_TRUE(m_services.start(0));
        device::Settings::shared().setValue("ServicesBase", m_services.baseAddress());
    }
    ~StoreRoundTrip() override
    {
        // The requests end before their server does.
        ns::resetSharedInstancesForTesting();
        // Stopped only after the shared instances are reset, so no request is left talking to a
        // stopped server.
        m_services.stop();
    }

    // Runs the call for a waiting object until its one result arrives.
    ns::Value resultOf(
        const std::shared_ptr<ContentServiceRequest>& request, const char* key, const std::string& postData)
    {
        // The waiter observes the handler's result key and keeps each value it receives; only the
        // first is returned.
        auto waiter = ns::alloc<StoreWaiter>();
        waiter->wait(request, key, postData);
        // If spinUntil returns false, the result is an empty ns::Value, which makes the caller's
        // comparisons fail.
        if (!spinUntil([&] { return !waiter->results.empty(); }, "the store call's result"))
            return ns::Value();
        return waiter->results.front();
    }

    // Built before the constructor body runs, so start() acts on constructed services.
    localservices::LocalServices m_services { localservices::LocalServices::Options {} };
};

TEST_F(StoreRoundTrip, FromBundleIdentifiersToAVerifiedPackageAndItsReferenceLink)
{
    // Bundle ids map to app ids, and the unknown one is left out of the dictionary.
    const ns::Value ids = resultOf(ns::alloc<ItunesIDRequestHandler>()->initWithURL(itunesIDServiceURL()),
        ItunesIDRequestHandler::kResultKey, "com.zelvano.sample.notes,com.unknown.app,com.zelvano.sample.weather");
    EXPECT_EQ(ids,
        ns::Value(ns::Dictionary { { "com.zelvano.sample.notes", StoreRecords::kNotesId },
            { "com.zelvano.sample.weather", StoreRecords::kWeatherId } }));

    // The update request's parameter is the two looked-up ids as comma-joined text.
    const std::string postData
        = ids["com.zelvano.sample.notes"].description() + "," + ids["com.zelvano.sample.weather"].description();
    auto update = ns::alloc<UpdateInfoRequestHandler>()->initWithURL(updateInfoServiceURL());
    const auto records
        = UpdateInfoRequestHandler::records(resultOf(update, UpdateInfoRequestHandler::kResultKey, postData));
    const std::string base = m_services.baseAddress();
    // Per app, versions come newest first, each giving an ipa record and then a fast record; the
    // weather app has only version 1.3.
    EXPECT_EQ(summaries(records),
        (std::vector<std::string> {
            "581001 2.1 ipa " + base + "/files/sample/48000.bin",
            "581001 2.1 fast " + base + "/pages/disk-notes-21.html",
            "581001 2.0 ipa " + base + "/files/sample/41000.bin",
            "581001 2.0 fast " + base + "/pages/disk-notes-20.html",
            "581002 1.3 ipa " + base + "/files/sample/36000.bin",
            "581002 1.3 fast " + base + "/pages/disk-weather-13.html",
        }));
    ASSERT_EQ(records.size(), 6u);
    // The fifth record is the weather app's fast record, and its size text must match exactly.
    EXPECT_EQ(records[4]->appSize(), "大小未知");

    // The package behind the first record is what the record promises.
    const AppUpdateInfo& package = *records[0];
    // Fetches the package synchronously, so its size and SHA-1 hex digest can be checked against
    // the record's totalSize and ipaSha.
    auto download = ns::alloc<http::Request>()->initWithURL(package.downloadUrl);
    download->startSynchronous();
    ASSERT_EQ(download->responseStatusCode(), 200);
    EXPECT_EQ(download->responseData().size(), package.totalSize);
    EXPECT_EQ(ns::sha1Hex(std::span<const std::uint8_t>(download->responseData())), package.ipaSha);

    // The reference link is fetched with the record's user agent, and nothing waits for it.
    auto ping = ns::alloc<RLinkRequestHandler>()->initWithURL(package.refrenceLink);
    ASSERT_NE(ping, nullptr);
    ping->addRequestHeader("User-Agent", package.httpAgent);
    ping->startContentRequest();
    const std::weak_ptr<RLinkRequestHandler> watched = ping;
    // Drops the test's own reference, so the weak pointer expires only once the request has
    // finished and released itself.
    ping.reset();
    ASSERT_TRUE(spinUntil([&] { return watched.expired(); }, "the reference link to be fetched"));
    // The service logs each reference-link hit, and exactly one must carry the first record's app
    // id and user agent.
    const auto hits = m_services.store().rlinkHits();
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].appId, "581001");
    EXPECT_EQ(hits[0].userAgent, package.httpAgent);
}

TEST_F(StoreRoundTrip, TheFirstVersionReadingOfTheFixtureOnATablet)
{
    // Set before the handler is created, so the request is made with this device idiom value.
    device::Settings::shared().setValue("DeviceIdiom", 1);
    auto update = ns::alloc<UpdateInfoRequestHandler>()->initWithURL(updateInfoServiceURL());
    update->setParserMutID(true);
    const auto records = UpdateInfoRequestHandler::records(
        resultOf(update, UpdateInfoRequestHandler::kResultKey, "581004,581003,581002,581001,1"));
    const std::string base = m_services.baseAddress();
    EXPECT_EQ(summaries(records),
        (std::vector<std::string> {
            "581004 1.0 ipa " + base + "/files/sample/30000.bin",
            "581003 3.0.1 fast " + base + "/pages/disk-dictionary-301.html",
            "581002 1.3 ipa " + base + "/files/sample/36000.bin",
            "581001 2.1 ipa " + base + "/files/sample/48000.bin",
        }));
    ASSERT_EQ(records.size(), 4u);
    std::map<std::uint64_t, int> rankTypes;
    for (const auto& record : records)
        rankTypes[record->appId] = record->rankType;
    // rankType is gathered by app id, so the check does not depend on the order of the records.
    EXPECT_EQ(rankTypes, (std::map<std::uint64_t, int> { { 581001, 0 }, { 581002, 1 }, { 581003, 0 }, { 581004, 0 } }))
        << "on a tablet only the tablet app ranks";
    EXPECT_EQ(records[0]->requiredVersion, "6.0");
    EXPECT_EQ(records[1]->downloadName, "口袋词典3.0.1.ipa");
}

} // namespace store_service_test
