// The engine against servers that misbehave: each fault ends with a byte-exact file in the installing list,
// or with the item clearly dead or failed, never with a corrupt file or a transfer that holds its place.

#include "DownloadEngineFixture.h"

#include "downloads/DownloadManager.h"
#include "foundation/FileManager.h"
#include "localservices/DownloadContent.h"
#include "models/DownloadItemState.h"

#include <gtest/gtest.h>

namespace {

using downloads_tests::DownloadEngineFixture;

enum class End { Whole, Dead, Failed, Retrying };

struct FaultCase {
    const char* fault;
    std::uint64_t bytes;
    // An earlier run's row (state 2 and this DownloadSize, before the start-up's back-off) and file; 0: a new start.
    std::uint64_t storedSize;
    std::uint64_t heldBytes;
    bool heldBytesWrong;
    End end;
};

class DownloadFaultTest : public DownloadEngineFixture {
protected:
    static constexpr std::uint64_t kBackOff = DownloadManager::kResumeBackOffBytes;

    ns::Ref<AppUpdateInfo> begin(const FaultCase& c, const std::string& name)
    {
        const std::string url = address(c.fault, c.bytes, name);
        if (c.storedSize == 0) {
            auto item = video(1, url);
            startDownload(item);
            return item;
        }
        auto earlier = video(1, url);
        writePartialFile(earlier, name, c.heldBytes, c.heldBytesWrong);
        storeRow(1, url, DownloadItemStateDownloading, c.storedSize, c.bytes);
        engine().initDownloadFromDB();
        return engine().downloadingItems().at(0);
    }
};

TEST_F(DownloadFaultTest, EveryFaultEndsWholeOrClearlyDeadOrFailed)
{
    const std::vector<FaultCase> cases = {
        { "ok", 300000, 0, 0, false, End::Whole },
        { "chunked", 300000, 0, 0, false, End::Whole },
        { "drop", 3u << 20, 0, 0, false, End::Whole },
        { "norange", 300000, 150000 + kBackOff, 150000, true, End::Whole },
        { "ok", 300000, 300000 + kBackOff, 300000, false, End::Whole },
        { "long-length", 300000, 0, 0, false, End::Whole },
        { "gone-on-resume", 300000, 50000 + kBackOff, 50000, false, End::Dead },
        { "few-bytes", 300000, 0, 0, false, End::Dead },
        { "loop", 300000, 0, 0, false, End::Failed },
        { "other-scheme", 300000, 0, 0, false, End::Failed },
        { "stall", 300000, 0, 0, false, End::Retrying },
    };
    int index = 0;
    for (const auto& c : cases) {
        const std::string name = "fault-" + std::to_string(++index) + ".mp4";
        SCOPED_TRACE(std::string(c.fault) + " " + name);
        auto item = begin(c, name);
        if (c.end == End::Retrying) {
            tick();
            spinUntil([&] { return engine().downloadTaskArray().empty() == false && item->downloadPercent > 0; }, "the first half");
            advance(DownloadManager::kStallSeconds + 1);
            EXPECT_FALSE(hasTask(item)) << "a stalled transfer gives up its request";
            EXPECT_EQ(item->state(), DownloadItemStateWaiting) << "and is tried again later";
        } else {
            EXPECT_TRUE(tickUntilSettled(item));
        }
        EXPECT_FALSE(hasTask(item));
        const std::string served = localservices::DownloadContent::sha1Hex(name, c.bytes);
        switch (c.end) {
        case End::Whole:
            EXPECT_TRUE(isInstalling(item));
            EXPECT_EQ(fileDigest(item), served);
            EXPECT_EQ(item->totalSize, c.bytes);
            break;
        case End::Dead:
            EXPECT_EQ(item->state(), DownloadItemStatePaused);
            EXPECT_TRUE(item->isInvalidUrl);
            break;
        case End::Failed:
            EXPECT_EQ(item->state(), DownloadItemStatePaused);
            EXPECT_TRUE(item->isDownloadFailed);
            break;
        case End::Retrying:
            break;
        }
        if (c.end != End::Whole) {
            // What the file holds is the served file's beginning, never other bytes.
            const ns::Data bytes = ns::FileManager::defaultManager().contentsAtPath(filePath(item)).value_or(ns::Data {});
            const std::string held(bytes.begin(), bytes.end());
            EXPECT_EQ(held, localservices::DownloadContent::bytes(name, 0, held.size()));
            EXPECT_LT(engine().getDownloadingCount(), 2) << "the item gives its place back";
        }
        if (c.end == End::Dead || c.end == End::Failed) {
            // Not the user's pause: the row keeps the state of the last transfer, so a restart tries it again.
            EXPECT_EQ(rows().at(0).state, DownloadItemStateDownloading);
        }
        // Out of the engine, for the next case.
        dropItem(item);
    }
}

} // namespace
