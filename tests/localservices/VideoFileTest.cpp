// The video files: a clip whole and in byte ranges, HEAD, the redirect, the dead link, the few bytes,
// names that would reach outside the folder, a slow clip let go at once when the services stop, and the
// clips made at build time served by default.

#include "ServicesFixture.h"

#include "foundation/FileIO.h"
#include "localservices/PlaySources.h"
#include "localservices/ServiceRequest.h"
#include "localservices/VideoFileService.h"

#include <httplib.h>

#include <atomic>
#include <filesystem>
#include <thread>

using localservices::PlaySources;
using localservices::VideoFileService;

namespace {

// Bytes that differ from one offset to the next, so a range shows where it came from.
std::string clipBytes(std::size_t length)
{
    std::string out(length, '\0');
    for (std::size_t i = 0; i < length; ++i)
        out[i] = static_cast<char>((i * 7 + 3) % 251);
    return out;
}

} // namespace

class VideoFileTest : public ServicesFixture {
protected:
    static constexpr std::size_t kFilmLength = 5000;

    void SetUp() override
    {
        ServicesFixture::SetUp();
        std::filesystem::create_directories(clipsPath());
        addClip("film.mp4", clipBytes(kFilmLength));
        addClip(".hidden.mp4", "hidden");
        addClip("notes.txt", "notes\n");
    }
    void addClip(const std::string& name, const std::string& bytes)
    {
        ASSERT_TRUE(ns::writeFileAtomically(clipsPath() + "/" + name, bytes));
    }
    std::string origin() { return "http://127.0.0.1:" + std::to_string(services().port()); }
};

TEST_F(VideoFileTest, ClipsWholeAndInRanges)
{
    struct Case {
        std::string name;
        std::string range; // empty: no Range header
        int status;
        std::size_t first;
        std::size_t count;
        std::string contentRange;
        std::string contentType;
    };
    const std::vector<Case> cases = {
        { "film.mp4", "", 200, 0, kFilmLength, "", "video/mp4" },
        { "film.mp4", "bytes=4990-", 206, 4990, 10, "bytes 4990-4999/5000", "video/mp4" },
        { "film.mp4", "bytes=10-19", 206, 10, 10, "bytes 10-19/5000", "video/mp4" },
        { "film.mp4", "bytes=-5", 206, 4995, 5, "bytes 4995-4999/5000", "video/mp4" },
        { "film.mp4", "bytes=5000-", 416, 0, 0, "bytes */5000", "" },
        // A slow clip's first piece goes at once: 1000 bytes are one piece.
        { "slow/film.mp4", "bytes=4000-", 206, 4000, 1000, "bytes 4000-4999/5000", "video/mp4" },
        { "slow/film.mp4", "bytes=6000-", 416, 0, 0, "bytes */5000", "" },
        { "notes.txt", "", 200, 0, 6, "", "application/octet-stream" },
    };
    const std::string film = clipBytes(kFilmLength);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name + " " + c.range);
        std::map<std::string, std::string> headers;
        if (!c.range.empty())
            headers["Range"] = c.range;
        const Reply reply = get(VideoFileService::kPrefix + c.name, headers);
        ASSERT_EQ(reply.status, c.status);
        EXPECT_EQ(reply.header("Content-Range").value_or(""), c.contentRange);
        if (c.status == 416)
            continue;
        EXPECT_EQ(reply.header("Accept-Ranges"), "bytes");
        EXPECT_EQ(reply.header("Content-Type"), c.contentType);
        if (c.name.ends_with("film.mp4")) {
            EXPECT_EQ(reply.body, film.substr(c.first, c.count));
        } else {
            EXPECT_EQ(reply.body.size(), c.count);
        }
    }
}

TEST_F(VideoFileTest, ARateInTheConfigurationPacesTheClipsAndKeepsTheirBytes)
{
    // At 40000 bytes a second the 5000 bytes come in pieces of 2000, the second due 50 ms after the first.
    ASSERT_TRUE(ns::writeFileAtomically(configPath(), std::string_view(R"({"videos": {"rate": 40000}})")));
    const std::string film = clipBytes(kFilmLength);
    const std::pair<std::string, std::size_t> cases[] = { { "", 0 }, { "bytes=1000-", 1000 }, { "bytes=10-4009", 10 } };
    for (const auto& [range, first] : cases) {
        SCOPED_TRACE(range);
        std::map<std::string, std::string> headers;
        if (!range.empty())
            headers["Range"] = range;
        const Reply reply = get(std::string(VideoFileService::kPrefix) + "film.mp4", headers);
        ASSERT_EQ(reply.status, range.empty() ? 200 : 206);
        EXPECT_EQ(reply.body, film.substr(first, range == "bytes=10-4009" ? 4000 : kFilmLength - first));
    }
    // A broken rate is no rate.
    ASSERT_TRUE(ns::writeFileAtomically(configPath(), std::string_view(R"({"videos": {"rate": "fast"}})")));
    EXPECT_EQ(get(std::string(VideoFileService::kPrefix) + "film.mp4").body, film);
}

TEST_F(VideoFileTest, HeadAnswersTheLengthWithoutTheBody)
{
    httplib::Client client("127.0.0.1", services().port());
    const auto reply = client.Head("/videos/film.mp4");
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 200);
    EXPECT_EQ(reply->get_header_value("Content-Length"), std::to_string(kFilmLength));
    EXPECT_EQ(reply->get_header_value("Accept-Ranges"), "bytes");
    EXPECT_TRUE(reply->body.empty());
}

TEST_F(VideoFileTest, RedirectDeadLinkFewBytesAndNamesOutsideTheFolder)
{
    struct Case {
        std::string path; // after "/videos/"
        int status;
        std::string location;
        std::string body;
    };
    const std::vector<Case> cases = {
        { "redirect/film.mp4", 302, origin() + "/videos/film.mp4", "" },
        { "removed/film.mp4", 404, "", "" },
        { "few-bytes/film.mp4", 200, "", std::string(VideoFileService::kFewBytesBody) },
        { "missing.mp4", 404, "", "" },
        { ".hidden.mp4", 404, "", "" },
        { "slow/.hidden.mp4", 404, "", "" },
        { "redirect/", 404, "", "" },
        { "redirect/a/b.mp4", 404, "", "" },
        { "", 404, "", "" },
        { "%2E%2E%2Fclips%2Ffilm.mp4", 404, "", "" },
        { "redirect/%2E%2E%2Fonlineconfig.json", 404, "", "" },
        { "few-bytes/..", 404, "", "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const Reply reply = get(VideoFileService::kPrefix + c.path);
        EXPECT_EQ(reply.status, c.status);
        EXPECT_EQ(reply.header("Location").value_or(""), c.location);
        if (!c.body.empty()) {
            EXPECT_EQ(reply.body, c.body);
        }
    }
}

// At its rate the clip here would take over two minutes, longer than the test may run: unless the stop
// ends it, the fixture's watchdog ends the test program. The client sees the reply break off.
TEST_F(VideoFileTest, ASlowClipEndsAtOnceWhenTheServicesStop)
{
    const std::string big = clipBytes(256 * 1024);
    addClip("big.mp4", big);
    std::string body;
    std::atomic<bool> started = false;
    int status = 0;
    std::thread client([&] {
        httplib::Client http("127.0.0.1", services().port());
        http.set_read_timeout(300);
        const auto reply = http.Get("/videos/slow/big.mp4", [&](const char* data, std::size_t length) {
            body.append(data, length);
            started = true;
            return true;
        });
        status = reply ? reply->status : 0;
    });
    spinUntil([&] { return started.load(); }, "the first piece of the slow clip");
    services().stop();
    client.join();
    EXPECT_EQ(status, 0) << "the reply broke off";
    EXPECT_LT(body.size(), big.size());
    EXPECT_TRUE(body == big.substr(0, body.size()));
}

// Once the services stop, a slow or paced clip sends no further piece: releasing the waits must not let
// the rest of the clip out at full speed before the server has closed its connections.
TEST_F(VideoFileTest, SlowAndPacedClipsSendNothingMoreOnceTheServicesStop)
{
    struct Case {
        const char* subpath;
        const char* configuration;
    };
    const Case cases[] = {
        { "slow/film.mp4", "{}" },
        { "film.mp4", R"({"videos": {"rate": 100}})" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.subpath);
        ASSERT_TRUE(ns::writeFileAtomically(configPath(), std::string_view(c.configuration)));
        VideoFileService videos(clipsPath(), configPath());
        videos.holdSlowAnswers();
        localservices::ServiceRequest request;
        request.path = std::string(VideoFileService::kPrefix) + c.subpath;
        request.subpath = c.subpath;
        const auto reply = videos.reply(request);
        ASSERT_TRUE(reply.producer);
        const std::string first = reply.producer(0, 100);
        EXPECT_FALSE(first.empty()) << "the first piece goes at once";
        videos.releaseSlowAnswers();
        EXPECT_EQ(reply.producer(first.size(), 100), "") << "the reply breaks off";
    }
}

#ifdef ZELVANO_TEST_CLIPS_BUILT
// The clips testing/clips makes at build time are the services' video files unless another folder is given.
TEST(DefaultClipsTest, TheBuiltClipsAreServedByDefault)
{
    localservices::LocalServices services(localservices::LocalServices::Options {});
    ASSERT_TRUE(services.start(0));
    httplib::Client client("127.0.0.1", services.port());
    std::vector<std::string_view> names = { PlaySources::kFilmClip, PlaySources::kFilmHDClip, PlaySources::kTenSecondClip };
    names.insert(names.end(), PlaySources::kSegmentClips.begin(), PlaySources::kSegmentClips.end());
    for (std::string_view name : names) {
        const auto reply = client.Get(std::string(VideoFileService::kPrefix) + std::string(name));
        ASSERT_TRUE(reply) << name;
        EXPECT_EQ(reply->status, 200) << name;
        EXPECT_EQ(reply->body.substr(4, 4), "ftyp") << name << " is an MP4 file";
    }
}
#endif
