// The my-videos tab, the app run through its console against the local services: three films cached from
// their pages ("离线缓存") while the clips are served slowly — the queue shows each with its bar, percentage,
// speed and remaining time, two run while the third waits, one is paused and resumed; the finished videos
// appear under "缓存视频" with their mark, one plays from its local file to its end and one is deleted with its
// file and row. Then the playlist: the 16 channels and a film played before with its badge, a channel on a
// cellular network, a channel played on Wi-Fi; and a dead link, which shows in its row, frees its place and
// is shown again after a restart.
// Every run writes the pictures of the screens it went through.

#include "AppRunFixture.h"

#include "SDK/SQLiteHelper/DBResultSet.h"
#include "SDK/SQLiteHelper/SQLiteHelper.h"

#include "foundation/FileIO.h"
#include "foundation/FileManager.h"
#include "foundation/Sandbox.h"
#include "localservices/IndexDocument.h"
#include "localservices/PlaySources.h"
#include "localservices/VideoCatalogue.h"
#include "localservices/VideoFileService.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using localservices::PlaySources;

// The first three films of the film list, which the tab shows first; they play.
const std::vector<std::string> kFilms = { "碧海追踪", "星光之歌", "古道归途" };

std::string nameOf(const localservices::IndexDocument& record)
{
    const auto* field = record.field("assetName");
    return field ? field->value : std::string();
}

bool plays(const std::string& name)
{
    for (const auto& record : localservices::VideoCatalogue::shared().documents()) {
        if (nameOf(record) == name)
            return PlaySources::shared().caseOf(record) == PlaySources::Case::Plays;
    }
    return false;
}

class MyVideosEndToEndTest : public shell_tests::AppRunFixture {
protected:
    MyVideosEndToEndTest()
        : AppRunFixture(writtenOnlineConfig(configServingAt(6000)))
    {
    }

    // The tab is on; the clips come at the rate given in bytes a second: at 6000 the films' high-definition clip
    // (about 88 KB) takes some 15 s. The services read the configuration at every request, so a test may
    // change the rate before its run.
    static std::string configServingAt(int bytesPerSecond)
    {
        return R"({"player_tab": "YES", "adverts": {"answer": "nofill"}, "videos": {"rate": )" + std::to_string(bytesPerSecond)
            + R"(}, "sport_item_cctv5": "{services}/videos/clip-10s.mp4"})";
    }

    void SetUp() override
    {
        ASSERT_FALSE(servicesAddress().empty()) << "the services did not start";
        useSettings(kQuickEngineSettings);
        // The app reads the online configuration it fetched at its last start: a first run fetches it.
        ASSERT_EQ(runApp({ "wait 2" }), 0) << shown();
    }

    static std::vector<std::string> cacheFromList(const std::string& name)
    {
        // The list may still be loading when the first screen shows.
        return { "expect " + name, "tap " + name, "expect \"] 离线缓存\"", "tap 离线缓存", "back" };
    }
};

TEST_F(MyVideosEndToEndTest, ThreeFilmsQueueWhileTwoRunAndEndCachedPlayableAndDeletable)
{
    for (const auto& name : kFilms)
        ASSERT_TRUE(plays(name)) << name;
    // Some 30 s a film, so that the first one still downloads when it is paused however slowly the three
    // films are put in the queue on a busy machine.
    writtenOnlineConfig(configServingAt(3000));
    std::vector<std::string> script;
    for (const auto& name : kFilms) {
        const auto steps = cacheFromList(name);
        script.insert(script.end(), steps.begin(), steps.end());
    }
    script.insert(script.end(), {
                                    "tab 5", "tap 下载队列", "expect 共有3部影片",
                                    // A remaining time once a running row has measured its speed (before that
                                    // it reads 0.00KB/s and 99:59:59).
                                    "expect \":00:\" 30", "screen",
                                    // The first row downloads: pausing it lets the waiting one start.
                                    "tap download_pause.png", "expect 暂停中", "wait 1", "screen",
                                    // Resumed while two run, it waits.
                                    "tap download_resume.png", "expect 等待中", "screen",
                                    // Every video ends under "缓存视频", chosen once the queue is empty.
                                    "expect \"缓存视频 *\" 90", "wait 3", "screen",
                                    // One plays from its file to its end.
                                    "tap " + kFilms[1], "expect \"sheet: 选中 " + kFilms[1] + "\"", "tap 播放", "expect \"] 暂停\" 10",
                                    "expect 选中播放 30", "screen",
                                    // One is deleted after its confirmation.
                                    "tap " + kFilms[0], "tap 删除", "expect 确定要从本地缓存中删除影片", "tap 确定", "wait 1", "screen",
                                });
    ASSERT_EQ(runWithShots(script), 0) << shown();
    EXPECT_GT(shotCount(), 10u);

    // The queue showed each video with its bar's percentage, its speed and the remaining time.
    const std::string queue = printedBy(shown(), "screen");
    for (const auto& name : kFilms)
        EXPECT_NE(queue.find(name), std::string::npos) << queue;
    EXPECT_NE(queue.find("%"), std::string::npos) << queue;
    EXPECT_NE(queue.find(":00:"), std::string::npos) << "the remaining time" << queue;
    EXPECT_EQ(occurrences(queue, "download_pause.png") + occurrences(queue, "等待中"), 4u) << "two buttons and a waiting line" << queue;
    // The cached list: three videos with the mark of a cached video, then two after the deletion.
    const std::string cached = printedBy(printedFrom(shown(), "expect \"缓存视频 *\""), "screen");
    EXPECT_NE(cached.find("共有3部影片"), std::string::npos) << cached;
    EXPECT_EQ(occurrences(cached, "选中播放"), 3u) << cached;
    EXPECT_EQ(occurrences(cached, "download_resume.png"), 3u) << cached;
    const std::string played = printedFrom(shown(), "tap 播放");
    EXPECT_NE(played.find("-1.0.mp4"), std::string::npos) << "the local file plays" << played;
    const std::string afterDelete = printedFrom(shown(), "tap 确定");
    EXPECT_NE(afterDelete.find("共有2部影片"), std::string::npos) << afterDelete;

    const std::string cache = ns::Sandbox::cachesPath() + "/IPA";
    const auto files = ns::FileManager::defaultManager().contentsOfDirectoryAtPath(cache);
    EXPECT_EQ(files.size(), 2u) << "the deleted video's file is gone";
    const auto served = ns::readFile(localservices::VideoFileService::defaultClipsPath() + "/film-hd.mp4");
    ASSERT_TRUE(served);
    for (const auto& file : files) {
        const auto bytes = ns::readFile(cache + "/" + file);
        EXPECT_TRUE(bytes && *bytes == *served) << file << " is the served file, byte for byte";
    }
    ASSERT_TRUE(SQLiteHelper::getInstance().openDatabase(ns::Sandbox::documentsPath() + "/ZelvanoDB.data"));
    auto rows = SQLiteHelper::getInstance().syncExecuteQuery("select AppName, UpdateState from DownloadInfo");
    ASSERT_TRUE(rows);
    std::vector<std::string> names;
    while (rows->next()) {
        names.push_back(rows->stringForColumn("AppName"));
        EXPECT_EQ(rows->intForColumn("UpdateState"), 8);
    }
    std::sort(names.begin(), names.end());
    std::vector<std::string> expected = { kFilms[1], kFilms[2] };
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names, expected) << "the deleted video's row is gone";
}

TEST_F(MyVideosEndToEndTest, ThePlaylistShowsChannelsAndPlayedFilmsAndADeadLinkFreesItsPlace)
{
    const std::string film = kFilms[0];
    const std::string dead = nameOf(PlaySources::shared().film(PlaySources::Case::DeadLink));
    // The dead link is cached from its page, found by a search; a film is played from the list.
    auto script = openDetailOf(dead);
    script.insert(script.end(), { "tap 离线缓存", "back", "tap 取消" });
    script.insert(script.end(), { "tap " + film, "expect \"] 标清播放\"", "tap 标清播放", "expect \"] 暂停\" 10", "expect 剧情简介 30", "back" });
    script.insert(script.end(), {
                                    "tab 5", "tap 播放列表", "expect cctv5.png", "screen", "scroll right", "expect \"" + film + " (影)\"",
                                    "screen", "scroll left",
                                    // A channel asks for Wi-Fi on a cellular network, and plays on Wi-Fi.
                                    "net cellular", "tap cctv5.png", "expect 请打开Wifi网络", "screen", "tap 确定", "net wifi",
                                    "tap cctv5.png", "expect \"] 暂停\" 10", "stop", "wait 1", "tab 1",
                                });
    // Another film is cached last, so that it still downloads (about 15 s) when the queue is shown: the dead
    // link shows in its row and holds no place.
    const auto cacheSecond = cacheFromList(kFilms[1]);
    script.insert(script.end(), cacheSecond.begin(), cacheSecond.end());
    script.insert(script.end(), { "tab 5", "tap 下载队列", "expect 链接已经失效 20", "expect KB/s 20", "screen" });
    ASSERT_EQ(runWithShots(script), 0) << shown();
    const std::string grid = printedBy(shown(), "screen");
    for (const char* channel : { "btvty.png", "cctv5.png", "zhejiang.png" })
        EXPECT_NE(grid.find(channel), std::string::npos) << grid;
    const std::string queue = printedFrom(shown(), "tap 下载队列");
    EXPECT_NE(queue.find(dead), std::string::npos) << queue;
    EXPECT_NE(queue.find(kFilms[1]), std::string::npos) << queue;
    EXPECT_NE(printedFrom(shown(), "net cellular").find("请打开Wifi网络"), std::string::npos);
    EXPECT_NE(printedFrom(shown(), "net wifi").find("clip-10s.mp4"), std::string::npos) << "the channel's stream plays";

    // After a restart the dead link is tried once more and marked again, never shown as the user's pause.
    ASSERT_EQ(runApp({ "tab 5", "tap 下载队列", "expect 链接已经失效 20", "screen" }), 0) << shown();
    const std::string again = printedBy(shown(), "screen");
    EXPECT_NE(again.find(dead), std::string::npos) << again;
    EXPECT_EQ(again.find("暂停中"), std::string::npos) << again;
}

// A dead link is not stuck in the queue: a swipe shows its row's delete button, which takes it out of the queue
// and out of the download database.
TEST_F(MyVideosEndToEndTest, ADeadLinkIsSwipedOutOfTheQueue)
{
    const std::string dead = nameOf(PlaySources::shared().film(PlaySources::Case::DeadLink));
    auto script = openDetailOf(dead);
    // The queue's first row is element 6, after the bar's two buttons and the switch's three captions.
    script.insert(script.end(), { "tap 离线缓存", "back", "tap 取消", "tab 5", "tap 下载队列", "expect 链接已经失效 20", "swipe 6",
                                    "expect \"] 删除\"", "tap 删除", "wait 1", "screen" });
    ASSERT_EQ(runWithShots(script), 0) << shown();
    const std::string after = printedFrom(shown(), "tap 删除");
    EXPECT_EQ(after.find(dead), std::string::npos) << after;
    ASSERT_TRUE(SQLiteHelper::getInstance().openDatabase(ns::Sandbox::documentsPath() + "/ZelvanoDB.data"));
    auto rows = SQLiteHelper::getInstance().syncExecuteQuery("select AppName from DownloadInfo");
    ASSERT_TRUE(rows);
    EXPECT_FALSE(rows->next()) << "the row left the download database";
}

} // namespace
