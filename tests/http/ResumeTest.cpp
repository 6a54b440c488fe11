// Downloads into a destination file: a transfer resumed from a byte count completes the file, a plain
// 200 reply to a range request rewrites it from the start, and only successful replies touch it.

#include "RecordingDelegate.h"

#include "foundation/Digest.h"
#include "foundation/FileIO.h"
#include "http/Request.h"
#include "support/HTTPTestServer.h"
#include "support/MainLoopFixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>

using namespace http_tests;
using testing_support::HTTPTestServer;

namespace {

// The parameter is the resume offset in bytes.
class ResumeTest : public testing_support::MainLoopFixture, public ::testing::WithParamInterface<std::uint64_t> {
protected:
    ResumeTest()
    {
        // When honourRange is cleared, the route ignores any Range field and always answers with
        // the whole source and status 200.
        server.get("/video.bin", [this](const HTTPTestServer::Request& request) {
            if (honourRange)
                return HTTPTestServer::rangeReply(request, source);
            return HTTPTestServer::reply(source);
        });
    }

    // Runs the download of /video.bin into `path` from `offset` and answers the request.
    std::shared_ptr<http::Request> download(const std::string& path, std::uint64_t offset)
    {
        auto delegate = std::make_shared<RecordingDelegate>();
        auto request = makeRequest(server.url("/video.bin"));
        request->setResumeOffset(offset);
        request->setDownloadDestinationPath(path);
        request->setDelegate(delegate);
        request->startAsynchronous();
        // EXPECT rather than ASSERT, because gtest's ASSERT macros can only be used in functions
        // returning void.
        EXPECT_TRUE(spinUntil([&] { return delegate->ended(); }, "the download"));
        return request;
    }

    void writeFile(const std::string& path, const std::string& bytes)
    {
        // A failed ASSERT here returns only from this helper, and the test carries on.
        ASSERT_TRUE(ns::writeFileAtomically(path, bytes));
    }

    // 300000 bytes, so a complete file always has this size.
    const std::string source = HTTPTestServer::patternBytes(300000);
    bool honourRange = true;
    HTTPTestServer server;
};

TEST_P(ResumeTest, AResumedTransferCompletesTheFile)
{
    const std::uint64_t offset = GetParam();
    const std::string path = container().scratch() + "/video.mp4";
    // What an earlier transfer left: the first bytes, then a tail that the resumed reply must replace.
    writeFile(path, source.substr(0, offset) + std::string(50, '#'));

    auto request = download(path, offset);
    EXPECT_FALSE(request->error());
    // An offset of 0 sends no Range field and gets a plain 200; any other offset must get 206.
    EXPECT_EQ(request->responseStatusCode(), offset > 0 ? 206 : 200);
    auto seen = server.lastRequest("/video.bin");
    ASSERT_TRUE(seen);
    if (offset > 0)
        EXPECT_EQ(seen->header("Range"), "bytes=" + std::to_string(offset) + "-");
    else
        EXPECT_FALSE(seen->hasHeader("Range"));
    // For offset 150000 the file starts as 150000 source bytes plus 50 '#', and the reply carries
    // bytes 150000 to 299999; the hash only matches if the tail is replaced and nothing extra
    // remains.
    EXPECT_EQ(ns::fileSHA1Hex(path), ns::sha1Hex(source));
    EXPECT_TRUE(request->responseData().empty()) << "a file download keeps no body in memory";
}

// 299999 leaves a single byte to fetch, and 1 leaves all but one.
INSTANTIATE_TEST_SUITE_P(Offsets, ResumeTest, ::testing::Values(0u, 1u, 20480u, 150000u, 299999u));

TEST_F(ResumeTest, APlainReplyToARangeRequestRewritesTheFileFromTheStart)
{
    honourRange = false;
    const std::string path = container().scratch() + "/video.mp4";
    writeFile(path, std::string(120000, 'x'));
    // The Range asks for bytes from 120000, but the plain 200 carries the whole source, so the 'x'
    // bytes must be overwritten from the start.
    auto request = download(path, 120000);
    EXPECT_EQ(request->responseStatusCode(), 200);
    EXPECT_EQ(ns::fileSHA1Hex(path), ns::sha1Hex(source));
}

TEST_F(ResumeTest, AnUnsuccessfulReplyLeavesTheFileAlone)
{
    server.get("/missing.bin", [](const HTTPTestServer::Request&) {
        return HTTPTestServer::reply("no such file", 404);
    });
    const std::string path = container().scratch() + "/video.mp4";
    writeFile(path, "kept bytes");
    auto delegate = std::make_shared<RecordingDelegate>();
    auto request = makeRequest(server.url("/missing.bin"));
    // Offset 10 matches the 10 bytes of "kept bytes", so the request asks for a resume but gets a
    // 404.
    request->setResumeOffset(10);
    request->setDownloadDestinationPath(path);
    request->setDelegate(delegate);
    request->startAsynchronous();
    ASSERT_TRUE(spinUntil([&] { return delegate->ended(); }));
    EXPECT_EQ(request->responseStatusCode(), 404);
    EXPECT_EQ(request->responseString(), "no such file");
    // The 404 body goes to the response, and the file keeps its old contents.
    EXPECT_EQ(ns::readTextFile(path), "kept bytes");
}

TEST_F(ResumeTest, TheBodyFileGateDecidesBeforeAnyByteReachesTheFile)
{
    // The gate refuses a whole file in answer to a range request; the same reply is written when it agrees.
    for (const bool accept : { false, true }) {
        SCOPED_TRACE(accept);
        honourRange = false;
        const std::string path = container().scratch() + "/video.mp4";
        writeFile(path, source.substr(0, 1000));
        auto delegate = std::make_shared<RecordingDelegate>();
        auto request = makeRequest(server.url("/video.bin"));
        request->setResumeOffset(1000);
        request->setDownloadDestinationPath(path);
        std::atomic<int> asked { 0 };
        // The gate is asked once, with the status and fields, and agrees only to a 200 whose
        // Content-Length is the full 300000.
        request->setBodyFileGate([&asked, accept](int status, const http::Headers& headers) {
            ++asked;
            return accept && status == 200 && http::headerValue(headers, "Content-Length") == "300000";
        });
        request->setDelegate(delegate);
        request->startAsynchronous();
        ASSERT_TRUE(spinUntil([&] { return delegate->ended(); }));
        EXPECT_EQ(asked.load(), 1);
        if (accept) {
            EXPECT_EQ(ns::fileSHA1Hex(path), ns::sha1Hex(source));
            EXPECT_TRUE(request->responseData().empty());
        } else {
            EXPECT_EQ(ns::readTextFile(path), source.substr(0, 1000)) << "the file is untouched";
            // When refused, the whole 300000-byte body is kept in memory and the 1000-byte file is
            // left as it was.
            EXPECT_EQ(request->responseData().size(), source.size()) << "the refused body stays in memory";
        }
    }
}

TEST_F(ResumeTest, AFileThatCannotBeWrittenFailsTheRequest)
{
    // The destination is a directory, so the body cannot be written to it as a file.
    const std::string folder = container().scratch() + "/a-folder";
    std::filesystem::create_directories(folder);
    auto request = download(folder, 0);
    ASSERT_TRUE(request->error());
    EXPECT_EQ(request->error()->kind, http::ErrorKind::FileWriteFailure);
}

} // namespace
