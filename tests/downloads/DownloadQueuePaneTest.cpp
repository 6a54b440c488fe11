// The download-queue pane over the engine's queue list (items queued by the engine's start, no transfers): the
// header and the screen's bar button, what a row shows per item, the row's button, swipe deletion, live
// progress, the room made for the delete control while editing and deletion through that control.

#include "CachedVideosPaneFixture.h"
#include "DownloadEngineFixture.h"
#include "InstallTestSupport.h"
#include "MyVideosEngineLists.h"

#include "downloads/DownloadManager.h"
#include "downloads/screens/CustomProgressView_iphone.h"
#include "downloads/screens/DownloadingCellViewiPhone.h"
#include "downloads/screens/DownloadingTableView.h"
#include "foundation/Clock.h"
#include "foundation/FileManager.h"
#include "foundation/Format.h"
#include "foundation/Notification.h"
#include "models/AppUpdateInfo.h"
#include "models/DownloadItemState.h"
#include "models/Notices.h"
#include "uikit/Button.h"
#include "uikit/Image.h"
#include "uikit/ImageView.h"
#include "uikit/Label.h"
#include "uikit/SystemCaption.h"
#include "uikit/TableViewCellEditingControl.h"
#include "uikit/ViewController.h"
#include "uikit/ViewDescription.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace queue_pane_tests {

using install_tests::NoticeRecorder;

constexpr const char* kAddress = "http://127.0.0.1:9/video.mp4";

// What the row's button reads as on the console: the picture it shows, tappable.
std::string buttonReading(const DownloadingCellViewiPhone& cell)
{
    const ui::ViewDescription description = cell.pauseBtn()->describe();
    if (description.elements.empty() || !description.elements.front().tap)
        return "(not tappable)";
    return description.elements.front().text;
}

// A finger's tap on the view, as the console gives it.
void tap(const ns::Ref<ui::View>& view)
{
    const ui::ViewDescription description = view->describe();
    ASSERT_FALSE(description.elements.empty());
    ASSERT_TRUE(description.elements.front().tap);
    description.elements.front().tap();
}

bool downloadingLook(const DownloadingCellViewiPhone& cell)
{
    const auto& fill = cell.progressBar()->pView()->backgroundColor();
    return fill && *fill == ui::Color::fromRGB255(188, 26, 36);
}

bool pausedLook(const DownloadingCellViewiPhone& cell)
{
    const auto& fill = cell.progressBar()->pView()->backgroundColor();
    return fill && ui::imageNameOf(fill->patternImage()) == CustomProgressView_iphone::kPausedFillImage;
}

class DownloadQueuePaneTest : public downloads_tests::DownloadEngineFixture {
protected:
    DownloadQueuePaneTest()
    {
        pane = std::static_pointer_cast<DownloadingTableView>(ns::alloc<DownloadingTableView>()->initWithFrame(ui::Rect(0, 0, 320, 480)));
        parent->flag = kDownloadQueuePane;
        parent->controller = ns::alloc<ui::ViewController>()->init();
        pane->setParentController(parent);
    }

    // A cached video in the queue list, with its stored row and a file; 2 MB, half of it downloaded.
    ns::Ref<AppUpdateInfo> queue(std::uint64_t appId, std::int32_t state, const std::string& address = kAddress)
    {
        auto item = video(appId, address);
        item->setAppSize("1.91M");
        item->totalSize = 2000000;
        item->downloadSpeed = 100;
        EXPECT_TRUE(ns::FileManager::defaultManager().createFileAtPath(filePath(item), ns::Data(16, std::uint8_t('x'))));
        my_videos_tests::queueItem(item);
        // What its transfers would have made of it.
        item->setDownloadSize(1000000);
        item->setState(state);
        return item;
    }

    bool queued(const ns::Ref<AppUpdateInfo>& item) { return my_videos_tests::holds(engine().downloadingItems(), item); }

    static bool stored(const ns::Ref<AppUpdateInfo>& item)
    {
        const auto all = rows();
        return std::any_of(all.begin(), all.end(), [&](const Row& row) { return row.appId == item->appId; });
    }

    ns::Ref<DownloadingCellViewiPhone> row(std::int64_t index)
    {
        return std::dynamic_pointer_cast<DownloadingCellViewiPhone>(pane->cellForRowAtIndexPath(ui::IndexPath { 0, index }));
    }

    static void postProgress(const ns::Ref<AppUpdateInfo>& item)
    {
        ns::postNotice(notice::kDownloadUpdate, item);
    }

    // The my-videos screen as the pane sees it.
    std::shared_ptr<cached_pane_tests::FakeScreen> parent = std::make_shared<cached_pane_tests::FakeScreen>();
    ns::Ref<DownloadingTableView> pane;
};

TEST_F(DownloadQueuePaneTest, HeaderCountsTheQueueAndEveryCountMovesTheBarButton)
{
    pane->loadingTableReload();
    EXPECT_EQ(parent->switches, 1);
    EXPECT_EQ(pane->numberOfRowsInSection(0), 0);
    EXPECT_EQ(pane->headerViewForSection(0), nullptr);
    EXPECT_EQ(pane->rectForHeaderInSection(0).height(), 0);

    queue(1, DownloadItemStateDownloading);
    queue(2, DownloadItemStateWaiting);
    queue(3, DownloadItemStatePaused);
    pane->loadingTableReload();
    EXPECT_EQ(parent->switches, 2);
    EXPECT_EQ(pane->numberOfRowsInSection(0), 3);
    EXPECT_EQ(pane->rectForHeaderInSection(0).height(), DownloadingTableView::kHeaderHeight);
    EXPECT_EQ(pane->rectForRowAtIndexPath(ui::IndexPath { 0, 1 }).height(), DownloadingTableView::kRowHeight);
    const auto header = pane->headerViewForSection(0);
    ASSERT_TRUE(header && header->subviews().size() == 1);
    const auto label = std::dynamic_pointer_cast<ui::Label>(header->subviews().front());
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text(), "  共有3部影片");
    // The text is centred in the strip, never below it, where the first row covers it.
    EXPECT_EQ(label->frame(), header->bounds());
}

// Between two reloads the pane answers from the copy it reloaded from: an item the engine drops meanwhile
// keeps its row, so the count, the header and the rows agree, and a swipe of that row does nothing.
TEST_F(DownloadQueuePaneTest, RowsCountAndHeaderAnswerFromTheLastReloadsCopy)
{
    auto first = queue(1, DownloadItemStateWaiting);
    auto second = queue(2, DownloadItemStateWaiting);
    pane->loadingTableReload();
    ASSERT_TRUE(engine().removeQueuedItem(first));

    EXPECT_EQ(pane->numberOfRowsInSection(pane, 0), 2);
    auto cell = std::dynamic_pointer_cast<DownloadingCellViewiPhone>(pane->cellForRowAtIndexPath(pane, ui::IndexPath { 0, 1 }));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->app(), second);
    const auto header = pane->viewForHeaderInSection(pane, 0);
    ASSERT_TRUE(header && !header->subviews().empty());
    EXPECT_EQ(std::dynamic_pointer_cast<ui::Label>(header->subviews().front())->text(), "  共有2部影片");
    pane->commitEditingForRowAtIndexPath(ui::IndexPath { 0, 0 });
    EXPECT_TRUE(queued(second));

    pane->loadingTableReload();
    EXPECT_EQ(pane->numberOfRowsInSection(0), 1);
    EXPECT_EQ(row(0)->app(), second);
}

TEST_F(DownloadQueuePaneTest, RowShowsItsItemByState)
{
    // The engine's marks: none, a dead link, or given up after repeated failures.
    enum class Mark { None, DeadLink, GivenUp };
    struct Case {
        const char* what;
        std::int32_t state;
        std::string address;
        Mark mark;
        std::uint64_t total;
        const char* line;
        const char* percent;
        double percentX;
        const char* button;
        bool downloading;
    };
    const Case cases[] = {
        { "downloading", DownloadItemStateDownloading, kAddress, Mark::None, 2000000, "1.91M | 100.00KB/s | 00:00:10", "50.00%", 160.5,
            "download_pause.png", true },
        { "waiting", DownloadItemStateWaiting, kAddress, Mark::None, 2000000, "1.91M | 等待中", "50.00%", 160.5, "download_pause.png", true },
        { "paused", DownloadItemStatePaused, kAddress, Mark::None, 2000000, "1.91M | 暂停中", "50.00%", 160.5, "download_resume.png", false },
        { "no address", DownloadItemStateWaiting, "", Mark::None, 2000000, "1.91M | 等待中", "50.00%", 160.5, "download_delete.png", true },
        { "total not known", DownloadItemStateDownloading, kAddress, Mark::None, 0, "1.91M | 100.00KB/s | 00:00:00", "0.00%", 68,
            "download_pause.png", true },
        { "dead link", DownloadItemStatePaused, kAddress, Mark::DeadLink, 2000000, "1.91M | ", "50.00%", 160.5, "download_resume.png", false },
        // Not the user's pause: the row says it failed, and its button resumes it.
        { "given up", DownloadItemStatePaused, kAddress, Mark::GivenUp, 2000000, "1.91M | ", "50.00%", 160.5, "download_resume.png", false },
    };
    std::uint64_t appId = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto item = queue(appId, c.state, c.address);
        item->appName = "星际穿越第一季全集高清版";
        item->totalSize = c.total;
        item->isInvalidUrl = c.mark == Mark::DeadLink;
        item->isDownloadFailed = c.mark == Mark::GivenUp;
        pane->loadingTableReload();
        auto cell = row(static_cast<std::int64_t>(appId - 1));
        ++appId;
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->app(), item);
        EXPECT_EQ(cell->titleLabel()->text(), "星际穿越第一季全集高...");
        EXPECT_EQ(cell->infoLabel()->text(), c.line);
        EXPECT_EQ(cell->progressLabel()->text(), c.percent);
        EXPECT_NEAR(cell->progressLabel()->frame().x(), c.percentX, 0.001);
        EXPECT_EQ(buttonReading(*cell), c.button);
        EXPECT_EQ(downloadingLook(*cell), c.downloading);
        EXPECT_EQ(pausedLook(*cell), !c.downloading);
        if (c.mark != Mark::None) {
            EXPECT_EQ(cell->alertLabel()->text(),
                c.mark == Mark::DeadLink ? DownloadingCellViewiPhone::kInvalidURLText : DownloadingCellViewiPhone::kDownloadFailedText);
            // The mark follows the size on the same line.
            EXPECT_EQ(cell->alertLabel()->frame().x(), cell->infoLabel()->frame().maxX());
            EXPECT_EQ(cell->alertLabel()->frame().y(), cell->infoLabel()->frame().y());
        } else {
            EXPECT_EQ(cell->alertLabel()->text(), "");
        }
        EXPECT_EQ(cell->progressBar()->pView()->frame().width(), c.total == 0 ? 0 : 97.5);
    }
}

TEST_F(DownloadQueuePaneTest, ButtonPausesResumesOrDrops)
{
    struct Case {
        const char* what;
        std::int32_t state;
        std::string address;
        const char* notice;
        bool noticeHasItem;
        const char* buttonAfter;
        bool downloadingAfter;
        bool staysQueued;
    };
    const Case cases[] = {
        { "paused", DownloadItemStatePaused, kAddress, notice::kResumeDownload, true, "download_pause.png", true, true },
        { "downloading", DownloadItemStateDownloading, kAddress, notice::kPauseDownload, true, "download_resume.png",
            false, true },
        { "waiting", DownloadItemStateWaiting, kAddress, notice::kPauseDownload, true, "download_resume.png", false, true },
        { "no address", DownloadItemStateWaiting, "", notice::kWaitDownloadCountUpdate, false, nullptr, true, false },
    };
    std::uint64_t appId = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto item = queue(appId++, c.state, c.address);
        pane->loadingTableReload();
        auto cell = row(pane->numberOfRowsInSection(0) - 1);
        ASSERT_TRUE(cell);
        NoticeRecorder recorder({ notice::kResumeDownload, notice::kPauseDownload,
            notice::kWaitDownloadCountUpdate });
        cell->pauseBtn()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);

        const auto notices = recorder.notices();
        ASSERT_EQ(notices.size(), 1u);
        EXPECT_EQ(notices.front().name, c.notice);
        EXPECT_EQ(notices.front().object.asObject<AppUpdateInfo>(), c.noticeHasItem ? item : nullptr);
        EXPECT_EQ(queued(item), c.staysQueued);
        EXPECT_EQ(stored(item), c.staysQueued);
        EXPECT_EQ(ns::FileManager::defaultManager().fileExistsAtPath(filePath(item)), c.staysQueued);
        if (c.buttonAfter) {
            EXPECT_EQ(buttonReading(*cell), c.buttonAfter);
        }
        EXPECT_EQ(downloadingLook(*cell), c.downloadingAfter);
    }
}

TEST_F(DownloadQueuePaneTest, SwipeDeletionRemovesTheItemItsFileAndItsRow)
{
    struct Case {
        const char* what;
        std::int32_t state;
        std::string address;
        bool pauseFirst;
    };
    const Case cases[] = {
        { "downloading", DownloadItemStateDownloading, kAddress, true },
        { "waiting", DownloadItemStateWaiting, kAddress, false },
        { "paused", DownloadItemStatePaused, kAddress, false },
        { "no address", DownloadItemStateWaiting, "", false },
    };
    auto keep = queue(100, DownloadItemStateWaiting);
    std::uint64_t appId = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto item = queue(appId++, c.state, c.address);
        pane->loadingTableReload();
        ASSERT_EQ(pane->numberOfRowsInSection(0), 2);
        NoticeRecorder recorder({ notice::kPauseDownload, notice::kDownloadingInfoUpdate });
        ASSERT_TRUE(pane->commitEditingForRowAtIndexPath(ui::IndexPath { 0, 1 }));

        std::vector<std::string> names;
        for (const auto& notice : recorder.notices())
            names.push_back(notice.name);
        std::vector<std::string> expected;
        if (c.pauseFirst)
            expected.push_back(notice::kPauseDownload);
        expected.push_back(notice::kDownloadingInfoUpdate);
        EXPECT_EQ(names, expected);
        // The engine announces the item that left its queue.
        EXPECT_EQ(recorder.named(notice::kDownloadingInfoUpdate).front().object.asObject<AppUpdateInfo>(), item);
        EXPECT_FALSE(queued(item));
        EXPECT_TRUE(queued(keep));
        EXPECT_FALSE(ns::FileManager::defaultManager().fileExistsAtPath(filePath(item)));
        EXPECT_FALSE(stored(item));
        EXPECT_TRUE(stored(keep));
        // The rows follow on the main loop.
        spinUntil([&] { return pane->numberOfRowsInSection(0) == 1; }, "the pane reloaded");
        EXPECT_EQ(row(0)->app(), keep);
    }
}

TEST_F(DownloadQueuePaneTest, LiveUpdateFollowsOnlyTheRowsItem)
{
    auto first = queue(1, DownloadItemStateDownloading);
    auto second = queue(2, DownloadItemStateDownloading);
    first->setAppSize("0");
    pane->loadingTableReload();
    auto cell = row(0);
    ASSERT_TRUE(cell && cell->app() == first);
    const std::string lineBefore = cell->infoLabel()->text();

    // Another item's progress, as a notice or handed to the row directly, changes nothing. (A download's
    // progress shows at the next whole second.)
    second->downloadPercent = 0.9f;
    postProgress(second);
    cell->freshProgreesBar(ns::Notification(notice::kDownloadUpdate, ns::Value(second)));
    cell->invalidUrlProcess(ns::Notification(notice::kDownloadInvalidURL, ns::Value(second)));
    advance(1);
    EXPECT_EQ(cell->infoLabel()->text(), lineBefore);
    EXPECT_EQ(cell->progressLabel()->text(), "50.00%");

    // The size text "0" stays until the total reaches a mebibyte.
    first->totalSize = 1048575;
    first->downloadPercent = 0.25f;
    first->downloadSpeed = 10;
    postProgress(first);
    advance(1);
    EXPECT_EQ(first->appSize(), "0");
    EXPECT_EQ(cell->progressLabel()->text(), "25.00%");
    first->totalSize = 1048576;
    postProgress(first);
    advance(1);
    EXPECT_EQ(first->appSize(), "1.00M");
    EXPECT_EQ(cell->infoLabel()->text(), "1.00M | 10.00KB/s | 00:01:18");
    EXPECT_NEAR(cell->progressBar()->progress(), 0.25f, 1e-6);

    // A dead link of a cached video (no bundle identifier) marks its own row.
    first->isInvalidUrl = true;
    ns::postNotice(notice::kDownloadInvalidURL, first);
    EXPECT_EQ(cell->alertLabel()->text(), DownloadingCellViewiPhone::kInvalidURLText);
    EXPECT_EQ(cell->infoLabel()->text(), "1.00M | ");

    // A row given to another item hears only that one.
    const std::vector<ns::Ref<DownloadingCellViewiPhone>> before { row(0), row(1) };
    my_videos_tests::emptyLists();
    auto third = queue(3, DownloadItemStateWaiting);
    pane->loadingTableReload();
    cell = row(0);
    ASSERT_TRUE(cell && cell->app() == third);
    ASSERT_NE(std::find(before.begin(), before.end(), cell), before.end());
    EXPECT_EQ(cell->infoLabel()->text(), "1.91M | 等待中");
    for (const auto& old : { first, second }) {
        old->isInvalidUrl = true;
        postProgress(old);
        ns::postNotice(notice::kDownloadInvalidURL, old);
    }
    EXPECT_EQ(cell->infoLabel()->text(), "1.91M | 等待中");
    EXPECT_EQ(cell->alertLabel()->text(), "");
}

// A download reports its progress many times a second (each piece the client writes); its row redraws it
// once, at the next whole second of the clock, with the last progress reported. Rows whose progress comes at
// other moments redraw at those same seconds, so the queue changes at most once a second.
TEST_F(DownloadQueuePaneTest, ProgressRedrawsARowOnceASecondWithTheLastProgress)
{
    auto first = queue(1, DownloadItemStateDownloading);
    auto second = queue(2, DownloadItemStateDownloading);
    pane->loadingTableReload();
    const auto reading = [&](std::int64_t index) {
        const auto cell = row(index);
        return cell->progressLabel()->text() + " " + cell->infoLabel()->text();
    };
    // From a whole second on, progress every sixteenth of a second for the first item, every third of
    // those for the second.
    advance(std::ceil(ns::Clock::now()) - ns::Clock::now());
    ASSERT_EQ(std::floor(ns::Clock::now()), ns::Clock::now());
    constexpr int kStepsASecond = 16;
    int lastOfSecond = 0;
    for (int step = 1; step <= 3 * kStepsASecond; ++step) {
        SCOPED_TRACE(step);
        const std::string before[] = { reading(0), reading(1) };
        first->downloadPercent = static_cast<float>(step) / 100;
        first->downloadSpeed = static_cast<float>(step);
        postProgress(first);
        if (step % 3 == 0) {
            lastOfSecond = step;
            second->downloadPercent = static_cast<float>(step) / 100;
            postProgress(second);
        }
        advance(1.0 / kStepsASecond);
        const bool wholeSecond = step % kStepsASecond == 0;
        EXPECT_EQ(reading(0) != before[0], wholeSecond) << reading(0);
        EXPECT_EQ(reading(1) != before[1], wholeSecond) << reading(1);
        if (wholeSecond) {
            EXPECT_EQ(row(0)->progressLabel()->text(), ns::format("%d.00%%", step));
            EXPECT_NE(row(0)->infoLabel()->text().find(ns::format("| %d.00KB/s |", step)), std::string::npos)
                << row(0)->infoLabel()->text();
            EXPECT_EQ(row(1)->progressLabel()->text(), ns::format("%d.00%%", lastOfSecond));
        }
    }
}

// A download that ends shows so at once, whatever progress waits to be shown: whole, given up, with a dead
// link, paused.
TEST_F(DownloadQueuePaneTest, ADownloadThatEndsShowsItAtOnce)
{
    struct Case {
        const char* what;
        std::function<void(AppUpdateInfo&)> end;
        bool deadLinkNotice;
        std::string progress;
        std::string line;
        std::string mark;
    };
    const Case cases[] = {
        { "whole", [](AppUpdateInfo& item) { item.downloadPercent = 1; }, false, "100.00%", "1.91M | 100.00KB/s | 00:00:00", "" },
        { "given up",
            [](AppUpdateInfo& item) {
                item.isDownloadFailed = true;
                item.setState(DownloadItemStatePaused);
            },
            false, "60.00%", "1.91M | ", DownloadingCellViewiPhone::kDownloadFailedText },
        { "dead link", [](AppUpdateInfo& item) { item.isInvalidUrl = true; }, true, "60.00%", "1.91M | ",
            DownloadingCellViewiPhone::kInvalidURLText },
        { "paused", [](AppUpdateInfo& item) { item.setState(DownloadItemStatePaused); }, false, "60.00%", "1.91M | 暂停中", "" },
    };
    std::uint64_t appId = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        my_videos_tests::emptyLists();
        auto item = queue(appId++, DownloadItemStateDownloading);
        pane->loadingTableReload();
        const auto cell = row(0);
        ASSERT_TRUE(cell && cell->app() == item);
        item->downloadPercent = 0.6f;
        postProgress(item);
        ASSERT_EQ(cell->progressLabel()->text(), "50.00%") << "the progress waits for the next whole second";

        c.end(*item);
        if (c.deadLinkNotice)
            ns::postNotice(notice::kDownloadInvalidURL, item);
        else
            postProgress(item);
        for (const bool afterTheSecond : { false, true }) {
            if (afterTheSecond)
                advance(1);
            EXPECT_EQ(cell->progressLabel()->text(), c.progress);
            EXPECT_EQ(cell->infoLabel()->text(), c.line);
            EXPECT_EQ(cell->alertLabel()->text(), c.mark);
        }
    }
}

// While the pane edits, a row's content moves 22 points right to make room for the delete control, and the
// bar and the size line give up those 22 points at their right end, so that the bar still ends before the
// button (the percentage label stops at the bar's end). The row follows the pane both when it is made while
// the pane edits and when the pane starts or stops editing while it shows.
TEST_F(DownloadQueuePaneTest, WhileThePaneEditsRowsMakeRoomForTheDeleteControlAndEndBeforeTheButton)
{
    auto half = queue(1, DownloadItemStateDownloading);
    auto whole = queue(2, DownloadItemStateDownloading);
    whole->setDownloadSize(whole->totalSize);
    struct Case {
        bool editing;
        bool reload;
        double combineX;
        double barWidth;
        double halfLabelX;
        double wholeLabelX;
    };
    const Case cases[] = {
        { true, true, 32, 173, 149.5, 199 },
        { false, true, 10, 195, 160.5, 221 },
        { true, false, 32, 173, 149.5, 199 },
        { false, false, 10, 195, 160.5, 221 },
    };
    pane->loadingTableReload();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.editing ? "editing" : "not editing") + (c.reload ? ", reloaded" : ", switched while shown"));
        pane->setEditing(c.editing, false);
        if (c.reload)
            pane->loadingTableReload();
        for (std::int64_t index : { 0, 1 }) {
            auto cell = row(index);
            ASSERT_TRUE(cell);
            EXPECT_EQ(cell->combineView()->frame(), ui::Rect(c.combineX, 0, 235, 81));
            EXPECT_EQ(cell->progressBar()->frame(), ui::Rect(68, 29, c.barWidth, 9));
            const double fraction = index == 0 ? 0.5 : 1;
            EXPECT_DOUBLE_EQ(cell->progressBar()->pView()->frame().width(), c.barWidth * fraction);
            EXPECT_NEAR(cell->progressLabel()->frame().x(), index == 0 ? c.halfLabelX : c.wholeLabelX, 0.001);
            EXPECT_EQ(cell->infoLabel()->frame(), ui::Rect(68, 46, 210 - (c.combineX - 10), 12));
            // The button keeps its place, and the bar and its label end before it.
            EXPECT_EQ(cell->pauseBtn()->frame(), ui::Rect(276, 13, 40, 40));
            EXPECT_LE(c.combineX + cell->progressBar()->frame().maxX(), cell->pauseBtn()->frame().minX());
            EXPECT_LE(c.combineX + cell->progressLabel()->frame().maxX(), cell->pauseBtn()->frame().minX());
            EXPECT_EQ(static_cast<bool>(cell->editingControl()), c.editing);
        }
    }
}

// While the pane edits (as the screen's "编 辑" has it), every row shows the delete control; its tap shows the
// row's delete button, and that button deletes the item as a swipe does: told to pause first while it
// downloads, out of the engine's queue, its file and its stored row gone; the rows follow on the main loop and
// the pane goes on editing.
TEST_F(DownloadQueuePaneTest, InEditingTheDeleteControlAndItsButtonDeleteTheItemItsFileAndItsRow)
{
    auto keep = queue(100, DownloadItemStateWaiting);
    auto item = queue(1, DownloadItemStateDownloading);
    pane->setEditing(true, true);
    pane->loadingTableReload();
    ASSERT_EQ(pane->numberOfRowsInSection(0), 2);
    ASSERT_TRUE(row(0)->editingControl());
    ASSERT_TRUE(row(1)->editingControl());
    ASSERT_EQ(row(1)->app(), item);

    tap(row(1)->editingControl());
    const auto button = row(1)->deleteConfirmationButton();
    ASSERT_TRUE(button);
    EXPECT_EQ(button->titleForState(ui::ControlStates::Normal), ui::systemCaption("Delete"));
    EXPECT_TRUE(queued(item)) << "the control alone deletes nothing";

    NoticeRecorder recorder({ notice::kPauseDownload, notice::kDownloadingInfoUpdate });
    tap(button);
    std::vector<std::string> names;
    for (const auto& notice : recorder.notices())
        names.push_back(notice.name);
    EXPECT_EQ(names, (std::vector<std::string> { notice::kPauseDownload, notice::kDownloadingInfoUpdate }));
    EXPECT_FALSE(queued(item));
    EXPECT_FALSE(ns::FileManager::defaultManager().fileExistsAtPath(filePath(item)));
    EXPECT_FALSE(stored(item));
    EXPECT_TRUE(queued(keep));
    EXPECT_TRUE(stored(keep));
    spinUntil([&] { return pane->numberOfRowsInSection(0) == 1; }, "the pane reloaded");
    EXPECT_EQ(row(0)->app(), keep);
    EXPECT_TRUE(pane->isEditing());
    EXPECT_TRUE(row(0)->editingControl());
}

// The screen reloads the rows whenever the engine changes an item's state (waiting to downloading, as a
// transfer starts) or its lists. A row's delete button, swiped or shown through its delete control while the
// pane edits, stays on its item across that reload, following it to its new row, so that the user's tap on it
// still deletes that item; it goes with an item that left the queue.
TEST_F(DownloadQueuePaneTest, AShownDeleteButtonStaysOnItsItemAcrossAReload)
{
    struct Case {
        const char* what;
        bool editing;
        bool rowAboveLeaves;
    };
    const Case cases[] = {
        { "swiped, the item starts downloading", false, false },
        { "while editing, the item starts downloading", true, false },
        { "swiped, the row above leaves", false, true },
        { "while editing, the row above leaves", true, true },
    };
    std::uint64_t appId = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        my_videos_tests::emptyLists();
        auto above = queue(appId++, DownloadItemStateDownloading);
        auto item = queue(appId++, DownloadItemStateWaiting);
        auto below = queue(appId++, DownloadItemStateWaiting);
        pane->setEditing(c.editing, false);
        pane->loadingTableReload();
        ASSERT_EQ(row(1)->app(), item);
        if (c.editing) {
            tap(row(1)->editingControl());
        } else {
            ASSERT_TRUE(pane->swipeRowAtIndexPath(ui::IndexPath { 0, 1 }));
        }
        ASSERT_TRUE(row(1)->deleteConfirmationButton());

        item->setState(DownloadItemStateDownloading);
        if (c.rowAboveLeaves) {
            ASSERT_TRUE(engine().removeQueuedItem(above));
        }
        pane->loadingTableReload();

        const std::int64_t itemRow = c.rowAboveLeaves ? 0 : 1;
        ASSERT_EQ(row(itemRow)->app(), item);
        EXPECT_EQ(pane->indexPathForRowShowingDeleteButton(), (ui::IndexPath { 0, itemRow }));
        for (const auto& cell : pane->visibleCells())
            EXPECT_EQ(static_cast<bool>(cell->deleteConfirmationButton()), cell == row(itemRow));
        const auto button = row(itemRow)->deleteConfirmationButton();
        ASSERT_TRUE(button);
        tap(button);
        EXPECT_FALSE(queued(item));
        EXPECT_TRUE(queued(below));
        EXPECT_EQ(pane->isEditing(), c.editing);
    }

    // The item whose button showed left the queue: no row shows one.
    my_videos_tests::emptyLists();
    pane->setEditing(false, false);
    auto item = queue(appId++, DownloadItemStateWaiting);
    auto other = queue(appId++, DownloadItemStateWaiting);
    pane->loadingTableReload();
    ASSERT_TRUE(pane->swipeRowAtIndexPath(ui::IndexPath { 0, 0 }));
    ASSERT_TRUE(engine().removeQueuedItem(item));
    pane->loadingTableReload();
    ASSERT_EQ(row(0)->app(), other);
    EXPECT_FALSE(pane->indexPathForRowShowingDeleteButton().has_value());
    EXPECT_FALSE(row(0)->deleteConfirmationButton());
}

} // namespace queue_pane_tests
