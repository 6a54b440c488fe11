// The installer's tablet manager view as pictures, on a 1024 x 768 tablet screen, over the download engine's
// lists filled through its commands: the download queue on the left and the loaded packages on the right with
// both header buttons (manager.png), and the same with one loaded row expanded to show its action strip
// (manager-expanded.png), written into the build's pictures/installer folder for a person to look at. Each
// picture is read back where it must show the buttons, the header lines and the strip painted.

#include "pictures/PictureFile.h"
#include "stage/ServicesWindowFixture.h"

#include "SDK/SQLiteHelper/SQLiteHelper.h"
#include "catalogue/CachedVideoRecord.h"
#include "console/ScreenPicture.h"
#include "core/AppFilePathHelper.h"
#include "core/FilePathHelper.h"
#include "device/Settings.h"
#include "downloads/DownloadManager.h"
#include "foundation/Bundle.h"
#include "foundation/FileManager.h"
#include "foundation/PathText.h"
#include "foundation/RunLoop.h"
#include "foundation/Sandbox.h"
#include "installer/tablet/AppLoadedTableView.h"
#include "installer/tablet/DownloadManagerView.h"
#include "models/AppUpdateInfo.h"
#include "models/DownloadItemState.h"
#include "models/Notices.h"
#include "uikit/Application.h"
#include "uikit/Button.h"
#include "uikit/Window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

namespace {

using testing_support::PictureFile;
using testing_support::Pixel;

class InstallerTabletPicturesTest : public testing_support::ServicesWindowFixture {
protected:
    void SetUp() override
    {
        ServicesWindowFixture::SetUp();
        device::Settings::shared().setValue("DeviceIdiom", ns::Value(std::int64_t(1)));
        device::Settings::shared().setValue("ScreenWidth", ns::Value(std::int64_t(1024)));
        device::Settings::shared().setValue("ScreenHeight", ns::Value(std::int64_t(768)));
        ui::Application::sharedApplication().statusBarHidden = true;
        ui::Application::sharedApplication().becomeActive();
        FilePathHelper::getInstance();
        AppFilePathHelper::getInstance();
        const auto seed = ns::Bundle::mainBundle().pathForResource("ZelvanoDB", "data");
        const std::string path = ns::stringByAppendingPathComponent(ns::Sandbox::documentsPath(), "ZelvanoDB.data");
        ASSERT_TRUE(seed && ns::FileManager::defaultManager().copyItemAtPath(*seed, path));
        ASSERT_TRUE(SQLiteHelper::getInstance().openDatabase(path));
        std::filesystem::create_directories(kPicturesDir);
    }

    static DownloadManager& engine() { return DownloadManager::getInstance(); }

    static ns::Ref<AppUpdateInfo> item(std::uint64_t appId, const std::string& name)
    {
        auto made = CachedVideoRecord::makeItem(appId, name, 10, "http://127.0.0.1:9/videos/" + std::to_string(appId) + ".mp4");
        made->setAppSize("356.20M");
        return made;
    }
    // Queued by the engine's start, then shown as a transfer in the state given, some of it downloaded.
    void queue(std::uint64_t appId, const std::string& name, std::int32_t state, std::uint64_t downloaded)
    {
        auto queued = item(appId, name);
        engine(); // the engine hears the bus from its creation on
        ns::postNotice(notice::kStartDownload, queued);
        ASSERT_TRUE(spinUntil([&] {
            const auto list = engine().downloadingItems();
            return std::find(list.begin(), list.end(), queued) != list.end();
        }, "queued"));
        queued->totalSize = 373500000;
        queued->downloadSpeed = state == DownloadItemStateDownloading ? 512 : 0;
        queued->setDownloadSize(downloaded);
        queued->setState(state);
    }
    // In the install step, and (when finished) moved on into the local list in the state given.
    static void load(std::uint64_t appId, const std::string& name, std::optional<std::int32_t> finishedState)
    {
        auto loaded = item(appId, name);
        ASSERT_TRUE(engine().addApp2InstallingArray(loaded));
        if (!finishedState)
            return;
        ASSERT_TRUE(engine().moveToLocalList(loaded, false));
        loaded->setState(*finishedState);
    }

    // The view on a window of the whole screen, its lists loaded.
    void show()
    {
        screen = std::static_pointer_cast<ui::Window>(ns::alloc<ui::Window>()->initWithFrame(ui::Rect(0, 0, 1024, 768)));
        view = std::static_pointer_cast<DownloadManagerView>(ns::alloc<DownloadManagerView>()->initWithFrame(ui::Rect(0, 0, 1024, 768)));
        screen->addSubview(view);
        view->loadingTableReload();
        view->loadedTableReload();
        screen->layoutIfNeeded();
    }
    std::unique_ptr<PictureFile> picture(const std::string& name)
    {
        const std::string path = std::string(kPicturesDir) + "/" + name + ".png";
        EXPECT_TRUE(console::ScreenPicture::write(screen, path)) << path;
        auto file = std::make_unique<PictureFile>(path);
        EXPECT_TRUE(file->loaded()) << path;
        return file;
    }
    void TearDown() override
    {
        view = nullptr;
        screen = nullptr;
        ServicesWindowFixture::TearDown();
    }

    static constexpr const char* kPicturesDir = ZELVANO_PICTURES_DIR "/installer";
    ns::Ref<ui::Window> screen;
    ns::Ref<DownloadManagerView> view;
};

// The header buttons' green face, the header lines' green strip.
bool isGreen(const Pixel& pixel)
{
    return pixel.green > pixel.red + 20 && pixel.green > pixel.blue + 20;
}

TEST_F(InstallerTabletPicturesTest, ManagerViewWithAnExpandedRow)
{
    queue(1, "星际远航", DownloadItemStateDownloading, 186750000);
    queue(2, "大漠孤烟 第12集", DownloadItemStateWaiting, 0);
    queue(3, "山海经奇谈", DownloadItemStatePaused, 74700000);
    load(10, "城南旧事", std::nullopt);
    load(11, "海上明月", DownloadItemStateUnverified);
    load(12, "快乐星球工具箱", DownloadItemStateUnsupported);
    load(13, "天天记账", DownloadItemStateLocalPackage);
    show();
    ASSERT_EQ(view->editBtn()->superview(), view);
    ASSERT_EQ(view->deleteAllBtn()->superview(), view);

    const auto plain = picture("manager");
    EXPECT_TRUE(isGreen(plain->atPoint(429, 44))) << "the edit button " << plain->atPoint(429, 44);
    EXPECT_TRUE(isGreen(plain->atPoint(940, 44))) << "the clear-all button " << plain->atPoint(940, 44);
    EXPECT_TRUE(isGreen(plain->atPoint(100, 35))) << "the queue's header line " << plain->atPoint(100, 35);
    EXPECT_TRUE(isGreen(plain->atPoint(700, 35))) << "the loaded header line " << plain->atPoint(700, 35);

    // The first local row (section 1, under the processing row) expands.
    view->loadedTable()->tapRowAtIndexPath(ui::IndexPath { 1, 1 });
    screen->layoutIfNeeded();
    const auto expanded = picture("manager-expanded");
    const ui::Rect strip = view->loadedTable()->rectForRowAtIndexPath(ui::IndexPath { 1, 1 });
    const double tileY = 30 + strip.y() - view->loadedTable()->contentOffset().y + 90 + 6 + 35;
    const Pixel deleteTile = expanded->atPoint(536 + 60 + 8, tileY);
    const Pixel reinstallTile = expanded->atPoint(536 + 195 + 8, tileY);
    EXPECT_TRUE(deleteTile.red > 150 && deleteTile.green < 110) << "the red delete tile " << deleteTile;
    EXPECT_TRUE(reinstallTile.blue > 150 && reinstallTile.red < 110) << "the blue re-install tile " << reinstallTile;
}

} // namespace
