// The app lists as pictures: the phone app-list page, the app grid in both tile sizes, the topic grid, the
// topic carousel with its dots and the related-apps strip, each built over the local services and written
// into the build's pictures/appdeals folder for a person to look at, in the day theme (NAME.png) and the
// night theme (NAME-night.png). Each day picture is read back where it must show what the view loaded: the
// icons and topic pictures from the services painted, not the bundle's placeholder, white or grey; the topic
// grid's titles in their gradient's colours in both themes; the strip's first name whole.

#include "pictures/PictureFile.h"
#include "stage/ServicesWindowFixture.h"

#include "appdeals/AlbumImageListRequestView.h"
#include "appdeals/AlbumListView.h"
#include "appdeals/AlbumListViewItem.h"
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
#include "uikit/Label.h"
#include "uikit/TableView.h"
#include "widgets/AsyncImageView.h"
#include "widgets/GradualChangeLabel.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <array>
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

// A view's frame in the window, in the picture's pixels (twice the points): x0, y0, x1, y1.
std::array<int, 4> pixelsOf(const ns::Ref<ui::View>& view)
{
    const ui::Rect frame = view->convertRectToView(view->bounds(), nullptr);
    return { static_cast<int>(frame.minX() * 2), static_cast<int>(frame.minY() * 2), static_cast<int>(frame.maxX() * 2),
        static_cast<int>(frame.maxY() * 2) };
}

// The pixels of a rectangle (x0, y0, x1, y1) that are near the colour.
int pixelsNear(const PictureFile& file, const std::array<int, 4>& area, Pixel colour, int tolerance)
{
    int count = 0;
    for (int y = area[1]; y < area[3]; ++y)
        for (int x = area[0]; x < area[2]; ++x)
            count += file.at(x, y).isNear(colour, tolerance);
    return count;
}

// The brightest grey of a band of rows of the rectangle.
int brightestIn(const PictureFile& file, const std::array<int, 4>& area, int fromY, int toY)
{
    int brightest = 0;
    for (int y = fromY; y < toY; ++y)
        for (int x = area[0]; x < area[2]; ++x) {
            const Pixel pixel = file.at(x, y);
            if (pixel.isNear(Pixel { pixel.red, pixel.red, pixel.red }, 2))
                brightest = std::max(brightest, pixel.red);
        }
    return brightest;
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

    // The titles are painted in the gradient their labels make: dark red by day; by night from near white at
    // the top to a lighter grey at the bottom (not the flat grey of a picture without pixels).
    ns::Ref<AlbumListViewItem> item;
    for (const auto& subview : grid->subviews())
        if (!item)
            item = std::dynamic_pointer_cast<AlbumListViewItem>(subview);
    ASSERT_TRUE(item);
    const auto title = pixelsOf(item->lab_Title);
    EXPECT_GT(pixelsNear(*file, title, Pixel { 100, 10, 0 }, 12), 100) << "the day title's colour";
    const PictureFile night(std::string(kPicturesDir) + "/topic-grid-night.png");
    ASSERT_TRUE(night.loaded());
    // The text's line is as high as its label (25 points in a 30-point line): its glyphs' tops lie in the
    // label's upper half, its baseline in the lower.
    const int middle = (title[1] + title[3]) / 2;
    const int top = brightestIn(night, title, title[1], middle);
    const int bottom = brightestIn(night, title, middle + (title[3] - middle) / 2, title[3]);
    EXPECT_GE(top, 230) << "the night title's top";
    EXPECT_GE(bottom, 185) << "the night title's bottom";
    EXPECT_GT(top, bottom + 15) << "a gradient from top to bottom";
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
    // A name longer than its label, so that the strip shows it shortened.
    apps.front()->Title = "口袋翻译专业版离线词典";

    auto strip = std::static_pointer_cast<AlsoBoughtView_iphone>(
        ns::alloc<AlsoBoughtView_iphone>()->initWithFrame(ui::Rect(0, 20, 320, 110)));
    auto screen = screenWith(strip, ui::Size(320, 200));
    strip->loadAppArray(apps);
    const auto icons = asyncImagesIn(strip);
    ASSERT_EQ(icons.size(), apps.size());
    ASSERT_TRUE(spinUntil([&] { return iconsShown(icons); }, "the strip's icons"));

    const auto file = picture(screen, "related-apps-phone");
    expectPainted(*file, middleInWindow(icons.front()), "the first related app's icon");

    // The first name, shortened to fit its label, is painted as far into its label as the same label painted
    // alone where nothing clips it: the strip's scroll area, which clips at that label's left edge, cuts off
    // nothing of it.
    auto name = std::dynamic_pointer_cast<ui::Label>(strip->scrollView->subviews()[1]);
    ASSERT_TRUE(name);
    ASSERT_NE(name->displayedLines().front(), name->text()) << "the name is shortened";
    const auto inStrip = pixelsOf(name);
    const auto stripInk = file->inkBounds(inStrip[0] - 20, inStrip[1], inStrip[2], inStrip[3]);

    auto alone = std::static_pointer_cast<ui::Label>(ns::alloc<ui::Label>()->initWithFrame(ui::Rect(100, 50, name->bounds().width(), name->bounds().height())));
    alone->setFont(name->font());
    alone->setTextAlignment(name->textAlignment());
    alone->setTextColor(name->textColor());
    alone->setText(name->text());
    const std::string path = std::string(kPicturesDir) + "/related-apps-name-alone.png";
    const auto aloneScreen = screenWith(alone, ui::Size(320, 200));
    ASSERT_TRUE(console::ScreenPicture::write(aloneScreen, path));
    const PictureFile aloneFile(path);
    const auto inAlone = pixelsOf(alone);
    const auto aloneInk = aloneFile.inkBounds(inAlone[0] - 20, inAlone[1], inAlone[2] + 20, inAlone[3]);
    EXPECT_GE(aloneInk[0], inAlone[0]) << "the name stays inside its label";
    EXPECT_LE(aloneInk[2], inAlone[2]) << "the name stays inside its label";
    EXPECT_EQ(stripInk[0] - inStrip[0], aloneInk[0] - inAlone[0]) << "the first letter is whole";
    EXPECT_EQ(stripInk[2] - inStrip[0], aloneInk[2] - inAlone[0]);
}

} // namespace
