// Editing the download queue, the app run through its console against the local services: on the phone, the
// my-videos queue's "编 辑" gives each row its delete control ("⊖"), whose tap shows the row's "删除", which
// deletes the video (its row, its stored row and its file); on the installer's tablet manager view, "编辑" does
// the same for the queue table. The clips come slowly, so that the videos are still in the queue while it is
// edited. Each run writes the pictures of the edited queue into the build's pictures/queue folder for a person
// to look at.

#include "AppRunFixture.h"

#include "SDK/SQLiteHelper/DBResultSet.h"
#include "SDK/SQLiteHelper/SQLiteHelper.h"

#include "foundation/FileManager.h"
#include "foundation/Sandbox.h"
#include "foundation/SharedInstance.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Films of the film list, which the first tab shows first; they play, so they can be cached.
const std::string kFirstFilm = "碧海追踪";
const std::string kSecondFilm = "星光之歌";

class QueueEditingEndToEndTest : public shell_tests::AppRunFixture {
protected:
    // The videos are still in the queue while it is edited.
    QueueEditingEndToEndTest() : AppRunFixture(writtenOnlineConfig(kPacedDownloadsConfig)) {}

    void SetUp() override
    {
        ASSERT_FALSE(servicesAddress().empty()) << "the services did not start";
        useSettings(kQuickEngineSettings);
        // The app reads the online configuration it fetched at its last start: a first run fetches it.
        ASSERT_EQ(runApp({ "wait 2" }), 0) << shown();
        ASSERT_TRUE(ns::FileManager::defaultManager().createDirectoryAtPath(kPicturesDir, true));
    }

    static constexpr const char* kPicturesDir = ZELVANO_PICTURES_DIR "/queue";

    static std::vector<std::string> cacheFromList(const std::string& name)
    {
        // The list may still be loading when the first screen shows.
        return { "expect " + name, "tap " + name, "expect \"] 离线缓存\"", "tap 离线缓存", "back" };
    }

    // What the first "screen" after the command printed.
    std::string screenAfter(const std::string& command) const { return printedBy(printedFrom(shown(), command), "screen"); }

    static std::string picture(const std::string& name) { return std::string(kPicturesDir) + "/" + name; }

    // The names of the stored download rows, in order, read by a fresh database helper (as the app's next run
    // reads them).
    static std::vector<std::string> storedNames()
    {
        ns::resetSharedInstancesForTesting();
        std::vector<std::string> names;
        if (!SQLiteHelper::getInstance().openDatabase(ns::Sandbox::documentsPath() + "/ZelvanoDB.data"))
            return { "(no database)" };
        auto rows = SQLiteHelper::getInstance().syncExecuteQuery("select AppName from DownloadInfo");
        while (rows && rows->next())
            names.push_back(rows->stringForColumn("AppName"));
        std::sort(names.begin(), names.end());
        return names;
    }

    static std::vector<std::string> downloadFiles()
    {
        return ns::FileManager::defaultManager().contentsOfDirectoryAtPath(ns::Sandbox::cachesPath() + "/IPA");
    }
};

TEST_F(QueueEditingEndToEndTest, OnThePhoneTheDeleteControlAndItsButtonTakeAVideoOutOfTheQueue)
{
    std::vector<std::string> script;
    for (const auto& name : { kFirstFilm, kSecondFilm }) {
        const auto steps = cacheFromList(name);
        script.insert(script.end(), steps.begin(), steps.end());
    }
    script.insert(script.end(), {
                                    "tab 5", "tap 下载队列", "expect 共有2部影片", "screen",
                                    // Editing shows a delete control on each row; its tap shows the row's "删除".
                                    "tap \"编 辑\"", "expect \"完 成\"", "screen", "shot " + picture("phone-editing.png"), "tap ⊖",
                                    "expect \"] 删除\"", "screen", "shot " + picture("phone-confirming.png"), "tap 删除",
                                    "expect 共有1部影片 10", "screen", "tap \"完 成\"", "expect \"编 辑\"", "screen",
                                    // The other film's file is opened when its reply's head arrives, which also
                                    // tells its size ("0.08M | ..." in place of "0 | ...").
                                    "expect \"M |\" 30",
                                });
    ASSERT_EQ(runApp(script), 0) << shown();

    // Each row showed its control while editing, and none before nor after.
    const std::string before = printedBy(shown(), "screen");
    EXPECT_EQ(occurrences(before, "⊖"), 0u) << before;
    const std::string editing = screenAfter("tap \"编 辑\"");
    EXPECT_EQ(occurrences(editing, "] ⊖"), 2u) << "a numbered control on each row\n" << editing;
    const std::string confirming = screenAfter("tap ⊖");
    EXPECT_NE(confirming.find(kFirstFilm), std::string::npos) << confirming;
    // The first row went; the other goes on editing, then editing ends.
    const std::string deleted = screenAfter("tap 删除");
    EXPECT_EQ(deleted.find(kFirstFilm), std::string::npos) << deleted;
    EXPECT_NE(deleted.find(kSecondFilm), std::string::npos) << deleted;
    EXPECT_EQ(occurrences(deleted, "] ⊖"), 1u) << deleted;
    const std::string done = screenAfter("tap \"完 成\"");
    EXPECT_EQ(occurrences(done, "⊖"), 0u) << done;

    EXPECT_EQ(storedNames(), std::vector<std::string> { kSecondFilm }) << "the deleted video's row is gone";
    // The other film's file stays.
    EXPECT_EQ(downloadFiles().size(), 1u) << "the deleted video's file is gone";
}

// The delete reaches the download database even when the app quits as soon as it shows: the next start finds
// the one video left.
TEST_F(QueueEditingEndToEndTest, AVideoDeletedJustBeforeQuitIsGoneAtTheNextStart)
{
    std::vector<std::string> script;
    for (const auto& name : { kFirstFilm, kSecondFilm }) {
        const auto steps = cacheFromList(name);
        script.insert(script.end(), steps.begin(), steps.end());
    }
    script.insert(script.end(), { "tab 5", "tap 下载队列", "expect 共有2部影片", "tap \"编 辑\"", "tap ⊖", "expect \"] 删除\"",
                                    "tap 删除", "expect 共有1部影片" });
    ASSERT_EQ(runApp(script), 0) << shown();

    EXPECT_EQ(storedNames(), std::vector<std::string> { kSecondFilm }) << "the deleted video's row is gone";
    // The other film's file is there once its first bytes came.
    EXPECT_LE(downloadFiles().size(), 1u) << "the deleted video's file is gone";
    ns::resetSharedInstancesForTesting();
    ASSERT_EQ(runApp({ "tab 5", "tap 下载队列", "expect 共有1部影片", "screen" }), 0) << shown();
    const std::string queue = printedBy(shown(), "screen");
    EXPECT_EQ(queue.find(kFirstFilm), std::string::npos) << queue;
    EXPECT_NE(queue.find(kSecondFilm), std::string::npos) << queue;
}

TEST_F(QueueEditingEndToEndTest, OnTheTabletManagerViewEditingDeletesAQueuedVideo)
{
    // The video application puts a film in the queue and downloads a part of it; the installer on a tablet shows
    // it in its manager view, where the download goes on.
    auto script = cacheFromList(kFirstFilm);
    script.insert(script.end(), { "tab 5", "tap 下载队列", "expect 共有1部影片", "wait 3" });
    ASSERT_EQ(runApp(script), 0) << shown();
    ASSERT_EQ(storedNames(), std::vector<std::string> { kFirstFilm });
    ASSERT_EQ(downloadFiles().size(), 1u) << "a part of the film is downloaded";

    useSettings(std::string(kQuickEngineSettings) + "<key>DeviceIdiom</key><integer>1</integer>");
    setFirstScreen("软件管理");
    ASSERT_EQ(runApp({ "expect 共1部影片 20", "screen", "tap 编辑", "expect \"] 完成\"", "screen",
                  "shot " + picture("tablet-editing.png"), "tap ⊖", "expect \"] 删除\"", "screen",
                  "shot " + picture("tablet-confirming.png"), "tap 删除", "wait 1", "screen" },
                  {}, { "--delegate", "AppInstallerDelegate" }),
        0)
        << shown();

    const std::string editing = screenAfter("tap 编辑");
    EXPECT_EQ(occurrences(editing, "] ⊖"), 1u) << editing;
    const std::string deleted = screenAfter("tap 删除");
    EXPECT_EQ(deleted.find(kFirstFilm), std::string::npos) << deleted;
    EXPECT_EQ(deleted.find("编辑"), std::string::npos) << "the empty queue has no edit button\n" << deleted;
    EXPECT_TRUE(storedNames().empty()) << "the deleted video's row is gone";
    EXPECT_TRUE(downloadFiles().empty()) << "the deleted video's file is gone";
}

} // namespace
