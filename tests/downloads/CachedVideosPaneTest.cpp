// The cached-videos pane over the engine's installing and local lists: sections and headers per list and
// chosen pane, the reload an archive notice brings from any thread, what each row reads, the sheet per item state and its answers (play, delete with and without
// confirmation, reinstall), and answers for an item that left the list meanwhile.

#include "CachedVideosPaneFixture.h"
#include "MyVideosEngineLists.h"

#include "core/AppFilePathHelper.h"
#include "downloads/screens/AlertTableView.h"
#include "downloads/screens/InstallingCellViewiPhone.h"
#include "downloads/ui/LoadedCellViewiPhone.h"
#include "foundation/Bundle.h"
#include "foundation/FileManager.h"
#include "foundation/Text.h"
#include "media/MovieAddress.h"
#include "media/MoviePlayerController.h"
#include "media/MoviePlayerViewController.h"
#include "models/AppUpdateInfo.h"
#include "models/DownloadItemState.h"
#include "models/Notices.h"
#include "uikit/BarButtonItem.h"
#include "uikit/ImageView.h"
#include "uikit/Label.h"
#include "uikit/NavigationItem.h"
#include "uikit/ViewDescription.h"

#include <string>
#include <thread>
#include <vector>

namespace cached_pane_tests {

using install_tests::NoticeRecorder;

using CachedVideosPaneTest = CachedVideosPaneFixture;

using my_videos_tests::emptyLists;

// An empty path counts as absent before the file manager is asked.
bool fileExists(const std::string& path)
{
    return !path.empty() && ns::FileManager::defaultManager().fileExistsAtPath(path);
}

TEST_F(CachedVideosPaneTest, SectionsAndHeadersFollowTheListsAndTheChosenPane)
{
    // Each case fills the two lists with the given counts, chooses the pane through flag, then
    // checks headers and heights per section. rightItemRemoved tells whether the bar item set
    // before the reload is gone afterwards. Compare "items installing, none cached" with "the
    // playlist chosen, nothing cached": both give two sections with headers "  影片处理中" and "",
    // heights 15.5 and 0, yet only under kCachedVideosPane is the bar item removed.
    const struct {
        const char* what;
        int installing;
        int local;
        std::int64_t flag;
        std::vector<std::string> headers; // per section, "" for none
        std::vector<double> heights;
        bool rightItemRemoved;
    } cases[] = {
        { "cached videos", 0, 2, kCachedVideosPane, { "  共有2部影片" }, { 15.5 }, false },
        { "items installing above them", 1, 3, kCachedVideosPane, { "  影片处理中", "  共有3部影片" }, { 15.5, 15.5 }, false },
        { "an empty cached pane", 0, 0, kCachedVideosPane, { "" }, { 0 }, true },
        { "items installing, none cached", 2, 0, kCachedVideosPane, { "  影片处理中", "" }, { 15.5, 0 }, true },
        { "the queue pane chosen", 0, 2, kDownloadQueuePane, { "" }, { 15.5 }, false },
        { "the playlist chosen, nothing cached", 1, 0, kPlaylistPane, { "  影片处理中", "" }, { 15.5, 0 }, false },
    };
    // The ids run on across cases, so every item made in this test has its own id even though the
    // lists are emptied for each case.
    std::uint64_t nextId = 1;
    for (const auto& c : cases) {
        // Each case starts from empty engine lists; otherwise earlier items would add rows.
        emptyLists();
        // Kept so that the head row can be compared with the item put last.
        std::vector<ns::Ref<AppUpdateInfo>> installing;
        for (int i = 0; i < c.installing; ++i) {
            installing.push_back(makeItem(nextId++, DownloadItemStateDownloading));
            putInstalling(installing.back());
        }
        for (int i = 0; i < c.local; ++i)
            putLocal(makeItem(nextId++, DownloadItemStateUnverified));
        screen->flag = c.flag;
        // A fresh bar item is set before each reload, so the check on the bar item sees only what
        // this reload did.
        auto rightItem = ns::alloc<ui::BarButtonItem>()->initWithCustomView(ns::alloc<ui::View>()->init());
        screen->controller->navigationItem()->setRightBarButtonItem(rightItem);

        // The installing section exists only when something is installing, and the local section
        // is always the last one. For example, 1 installing and 3 local give 2 sections, with the
        // local rows in section 1.
        const std::int64_t sections = c.installing > 0 ? 2 : 1;
        EXPECT_EQ(reload(), sections) << c.what << ": every count of rows moves the bar item";
        ASSERT_EQ(pane->numberOfSections(), sections) << c.what;
        if (c.installing > 0) {
            EXPECT_EQ(pane->numberOfRowsInSection(0), c.installing) << c.what;
        }
        EXPECT_EQ(pane->numberOfRowsInSection(sections - 1), c.local) << c.what;
        for (std::int64_t s = 0; s < sections; ++s) {
            // Headers and heights are indexed by section, and "" stands for a section without
            // header text.
            const std::string& text = c.headers[std::size_t(s)];
            EXPECT_EQ(headerText(s), text) << c.what << ", section " << s;
            // The header reads its text without the leading spaces, and an empty header reads
            // nothing at all.
            EXPECT_EQ(reading(pane->headerViewForSection(s)), text.empty() ? std::vector<std::string> {} : std::vector { ns::trim(text) })
                << c.what << ", section " << s << ": the console reads the header's text alone";
            EXPECT_EQ(headerHeight(s), c.heights[std::size_t(s)]) << c.what << ", section " << s;
        }
        EXPECT_EQ(screen->controller->navigationItem()->rightBarButtonItem() == nullptr, c.rightItemRemoved) << c.what;
        // The installing rows come first, in the installing list's order.
        if (c.installing > 0) {
            // installing.back() is the item put last, so this check passes only if the last item
            // put shows in row 0.
            auto first = std::dynamic_pointer_cast<InstallingCellViewiPhone>(pane->cellForRowAtIndexPath(ui::IndexPath { 0, 0 }));
            ASSERT_TRUE(first) << c.what;
            EXPECT_EQ(first->titleLabel()->text(), installing.back()->appName) << c.what << ": the newest at the head";
        }
    }
}

TEST_F(CachedVideosPaneTest, AnArchiveNoticeFromAnyThreadReloadsThePaneOnTheMainLoop)
{
    reload();
    // The pane starts empty, so a later count of 1 can only come from a reload.
    ASSERT_EQ(pane->numberOfRowsInSection(0), 0);
    const auto archived = makeItem(1, DownloadItemStateLocalPackage);
    // Putting the item into the local list does not reload the pane, which the next two checks
    // depend on.
    putLocal(archived);
    std::thread backup([archived] {
        ns::postNotice(notice::kAppArchiveFinished, archived);
    });
    // The join ensures the post has finished, so a zero count afterwards shows that the posting
    // thread did no reload itself.
    backup.join();
    EXPECT_EQ(pane->numberOfRowsInSection(0), 0) << "nothing reloads on the posting thread";
    // spinUntil runs the main loop until the row appears or it gives up.
    EXPECT_TRUE(spinUntil([&] { return pane->numberOfRowsInSection(0) == 1; }, "the reload on the main loop"));
}

TEST_F(CachedVideosPaneTest, RowsReadAsTheirItemWithTheMarkOfItsState)
{
    auto installing = makeItem(10, DownloadItemStateDownloading);
    putInstalling(installing);
    auto video = makeItem(1, DownloadItemStateUnverified);
    // The entity in the name has to read as "A & B", so the row decodes it.
    video->appName = "A &amp; B";
    auto unsupported = makeItem(2, DownloadItemStateUnsupported);
    auto package = makeItem(3, DownloadItemStateLocalPackage);
    for (const auto& item : { video, unsupported, package })
        putLocal(item);

    // An empty Rect() stands for "no state mark"; the package row expects none.
    const struct {
        ns::Ref<AppUpdateInfo> item;
        std::vector<std::string> reads;
        ui::Rect markFrame;
    } expected[] = {
        { video, { "A & B", "选中播放", "download_resume.png" }, ui::Rect(276, 13, 40, 40) },
        { unsupported, { "video 2", "选中播放", "download_unsupport.png" }, ui::Rect(240, 10, 68, 62) },
        { package, { "video 3", "选中播放" }, ui::Rect() },
    };
    // Twice, the second time in another order: a reused row shows nothing of its former item.
    for (const std::vector<std::size_t>& order : { std::vector<std::size_t> { 0, 1, 2 }, std::vector<std::size_t> { 2, 0, 1 } }) {
        // The second pass uses the order 2, 0, 1. The package now takes row 0, where the first
        // pass showed the video, so any leftover mark or text would fail the check.
        emptyLists();
        putInstalling(installing);
        for (std::size_t index : order)
            putLocal(expected[index].item);
        reload();
        EXPECT_EQ(reading(pane->cellForRowAtIndexPath(ui::IndexPath { 0, 0 })),
            (std::vector<std::string> { "video 10", "正在缓存", "(loading…)", "处理中" }));
        for (std::size_t row = 0; row < order.size(); ++row) {
            // Row indexes map through order. In the second pass, row 1 is order[1] = 0, which is
            // the video.
            const auto& want = expected[order[row]];
            auto cell = std::dynamic_pointer_cast<LoadedCellViewiPhone>(pane->cellForRowAtIndexPath(ui::IndexPath { 1, std::int64_t(row) }));
            ASSERT_TRUE(cell) << "row " << row;
            EXPECT_EQ(cell->app(), want.item) << "row " << row;
            EXPECT_EQ(reading(cell), want.reads) << "row " << row;
            // A missing mark compares as Rect(), so a package row passes only if it has no mark.
            EXPECT_EQ(cell->stateMark() ? cell->stateMark()->frame() : ui::Rect(), want.markFrame) << "row " << row;
        }
    }
}

TEST_F(CachedVideosPaneTest, AFinishedRowOpensTheSheetOfItsStateAndAnInstallingRowNone)
{
    // The installing item puts the local rows into section 1 and makes (0,0) an installing row.
    putInstalling(makeItem(10, DownloadItemStateDownloading));
    const struct {
        std::int32_t state;
        std::vector<std::string> buttons;
        std::int64_t destructive;
    } cases[] = {
        { DownloadItemStateUnverified, { "播放", "删除", "取消" }, 1 },
        { DownloadItemStateLocalPackage, { "无线分享", "重装", "删除", "取消" }, 2 },
        { DownloadItemStateUnsupported, { "无线分享", "重装", "删除", "取消" }, 2 },
    };
    // The ids are i + 1, so the sheet for the case at i = 1 is titled "选中 video 2".
    for (std::size_t i = 0; i < std::size(cases); ++i)
        putLocal(makeItem(i + 1, cases[i].state));
    reload();

    // tapRow yields the sheet it opened, or nullptr when none opened.
    EXPECT_EQ(tapRow(0, 0), nullptr) << "an installing row does nothing";
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        auto sheet = tapRow(1, std::int64_t(i));
        ASSERT_TRUE(sheet) << "state " << cases[i].state;
        EXPECT_EQ(sheet->title, "选中 video " + std::to_string(i + 1));
        EXPECT_EQ(sheet->buttonTitles(), cases[i].buttons) << "state " << cases[i].state;
        // The destructive index points at "删除": index 1 among three buttons, index 2 among four.
        EXPECT_EQ(sheet->destructiveButtonIndex, cases[i].destructive) << "state " << cases[i].state;
        // Cancel is always last: four buttons give index 3.
        EXPECT_EQ(sheet->cancelButtonIndex, std::int64_t(cases[i].buttons.size()) - 1) << "state " << cases[i].state;
        EXPECT_EQ(sheet->actionSheetStyle, ui::ActionSheetStyle::Default);
        EXPECT_EQ(sheet->shownFromView(), window) << "the sheet opens in the screen's window";
        // The pane keeps the tapped item, and the sheet's answers act on it.
        EXPECT_EQ(pane->appUpdateInfo()->appId, i + 1);
        // Cancelling leaves no sheet or alert behind for the next case.
        sheet->tapButtonAtIndex(sheet->cancelButtonIndex);
        EXPECT_TRUE(sheets().empty());
        EXPECT_TRUE(alerts().empty()) << "取消 does nothing";
    }
}

TEST_F(CachedVideosPaneTest, PlayingOpensThePlayerOnTheCachedFileOrTellsThatItIsMissing)
{
    const std::string cacheFolder = AppFilePathHelper::getInstance().getCacheIpaRootDirectory();
    const struct {
        const char* what;
        bool writeFile;
        bool removeFolder;
    } cases[] = {
        { "the file is there", true, false },
        { "no file", false, false },
        { "no download folder", false, true },
    };
    std::uint64_t nextId = 1;
    for (const auto& c : cases) {
        auto video = makeItem(nextId++, DownloadItemStateUnverified);
        // The path is taken before any writing or removing, so it names where the file would be.
        const std::string path = downloadFilePath(*video);
        if (c.writeFile)
            writeDownloadFile(*video, "not really a film");
        // This case is last in the table, so removing the whole cache folder cannot affect an
        // earlier case.
        if (c.removeFolder) {
            ASSERT_TRUE(ns::FileManager::defaultManager().removeItemAtPath(cacheFolder));
        }
        emptyLists();
        putLocal(video);
        reload();
        auto sheet = tapRow(0, 0);
        ASSERT_TRUE(sheet) << c.what;
        // kPlayButton is the sheet index of "播放".
        sheet->tapButtonAtIndex(DownloadedTableView::kPlayButton);

        auto player = std::dynamic_pointer_cast<media::MoviePlayerViewController>(screen->controller->presentedViewController());
        if (c.writeFile) {
            ASSERT_TRUE(player) << c.what;
            // The player's content URL must parse as a MovieAddress; on failure the raw URL is
            // printed.
            const auto opened = media::MovieAddress::of(player->moviePlayer()->contentURL());
            ASSERT_TRUE(opened) << player->moviePlayer()->contentURL();
            EXPECT_EQ(opened->location, "file:" + path) << c.what;
            EXPECT_TRUE(alerts().empty()) << c.what;
            // Leaving the player and advancing past the transition clears the presented controller
            // before the next case.
            player->leave();
            advance(ui::ViewController::kTransitionDuration);
            continue;
        }
        // A missing file and a missing folder give the same single alert, and no player opens.
        EXPECT_EQ(player, nullptr) << c.what;
        const auto shown = alerts();
        ASSERT_EQ(shown.size(), 1u) << c.what;
        EXPECT_EQ(shown[0]->title, ns::Bundle::mainBundle().localizedStringForKey("Zelvano")) << c.what;
        EXPECT_EQ(shown[0]->message, "影片文件不存在") << c.what;
        EXPECT_EQ(shown[0]->buttonTitles(), std::vector<std::string> { "确定" }) << c.what;
        shown[0]->tapButtonAtIndex(0);
    }
}

TEST_F(CachedVideosPaneTest, DeletingACachedVideoAsksFirstAndAPackageGoesAtOnce)
{
    const struct {
        std::int32_t state;
        std::int64_t button;
        bool asks;
    } cases[] = {
        { DownloadItemStateUnverified, DownloadedTableView::kDeleteVideoButton, true },
        { DownloadItemStateLocalPackage, DownloadedTableView::kDeletePackageButton, false },
    };
    std::uint64_t nextId = 1;
    for (const auto& c : cases) {
        // The kept item stays in the list to show that only the answered item goes. Because
        // deleted is put second, it sits at row 1.
        auto kept = makeItem(nextId++, DownloadItemStateUnverified);
        auto deleted = makeItem(nextId++, c.state);
        // The file is written first, so its removal can be checked.
        writeDownloadFile(*deleted, "film");
        const std::string path = downloadFilePath(*deleted);
        emptyLists();
        putLocal(kept);
        putLocal(deleted);
        reload();

        if (c.asks) {
            // Once answered "取消", once "确定".
            for (std::int64_t answer : { 0, 1 }) {
                // The sheet is reopened for each answer, because cancelling the alert ends the
                // first try.
                tapRow(0, 1)->tapButtonAtIndex(c.button);
                const auto shown = alerts();
                ASSERT_EQ(shown.size(), 1u) << "state " << c.state;
                EXPECT_EQ(shown[0]->title, ns::Bundle::mainBundle().localizedStringForKey("Zelvano"));
                // The question names the item by its appName.
                EXPECT_EQ(shown[0]->message, "确定要从本地缓存中删除影片“" + deleted->appName + "”?");
                EXPECT_EQ(shown[0]->buttonTitles(), (std::vector<std::string> { "取消", "确定" }));
                if (answer == 0) {
                    // Index 0 is "取消". Both the list entry and the file must survive it.
                    shown[0]->tapButtonAtIndex(0);
                    EXPECT_TRUE(isCached(deleted) && fileExists(path)) << "取消 keeps the video";
                    continue;
                }
                // Index 1 is "确定", which performs the delete checked below.
                shown[0]->tapButtonAtIndex(1);
            }
        } else {
            // A package's delete button acts at once, with no alert.
            tapRow(0, 1)->tapButtonAtIndex(c.button);
            EXPECT_TRUE(alerts().empty()) << "state " << c.state << " goes without a question";
        }

        EXPECT_FALSE(isCached(deleted)) << "state " << c.state;
        EXPECT_TRUE(isCached(kept)) << "state " << c.state;
        EXPECT_FALSE(fileExists(path)) << "state " << c.state;
        // The test's message ties -1 to the stored row being gone.
        EXPECT_EQ(storedState(*deleted), -1) << "state " << c.state << ": its stored row goes";
        // The pane's reload after a delete is not immediate, so the test spins for it.
        EXPECT_TRUE(spinUntil([&] { return pane->numberOfRowsInSection(0) == 1; }, "the pane reloaded"));
    }
}

TEST_F(CachedVideosPaneTest, ReinstallPutsTheItemAtTheHeadOfTheInstallingListOnce)
{
    NoticeRecorder notices({ notice::kAppReInstalledStart });
    // The existing installing item makes "head" meaningful: the package must land in front of it.
    putInstalling(makeItem(10, DownloadItemStateDownloading));
    auto package = makeItem(1, DownloadItemStateLocalPackage);
    putLocal(package);
    reload();

    // The recorder keeps every post, so a second attempt that posted again would raise the count
    // to 2.
    for (int attempt = 1; attempt <= 2; ++attempt) {
        auto sheet = tapRow(1, 0);
        ASSERT_TRUE(sheet) << "attempt " << attempt;
        sheet->tapButtonAtIndex(DownloadedTableView::kReinstallButton);
        EXPECT_TRUE(installingAtHead(package)) << "attempt " << attempt;
        const auto posted = notices.named(notice::kAppReInstalledStart);
        ASSERT_EQ(posted.size(), 1u) << "attempt " << attempt << ": an item already installing is not posted again";
        EXPECT_EQ(posted[0].object.asObject<AppUpdateInfo>(), package);
    }
    // After reinstall the package is still in the local list.
    EXPECT_TRUE(isCached(package)) << "the screen, not the pane, takes the local copy away";
}

TEST_F(CachedVideosPaneTest, AnswersForAnItemThatLeftTheLocalListDoNothing)
{
    // Both notices are recorded, so any reinstall or share started by a stale answer would show
    // up.
    NoticeRecorder notices({ notice::kAppReInstalledStart, notice::kShareStart });
    const struct {
        const char* what;
        std::int32_t state;
        std::int64_t button;
    } cases[] = {
        { "play", DownloadItemStateUnverified, DownloadedTableView::kPlayButton },
        { "delete a video", DownloadItemStateUnverified, DownloadedTableView::kDeleteVideoButton },
        { "share", DownloadItemStateLocalPackage, DownloadedTableView::kShareButton },
        { "reinstall", DownloadItemStateLocalPackage, DownloadedTableView::kReinstallButton },
        { "delete a package", DownloadItemStateLocalPackage, DownloadedTableView::kDeletePackageButton },
    };
    std::uint64_t nextId = 1;
    for (const auto& c : cases) {
        auto item = makeItem(nextId++, c.state);
        // The file is written so that its presence afterwards proves nothing was deleted.
        writeDownloadFile(*item, "film");
        emptyLists();
        putLocal(item);
        reload();
        auto sheet = tapRow(0, 0);
        ASSERT_TRUE(sheet) << c.what;
        // The item leaves the local list after its sheet opened, but before the answer. The pane
        // still holds it as the tapped item.
        dropLocal(item);
        sheet->tapButtonAtIndex(c.button);

        EXPECT_TRUE(alerts().empty()) << c.what;
        EXPECT_EQ(screen->controller->presentedViewController(), nullptr) << c.what;
        EXPECT_TRUE(notices.notices().empty()) << c.what;
        EXPECT_FALSE(installingAtHead(item)) << c.what;
        EXPECT_TRUE(fileExists(downloadFilePath(*item))) << c.what;
    }

    // The confirmation, answered after the video left the list.
    auto video = makeItem(nextId++, DownloadItemStateUnverified);
    writeDownloadFile(*video, "film");
    putLocal(video);
    reload();
    // The confirmation opens while the video is still listed.
    tapRow(0, 0)->tapButtonAtIndex(DownloadedTableView::kDeleteVideoButton);
    ASSERT_EQ(alerts().size(), 1u);
    // The video is dropped before the confirmation is answered.
    dropLocal(video);
    alerts()[0]->tapButtonAtIndex(DownloadedTableView::kConfirmButton);
    EXPECT_TRUE(fileExists(downloadFilePath(*video)));
    // The stored row stays, unlike after a confirmed delete of a listed video.
    EXPECT_NE(storedState(*video), -1);

    // A sheet or alert the pane did not show is not the pane's to answer.
    putLocal(video);
    reload();
    auto own = tapRow(0, 0);
    ASSERT_TRUE(own);
    // This sheet has the same title, delegate and buttons as the pane's own, but the pane did not
    // show it, so its delete click must not act.
    auto other = ns::alloc<ui::ActionSheet>()->initWithTitle(own->title, pane, std::string("取消"), std::nullopt, { "播放", "删除" });
    pane->clickedButtonAtIndex(other, DownloadedTableView::kDeleteVideoButton);
    // A foreign confirmation alert must not delete either; the video stays cached.
    auto otherAlert = ns::alloc<ui::AlertView>()->initWithTitle("", "", pane, std::string("取消"), { "确定" });
    pane->clickedButtonAtIndex(otherAlert, DownloadedTableView::kConfirmButton);
    EXPECT_TRUE(alerts().empty());
    EXPECT_TRUE(isCached(video));
}

} // namespace cached_pane_tests
