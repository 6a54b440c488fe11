// The app lists as pictures: the phone app-list page, the app grid in both tile sizes, the topic grid, the
// topic carousel with its dots and the related-apps strip, each built over the local services and written
// into the build's pictures/appdeals folder for a person to look at, in the day theme (NAME.png) and the
// night theme (NAME-night.png). Each day picture is read back where it must show what the view loaded: the
// icons and topic pictures from the services painted, not the bundle's placeholder, white or grey.

#include "pictures/PictureFile.h"
#include "stage/ServicesWindowFixture.h"

#include "appdeals/AlbumImageListRequestView.h"
#include "appdeals/AlbumListView.h"
#include "appdeals/AlsoBoughtView_iphone.h"
#include "appdeals/AppListTableView.h"
#include "appdeals/AppViewController_iphone.h"
#include "appdeals/AppView_iphone.h"
#include "appdeals/DataTableItem.h"
#include "appdeals/DataTableView.h"
#include "console/ScreenPicture.h"
#include "core/ConfigCfgManager.h"
#include "core/ThemeInfo.h"
#include "core/UIThemeDelegate.h"
#include "device/Settings.h"
#include "foundation/FileManager.h"
#include "foundation/NotificationCenter.h"
#include "services/AppObject.h"
#include "services/Topic.h"
#include "services/TopicJsonParser.h"
#include "uikit/Application.h"
#include "uikit/Image.h"
#include "uikit/TableView.h"
#include "widgets/AsyncImageView.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using testing_support::PictureFile;
using testing_support::Pixel;

class AppDealsPicturesTest : public testing_support::ServicesWindowFixture {
protected:
    void SetUp() override
    {
        ServicesWindowFixture::SetUp();
        ui::Application::sharedApplication().statusBarHidden = true;
        applyTheme(nullptr, ThemeInfo::kDay);
        std::filesystem::create_directories(kPicturesDir);
    }

    // Makes the theme the current one and hands it to the view (which hands it on to its subviews).
    static void applyTheme(const ns::Ref<ui::View>& view, std::int32_t code)
    {
        auto theme = ns::alloc<ThemeInfo>()->init();
        theme->theme = code;
        ConfigCfgManager::singleton().currentTheme = theme;
        if (auto themed = std::dynamic_pointer_cast<UIThemeDelegate>(view))
            themed->chanageTheme(theme);
    }

    // A window of the screen's size in points, the screen set to it, with the view on a white ground.
    ns::Ref<ui::Window> screenWith(const ns::Ref<ui::View>& view, ui::Size size)
    {
        device::Settings::shared().setValue("ScreenWidth", ns::Value(size.width));
        device::Settings::shared().setValue("ScreenHeight", ns::Value(size.height));
        auto screen = std::static_pointer_cast<ui::Window>(ns::alloc<ui::Window>()->initWithFrame(ui::Rect(ui::Point(0, 0), size)));
        screen->setBackgroundColor(ui::Color::whiteColor());
        screen->addSubview(view);
        return screen;
    }

    // Writes the picture of the window, whose first subview is the view shown, in the night theme as
    // NAME-night.png and in the day theme as NAME.png, and reads the day one back.
    std::unique_ptr<PictureFile> picture(const ns::Ref<ui::Window>& screen, const std::string& name)
    {
        const ns::Ref<ui::View> shown = screen->subviews().front();
        const std::string path = std::string(kPicturesDir) + "/" + name;
        applyTheme(shown, ThemeInfo::kNight);
        EXPECT_TRUE(console::ScreenPicture::write(screen, path + "-night.png")) << path;
        applyTheme(shown, ThemeInfo::kDay);
        EXPECT_TRUE(console::ScreenPicture::write(screen, path + ".png")) << path;
        auto file = std::make_unique<PictureFile>(path + ".png");
        EXPECT_TRUE(file->loaded()) << path;
        return file;
    }

    // The topics of the local topic feed.
    std::vector<ns::Ref<Topic>> topics()
    {
        httplib::Client client("127.0.0.1", services().port());
        auto reply = client.Get("/hub460/iphonetopic.html");
        EXPECT_TRUE(reply && reply->status == 200);
        std::vector<ns::Ref<Topic>> made;
        if (!reply)
            return made;
        for (const auto& element : TopicJsonParser::getTopicList(ns::Data(reply->body.begin(), reply->body.end())))
            made.push_back(element.asObject<Topic>());
        return made;
    }

    std::string appListAddress(const char* category) const
    {
        return services().baseAddress() + "/hub460/iphoneservicev2/" + category + "-0-0-1.html";
    }

    // Every one of the image views shows its picture from the services, not the placeholder of the bundle.
    static bool iconsShown(const std::vector<ns::Ref<AsyncImageView>>& icons)
    {
        for (const auto& icon : icons)
            if (!icon->image() || !icon->image()->name().empty())
                return false;
        return !icons.empty();
    }

    static constexpr const char* kPicturesDir = ZELVANO_PICTURES_DIR "/appdeals";
};

// An icon's middle is painted in the icon's colours: neither the white ground nor the grey box of an image
// without pixels.
void expectPainted(const PictureFile& file, ui::Point pointInWindow, const char* what)
{
    const Pixel pixel = file.atPoint(pointInWindow.x, pointInWindow.y);
    EXPECT_NE(pixel, testing_support::kWhite) << what;
    EXPECT_FALSE(pixel.isNear(Pixel { 238, 238, 238 }, 8)) << what << " " << pixel;
}

std::vector<ns::Ref<AsyncImageView>> asyncImagesIn(const ns::Ref<ui::View>& root)
{
    std::vector<ns::Ref<AsyncImageView>> found;
    std::vector<ns::Ref<ui::View>> pending { root };
    while (!pending.empty()) {
        auto view = pending.back();
        pending.pop_back();
        if (auto image = std::dynamic_pointer_cast<AsyncImageView>(view); image && !view->isHidden())
            found.push_back(image);
        for (const auto& subview : view->subviews())
            pending.push_back(subview);
    }
    return found;
}

ui::Point middleInWindow(const ns::Ref<ui::View>& view)
{
    const ui::Rect frame = view->convertRectToView(view->bounds(), nullptr);
    return ui::Point(frame.midX(), frame.midY());
}

TEST_F(AppDealsPicturesTest, PhoneAppListPage)
{
    auto page = ns::alloc<AppViewController_iphone>();
    page->initWithFrame(ui::Rect(0, 0, 320, 480));
    auto screen = screenWith(page->view(), ui::Size(320, 480));
    ns::NotificationCenter::defaultCenter().postNotificationName("Notification_CategoryChanged", ns::Value("12##工具##工具##0##0"));
    ASSERT_TRUE(spinUntil([&] { return page->appview->appList->datasource.size() == 30; }, "the first page"));
    screen->layoutIfNeeded();
    const auto icons = asyncImagesIn(page->appview->appList->appTableView);
    ASSERT_TRUE(spinUntil([&] { return iconsShown(icons); }, "the visible rows' icons"));

    const auto file = picture(screen, "app-list-phone");
    expectPainted(*file, middleInWindow(icons.front()), "the first row's icon");
}

TEST_F(AppDealsPicturesTest, AppGridInBothTileSizes)
{
    for (const std::int32_t sizeMode : { 0, 1 }) {
        SCOPED_TRACE(sizeMode);
        ConfigCfgManager::singleton().sizemodel = sizeMode;
        auto grid = std::static_pointer_cast<AppListTableView>(ns::alloc<AppListTableView>()->initWithFrame(ui::Rect(0, 0, 1024, 700)));
        auto screen = screenWith(grid, ui::Size(1024, 700));
        grid->SetRequestAddress(appListAddress("15"), true);
        grid->RefreshView();
        ASSERT_TRUE(spinUntil([&] { return grid->datasource.size() == 30; }, "the first page"));
        screen->layoutIfNeeded();
        const auto icons = asyncImagesIn(grid->appTableView);
        ASSERT_TRUE(spinUntil([&] { return iconsShown(icons); }, "the visible tiles' icons"));

        const auto file = picture(screen, sizeMode == 0 ? "app-grid-large" : "app-grid-small");
        expectPainted(*file, middleInWindow(icons.front()), "a tile's icon");
    }
}

TEST_F(AppDealsPicturesTest, TopicGrid)
{
    auto grid = std::static_pointer_cast<AlbumListView>(ns::alloc<AlbumListView>()->initWithFrame(ui::Rect(0, 0, 880, 700)));
    auto screen = screenWith(grid, ui::Size(880, 700));
    grid->RefreshByArray(topics());
    const auto pictures = asyncImagesIn(grid);
    ASSERT_FALSE(pictures.empty());
    ASSERT_TRUE(spinUntil([&] { return iconsShown(pictures); }, "the topic pictures"));

    const auto file = picture(screen, "topic-grid");
    expectPainted(*file, middleInWindow(pictures.front()), "a topic's picture");
}

TEST_F(AppDealsPicturesTest, TopicCarouselWithItsDots)
{
    auto carousel = std::static_pointer_cast<AlbumImageListRequestView>(
        ns::alloc<AlbumImageListRequestView>()->initWithFrame(ui::Rect(0, 0, 320, 160)));
    auto screen = screenWith(carousel, ui::Size(320, 200));
    carousel->urladdress = services().baseAddress() + "/hub460/iphonetopic.html";
    carousel->RequestImageList();
    ASSERT_TRUE(spinUntil([&] { return carousel->ImageRealCount > 0; }, "the topics"));
    const auto pictures = asyncImagesIn(carousel->picScroll);
    ASSERT_TRUE(spinUntil([&] { return iconsShown(pictures); }, "the topic pictures"));

    const auto file = picture(screen, "topic-carousel");
    expectPainted(*file, ui::Point(160, 60), "the topic on show");
}

TEST_F(AppDealsPicturesTest, RelatedAppsStrip)
{
    auto list = std::static_pointer_cast<AppListTableView>(ns::alloc<AppListTableView>()->initWithFrame(ui::Rect(0, 0, 1024, 700)));
    list->SetRequestAddress(appListAddress("16"), true);
    list->RefreshView();
    ASSERT_TRUE(spinUntil([&] { return list->datasource.size() == 30; }, "the apps"));
    const std::vector<ns::Ref<AppObject>> apps(list->datasource.begin(), list->datasource.begin() + 6);

    auto strip = std::static_pointer_cast<AlsoBoughtView_iphone>(
        ns::alloc<AlsoBoughtView_iphone>()->initWithFrame(ui::Rect(0, 20, 320, 110)));
    auto screen = screenWith(strip, ui::Size(320, 200));
    strip->loadAppArray(apps);
    const auto icons = asyncImagesIn(strip);
    ASSERT_EQ(icons.size(), apps.size());
    ASSERT_TRUE(spinUntil([&] { return iconsShown(icons); }, "the strip's icons"));

    const auto file = picture(screen, "related-apps-phone");
    expectPainted(*file, middleInWindow(icons.front()), "the first related app's icon");
}

} // namespace
