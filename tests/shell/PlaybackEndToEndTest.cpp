// A film from the list to its end, the app run through its console against the local services: the detail
// page with its labels, the three buttons enabled once the addresses are resolved, the advert step before
// the movie (an advert served and skipped, no advert, and an advert service that never answers), the movie
// played to its end and then first in the history; a film in three segments played one after the other, and
// left during its first; a dead link; play on a cellular network. Every run writes the pictures of the
// screens it went through.

#include "AppRunFixture.h"

#include "SDK/SQLiteHelper/DBResultSet.h"
#include "SDK/SQLiteHelper/SQLiteHelper.h"

#include "foundation/FileIO.h"
#include "foundation/FileManager.h"
#include "foundation/Sandbox.h"
#include "foundation/SharedInstance.h"
#include "localservices/IndexDocument.h"
#include "localservices/PlaySources.h"
#include "localservices/VideoFileService.h"
#include "storage/DBPlayerObjectHistoryStat.h"
#include "storage/SQLiteQueryParameter.h"
#include "storage/SQLiteResultSet.h"
#include "uikit/Bitmap.h"
#include "uikit/PNGReader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>


namespace {

using localservices::PlaySources;
using Case = PlaySources::Case;

std::string nameOf(Case which)
{
    const auto* field = PlaySources::shared().film(which).field("assetName");
    return field ? field->value : std::string();
}

class PlaybackEndToEndTest : public shell_tests::AppRunFixture {
protected:
    PlaybackEndToEndTest()
        : AppRunFixture(writtenConfig(R"({"player_tab": "YES"})"))
    {
    }

    static std::string writtenConfig(const std::string& text) { return writtenOnlineConfig(text); }
};

TEST_F(PlaybackEndToEndTest, AServedAdvertIsSkippedTheFilmPlaysToItsEndAndLeadsTheHistory)
{
    ASSERT_FALSE(servicesAddress().empty()) << "the services did not start";
    writtenConfig(R"({"player_tab": "YES", "player_adchinafull": "YES", "adverts": {"answer": "fill"}})");
    const std::string name = nameOf(Case::Plays);
    auto script = openDetailOf(nameOf(Case::Plays));
    script.insert(script.end(), {
                                    "expect 主演:", "expect 导演:", "expect 年代:", "expect 分]", "expect \"] 高清播放\"",
                                    "expect \"] 离线缓存\"",
                                    // The advert comes first; skipping it starts the movie.
                                    "tap 标清播放", "expect 跳过", "tap 跳过", "expect \"] 暂停\"", "expect film.mp4",
                                    // The movie ends by itself and its player leaves.
                                    "expect 剧情简介 20", "tab 5", "expect \"" + name + "\"",
                                });
    ASSERT_EQ(runWithShots(script), 0) << shown();
    EXPECT_EQ(occurrences(shown(), "网络异常"), 0u) << "the movie ended, it did not fail";
    EXPECT_GT(shotCount(), 5u);

    ns::resetSharedInstancesForTesting();
    auto rows = DBPlayerObjectHistoryStat::instance().getStat();
    ASSERT_TRUE(rows && rows->rowCount() >= 1);
    auto newestName = rows->valueAtRow_columnName(0, "assetname");
    ASSERT_TRUE(newestName);
    EXPECT_EQ(newestName->textValue(), name) << "the film just played is the newest row";
    // With its own icon, scaled to 57 x 57 with its pixels: not a transparent stand-in.
    auto icon = rows->valueAtRow_columnName(0, "iconimage");
    ASSERT_TRUE(icon && icon->blobValue());
    const auto pixels = ui::PNGReader::read(*icon->blobValue());
    ASSERT_TRUE(pixels);
    EXPECT_EQ(pixels->width, 57u);
    bool opaque = !pixels->hasAlpha();
    for (std::size_t at = 3; !opaque && at < pixels->bytes.size(); at += 4)
        opaque = pixels->bytes[at] != 0;
    EXPECT_TRUE(opaque) << "the stored icon holds the film's picture";
}

TEST_F(PlaybackEndToEndTest, ThreeSegmentsPlayInTurnAndLeavingTheFirstOpensNoMore)
{
    ASSERT_FALSE(servicesAddress().empty()) << "the services did not start";
    writtenConfig(R"({"player_tab": "YES", "adverts": {"answer": "nofill"}})");
    auto script = openDetailOf(nameOf(Case::Segments));
    script.insert(script.end(), {
                                    "tap 标清播放", "expect segment-1.mp4 10", "expect segment-2.mp4 15",
                                    "expect segment-3.mp4 15", "expect 剧情简介 15", "wait 4", "screen",
                                    // Again, left during the first segment: nothing follows it.
                                    "tap 标清播放", "expect segment-1.mp4 10", "stop", "wait 4", "screen",
                                });
    ASSERT_EQ(runWithShots(script), 0) << shown();
    EXPECT_EQ(occurrences(shown(), "segment-2.mp4"), occurrences(shown(), "segment-3.mp4"));
    const std::string afterStop = shown().substr(shown().rfind("> stop"));
    EXPECT_EQ(afterStop.find("segment-2.mp4"), std::string::npos) << afterStop;
    EXPECT_NE(afterStop.find("剧情简介"), std::string::npos) << afterStop;
}

TEST_F(PlaybackEndToEndTest, AnAdvertServiceThatNeverAnswersTimesOutAndTheMoviePlays)
{
    ASSERT_FALSE(servicesAddress().empty()) << "the services did not start";
    writtenConfig(R"({"player_tab": "YES", "player_adchinafull": "YES", "adverts": {"answer": "silent"}})");
    // A short time-out keeps the run short; the default is eight seconds.
    useSettings("<key>AdvertStepTimeoutSeconds</key><integer>2</integer>");
    auto script = openDetailOf(nameOf(Case::Plays));
    script.insert(script.end(), { "tap 标清播放", "wait 1", "screen", "expect \"] 暂停\" 10" });
    ASSERT_EQ(runApp(script), 0) << shown();
    const std::string beforeTimeOut = shown().substr(shown().rfind("> wait 1"), shown().rfind("> expect \"] 暂停\"") - shown().rfind("> wait 1"));
    EXPECT_EQ(beforeTimeOut.find("] 暂停"), std::string::npos) << "the movie waited for the advert step";
}

TEST_F(PlaybackEndToEndTest, ADeadLinkAlertsOnceAndCellularPlayAsksForWifi)
{
    ASSERT_FALSE(servicesAddress().empty()) << "the services did not start";
    writtenConfig(R"({"player_tab": "YES", "adverts": {"answer": "nofill"}})");
    auto script = openDetailOf(nameOf(Case::DeadLink));
    script.insert(script.end(), { "tap 标清播放", "expect 网络异常 10", "wait 2", "screen", "tap 继续", "back", "tap 取消" });
    const auto cellular = openDetailOf(nameOf(Case::Plays));
    script.insert(script.end(), cellular.begin(), cellular.end());
    script.insert(script.end(), { "net cellular", "tap 标清播放", "expect 请打开Wifi网络", "tap 确定" });
    ASSERT_EQ(runWithShots(script), 0) << shown();
    // Two seconds after the failure the screen holds one alert, not one per failed read.
    const std::string printed = shown().substr(shown().find("> wait 2"));
    const std::string afterWait = printed.substr(printed.find("> screen"));
    EXPECT_EQ(occurrences(afterWait.substr(0, afterWait.find("\n> ", 1)), "网络异常"), 1u) << afterWait;
}

TEST_F(PlaybackEndToEndTest, OfflineCachingBringsTheHighDefinitionFileWholeIntoTheCache)
{
    ASSERT_FALSE(servicesAddress().empty()) << "the services did not start";
    writtenConfig(R"({"player_tab": "YES", "adverts": {"answer": "nofill"}})");
    // The scheduler ticks and the install step waits as in the app, only sooner.
    useSettings("<key>SchedulerTickSeconds</key><real>0.3</real><key>InstallCheckDelaySeconds</key><real>0.3</real>");
    auto script = openDetailOf(nameOf(Case::Plays));
    script.insert(script.end(), { "expect \"] 离线缓存\"", "tap 离线缓存", "wait 4" });
    ASSERT_EQ(runApp(script), 0) << shown();

    const std::string cache = ns::Sandbox::cachesPath() + "/IPA";
    const auto files = ns::FileManager::defaultManager().contentsOfDirectoryAtPath(cache);
    ASSERT_EQ(files.size(), 1u);
    const auto cached = ns::readFile(cache + "/" + files.front());
    const auto served = ns::readFile(localservices::VideoFileService::defaultClipsPath() + "/film-hd.mp4");
    ASSERT_TRUE(cached && served);
    EXPECT_TRUE(*cached == *served) << "the cached file is the served one, byte for byte";
    ASSERT_TRUE(SQLiteHelper::getInstance().openDatabase(ns::Sandbox::documentsPath() + "/ZelvanoDB.data"));
    auto rows = SQLiteHelper::getInstance().syncExecuteQuery("select UpdateState, DownloadSize from DownloadInfo");
    ASSERT_TRUE(rows && rows->next());
    EXPECT_EQ(rows->intForColumn("UpdateState"), 8) << "a cached video's final state";
    EXPECT_EQ(static_cast<std::size_t>(rows->longLongIntForColumn("DownloadSize")), served->size());
    EXPECT_FALSE(rows->next()) << "one row";
}

} // namespace
