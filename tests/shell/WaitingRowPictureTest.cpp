// The store's phone row for an item waiting in the queue, which no screen of the installer lists (its queue
// shows waiting items in the download rows, with their bar and button): filled from an item and emptied for
// reuse, and written as a picture into the build's pictures/installer folder for a person to look at.

#include "ShellFixture.h"
#include "pictures/PictureFile.h"

#include "console/ScreenPicture.h"
#include "core/AsyncImageViewBase.h"
#include "installer/storeapps/WaitingCellViewiPhone.h"
#include "models/AppUpdateInfo.h"
#include "uikit/Application.h"
#include "uikit/Label.h"
#include "uikit/Window.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using testing_support::PictureFile;

class WaitingRowPictureTest : public shell_tests::ShellFixture {};

TEST_F(WaitingRowPictureTest, TheRowShowsTheItemAndEmptiesForReuse)
{
    ui::Application::sharedApplication().statusBarHidden = true;
    auto screen = std::static_pointer_cast<ui::Window>(ns::alloc<ui::Window>()->initWithFrame(ui::Rect(0, 0, 320, 81)));
    screen->setBackgroundColor(ui::Color::whiteColor());
    auto row = std::static_pointer_cast<WaitingCellViewiPhone>(
        ns::alloc<WaitingCellViewiPhone>()->initWithStyle(ui::TableViewCellStyle::Default, WaitingCellViewiPhone::kReuseIdentifier));
    row->setFrame(ui::Rect(0, 0, 320, 81));
    screen->addSubview(row);
    screen->makeKeyAndVisible();

    auto item = ns::alloc<AppUpdateInfo>()->init();
    item->appName = "随手笔记 &amp; 记账";
    item->version = "2.1";
    item->setAppSize("12.50M");
    item->iconUrl = "http://127.0.0.1:9/icon.png";
    row->reloadNewData(item);
    EXPECT_EQ(row->titleLabel()->text(), "随手笔记 & 记账");
    EXPECT_EQ(row->infoLabel()->text(), "版本 2.1 (12.50M)");
    ASSERT_TRUE(row->logo());
    EXPECT_EQ(row->logo()->superview(), row->combineView());
    // A second item replaces the first one's icon view rather than stacking another.
    row->reloadNewData(item);
    EXPECT_EQ(row->combineView()->subviews().size(), 4u) << "the default picture, the icon and the two labels";

    const std::string folder = ZELVANO_PICTURES_DIR "/installer";
    std::filesystem::create_directories(folder);
    ASSERT_TRUE(console::ScreenPicture::write(screen, folder + "/waiting-row.png"));
    PictureFile picture(folder + "/waiting-row.png");
    ASSERT_TRUE(picture.loaded());
    // The name and the line are inked beside the icon.
    EXPECT_GT(picture.darkPixels(2 * 78, 2 * 11, 2 * 238, 2 * 27), 50) << "the name";
    EXPECT_GT(picture.darkPixels(2 * 78, 2 * 40, 2 * 238, 2 * 60), 20) << "the version and size";

    row->clearOldData();
    EXPECT_EQ(row->logo(), nullptr);
    EXPECT_EQ(row->titleLabel()->text(), "");
    EXPECT_EQ(row->infoLabel()->text(), "");
    EXPECT_EQ(row->combineView()->subviews().size(), 3u);
}

} // namespace
