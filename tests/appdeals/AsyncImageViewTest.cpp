/*
 * Tests the caching image view. loadImageWithCache and loadCategoryWithCache look for a picture at
 * the path IconCacheHelper builds, either from the app id, update date and icon type, or from the
 * category name. On a hit they show the picture at once with no request; on a miss they fetch it
 * and save it at that path. A new update date empties that app's folder for the type before
 * fetching, and category pictures are saved only when the category folder exists. A name or date
 * that is not a single file name loads nothing, and the server's request count is how a hit is
 * told apart from a miss.
 */
#include "widgets/AsyncImageView.h"

#include "AsyncImageViewFixture.h"
#include "foundation/FileManager.h"
#include "foundation/Sandbox.h"
#include "uikit/Image.h"
#include "uikit/Layer.h"
#include "widgets/IconCacheHelper.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using appdeals_testing::AsyncImageViewFixture;
using appdeals_testing::pictureBytes;

// Two update dates in the format the cache helper expects; a different date names a different icon
// file.
constexpr const char* kOldDate = "2013/05/06 10:20:30";
constexpr const char* kNewDate = "2013/06/01 08:00:00";

class AsyncImageViewCacheTest : public AsyncImageViewFixture {
protected:
    // Every view gets the same 60 × 60 frame; views share nothing except the files on disk.
    ns::Ref<AsyncImageView> makeView()
    {
        auto view = ns::alloc<AsyncImageView>();
        view->initWithFrame(ui::Rect(0, 0, 60, 60));
        return view;
    }
    static bool exists(const std::string& path) { return ns::FileManager::defaultManager().fileExistsAtPath(path); }
    // Creates the parent folders (the path up to the last slash) and writes the fixture picture
    // there, as if an earlier load had cached it. A failed ASSERT in this void helper ends only
    // the helper, not the calling test.
    static void writePicture(const std::string& path)
    {
        const std::string bytes = pictureBytes();
        ASSERT_TRUE(ns::FileManager::defaultManager().createDirectoryAtPath(path.substr(0, path.rfind('/')), true));
        ASSERT_TRUE(ns::FileManager::defaultManager().createFileAtPath(path, ns::Data(bytes.begin(), bytes.end())));
    }
};

// The first view misses: it sets SavedPath to the icon path, fetches the picture and saves it. The
// second view finds the file and shows it synchronously, complete but not finished, so it answers
// no tap. The server still counts only one request.
TEST_F(AsyncImageViewCacheTest, AMissFetchesAndStoresTheIconAndAHitNeedsNoNetwork)
{
    const std::string icon = *IconCacheHelper::appIconPath(7, kOldDate, 0);
    auto first = makeView();
    first->loadImageWithCache(7, kOldDate, m_server.url("/ok.png"), 0);
    EXPECT_EQ(first->SavedPath, icon);
    ASSERT_TRUE(spinUntil([&] { return first->isLoadComplete; }, "the fetched icon"));
    EXPECT_TRUE(exists(icon));
    EXPECT_EQ(m_server.requestCount("/ok.png"), 1u);

    auto second = makeView();
    second->loadImageWithCache(7, kOldDate, m_server.url("/ok.png"), 0);
    EXPECT_TRUE(second->isLoadComplete);
    EXPECT_FALSE(second->isLoadFinished()) << "a cached icon answers no tap";
    EXPECT_FALSE(second->isLoading());
    ASSERT_NE(second->image(), nullptr);
    // The width of 40 comes from the fixture's 40 × 20 picture, which shows the image was decoded
    // from the cached file.
    EXPECT_EQ(second->image()->size().width, 40);
    EXPECT_EQ(m_server.requestCount("/ok.png"), 1u);
}

// Icons of types 0 and 1 exist under the old date. A load with the new date deletes the type-0
// icon before fetching, even though that fetch then fails with a 404. The app's type-0 folder is
// left empty while the type-1 icon stays, and a later successful fetch saves a single file named
// after the new date.
TEST_F(AsyncImageViewCacheTest, ANewUpdateDateReplacesTheOldIconOfThatTypeOnly)
{
    const std::string old0 = *IconCacheHelper::appIconPath(7, kOldDate, 0);
    const std::string old1 = *IconCacheHelper::appIconPath(7, kOldDate, 1);
    writePicture(old0);
    writePicture(old1);

    auto view = makeView();
    view->loadImageWithCache(7, kNewDate, m_server.url("/missing.png"), 0);
    EXPECT_FALSE(exists(old0)) << "emptied before the fetch";
    ASSERT_TRUE(spinUntil([&] { return !view->isLoading(); }, "the failed fetch"));
    // Only the app's own folder remains under the type-0 root.
    EXPECT_TRUE(IconCacheHelper::getSubDirectories(ns::Sandbox::cachesPath() + "/SmallIcons_0").size() == 1);
    EXPECT_TRUE(ns::FileManager::defaultManager().contentsOfDirectoryAtPath(ns::Sandbox::cachesPath() + "/SmallIcons_0/7").empty());
    EXPECT_TRUE(exists(old1));

    view->loadImageWithCache(7, kNewDate, m_server.url("/ok.png"), 0);
    ASSERT_TRUE(spinUntil([&] { return view->isLoadComplete; }, "the new icon"));
    EXPECT_EQ(ns::FileManager::defaultManager().contentsOfDirectoryAtPath(ns::Sandbox::cachesPath() + "/SmallIcons_0/7"),
        std::vector<std::string> { "2013-06-01-08-00-00.jpg" });
}

// The first load shows the picture but saves nothing, because the category folder does not exist
// yet. Once createCategoryFolder has run, a load saves the picture, and a third view finds it
// without any request, so only two requests reach the server.
TEST_F(AsyncImageViewCacheTest, CategoryPicturesAreSavedOnlyIntoAnExistingFolder)
{
    const std::string picture = *IconCacheHelper::categroyPath("games");
    auto view = makeView();
    view->loadCategoryWithCache("games", m_server.url("/ok.png"));
    ASSERT_TRUE(spinUntil([&] { return view->isLoadComplete; }, "the picture"));
    EXPECT_FALSE(exists(picture));

    ASSERT_TRUE(IconCacheHelper::createCategoryFolder());
    view->loadCategoryWithCache("games", m_server.url("/ok.png"));
    ASSERT_TRUE(spinUntil([&] { return !view->isLoading(); }, "the second load"));
    EXPECT_TRUE(exists(picture));

    auto cached = makeView();
    cached->loadCategoryWithCache("games", m_server.url("/ok.png"));
    EXPECT_FALSE(cached->isLoading());
    EXPECT_EQ(m_server.requestCount("/ok.png"), 2u);
}

// A category name containing path separators and a date with an embedded NUL are both rejected
// before any request is made or SavedPath is set.
TEST_F(AsyncImageViewCacheTest, ANameOrDateThatIsNotOneFileNameLoadsNothing)
{
    auto view = makeView();
    view->loadCategoryWithCache("../../Documents/x", m_server.url("/ok.png"));
    EXPECT_FALSE(view->isLoading());
    // The explicit length keeps the NUL inside the string; a plain literal would end at it.
    view->loadImageWithCache(7, std::string("bad\0date", 8), m_server.url("/ok.png"), 0);
    EXPECT_FALSE(view->isLoading());
    EXPECT_FALSE(view->SavedPath.has_value());
    EXPECT_EQ(m_server.requestCount(), 0u);
}

// By default a shown picture gets a layer corner radius of 10, with masking and a clear
// background; with useMask off, the radius stays 0. The second view is served from the file the
// first view saved, so its image is there without waiting.
TEST_F(AsyncImageViewCacheTest, TheMaskRoundsShownPicturesOnAClearBackground)
{
    auto masked = makeView();
    masked->loadImageWithCache(3, kOldDate, m_server.url("/ok.png"), 0);
    ASSERT_TRUE(spinUntil([&] { return masked->isLoadComplete; }, "the icon"));
    EXPECT_EQ(masked->layer()->cornerRadius, 10);
    EXPECT_TRUE(masked->layer()->masksToBounds);
    EXPECT_EQ(masked->backgroundColor(), ui::Color::clearColor());

    auto plain = makeView();
    plain->useMask = false;
    plain->loadImageWithCache(3, kOldDate, m_server.url("/ok.png"), 0);
    EXPECT_NE(plain->image(), nullptr);
    EXPECT_EQ(plain->layer()->cornerRadius, 0);
}

} // namespace
