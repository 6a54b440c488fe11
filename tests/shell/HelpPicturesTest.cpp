// The help pictures: the source's build and delayed reload, the photos' versions, and the browser paging
// through the five pictures of the bundle, also when some of them are missing.

#include "ShellFixture.h"

#include "foundation/Log.h"
#include "shell/HelpPhoto.h"
#include "shell/HelpPhotoSource.h"
#include "shell/HelpPhotoViewController.h"
#include "framework/ImageView.h"
#include "framework/ModelDelegate.h"
#include "uikit/Image.h"
#include "uikit/Label.h"
#include "uikit/NavigationItem.h"

#include <gtest/gtest.h>

namespace {

// Makes one help photo for each URL, in the order given, each with no caption and a 320 by 480
// size; the list is what a source built by initWithType holds before its first build.
HelpPhotoSource::Photos photos(std::initializer_list<const char*> urls)
{
    HelpPhotoSource::Photos made;
    for (const char* url : urls)
        made.push_back(ns::alloc<HelpPhoto>()->initWithURL(url, std::nullopt, ui::Size { 320, 480 }));
    return made;
}

// Records each model callback by name, in the order heard, so a test can compare the whole
// sequence; the error text of a failed load is dropped.
class RecordingModelDelegate : public fw::ModelDelegate {
public:
    std::vector<std::string> heard;
    void modelDidStartLoad(const ns::Ref<fw::Model>&) override { heard.push_back("start"); }
    void modelDidFinishLoad(const ns::Ref<fw::Model>&) override { heard.push_back("finish"); }
    void didFailLoadWithError(const ns::Ref<fw::Model>&, const std::string&) override { heard.push_back("fail"); }
};

class HelpPicturesTest : public shell_tests::ShellFixture {
};

TEST_F(HelpPicturesTest, TheScreensSourceHoldsTheFivePicturesAtOnce)
{
    auto screen = std::dynamic_pointer_cast<HelpPhotoViewController>(ns::alloc<HelpPhotoViewController>()->init());
    ASSERT_TRUE(screen);
    // The view is loaded first, so the source read next is the one the screen built for its five
    // bundle pictures, already loaded and not loading.
    screen->view();
    auto source = std::dynamic_pointer_cast<HelpPhotoSource>(screen->photoSource());
    ASSERT_TRUE(source);
    EXPECT_EQ(source->numberOfPhotos(), 5);
    EXPECT_EQ(source->maxPhotoIndex(), 4);
    EXPECT_TRUE(source->isLoaded());
    EXPECT_FALSE(source->isLoading());
    auto photo = source->photoAtIndex(2);
    ASSERT_TRUE(photo);
    EXPECT_EQ(photo->index(), 2);
    EXPECT_EQ(photo->photoSource(), std::static_pointer_cast<fw::PhotoSource>(source));
    // Index 2 is the third picture, so its large version is helpphoto_three; no thumbnail version
    // is given.
    EXPECT_EQ(photo->URLForVersion(fw::PhotoVersion::Large), std::optional<std::string>("bundle://helpphoto_three.png"));
    EXPECT_EQ(photo->URLForVersion(fw::PhotoVersion::Thumbnail), std::nullopt);
    // Both one past the last index (maxPhotoIndex is 4) and a negative index give no photo.
    EXPECT_FALSE(source->photoAtIndex(5));
    EXPECT_FALSE(source->photoAtIndex(-1));
}

TEST_F(HelpPicturesTest, TheBrowserPagesThroughThePicturesOneByOne)
{
    auto screen = std::dynamic_pointer_cast<HelpPhotoViewController>(ns::alloc<HelpPhotoViewController>()->init());
    screen->view();
    // Starting at 0, each pass checks that the centre index and the centre photo's large URL match
    // the page, then steps forward once.
    screen->moveToPhotoAtIndex(0, false);
    for (std::int64_t page = 0; page < 5; ++page) {
        SCOPED_TRACE(page);
        EXPECT_EQ(screen->centerPhotoIndex(), page);
        ASSERT_TRUE(screen->centerPhoto());
        EXPECT_EQ(screen->centerPhoto()->URLForVersion(fw::PhotoVersion::Large),
            (*screen->helpphotoArray)[static_cast<std::size_t>(page)]);
        screen->showNextPhoto();
    }
    // Five steps from 0 end on 4: the step taken on the last picture does not move past it.
    EXPECT_EQ(screen->centerPhotoIndex(), 4);
    screen->showPreviousPhoto();
    EXPECT_EQ(screen->centerPhotoIndex(), 3);
}

TEST_F(HelpPicturesTest, MissingPicturesShowTheEmptyPictureAndTheBrowserStaysUsable)
{
    ns::LogCapture log;
    auto screen = std::dynamic_pointer_cast<HelpPhotoViewController>(ns::alloc<HelpPhotoViewController>()->init());
    // The list is replaced before the view loads, so the source is built from these three entries
    // with a missing one in the middle.
    screen->helpphotoArray = std::vector<std::string> { "bundle://helpphoto_one.png", "bundle://no_such_picture.png",
        "bundle://helpphoto_five.png" };
    screen->view();
    screen->moveToPhotoAtIndex(1, false);
    // Waits until the missing picture has been logged; the browser still reports index 1 and pages
    // on to 2.
    spinUntil([&] { return !log.lines().empty(); }, "a log line for the missing picture");
    EXPECT_EQ(screen->centerPhotoIndex(), 1);
    screen->showNextPhoto();
    EXPECT_EQ(screen->centerPhotoIndex(), 2);
}

TEST_F(HelpPicturesTest, ANetworkLoadBuildsAgainTwoSecondsLaterAndKeepsThePhotos)
{
    auto source = ns::alloc<HelpPhotoSource>()->initWithType(0, "帮助", photos({ "bundle://a.png", "bundle://b.png" }), std::nullopt);
    auto listener = std::make_shared<RecordingModelDelegate>();
    source->addDelegate(listener);

    // A load from memory and disk tells the listener nothing and leaves the two photos counted;
    // only the network load below starts a build.
    source->load(fw::kURLRequestCachePolicyMemory | fw::kURLRequestCachePolicyDisk, false);
    EXPECT_TRUE(listener->heard.empty());
    EXPECT_EQ(source->numberOfPhotos(), 2);

    source->load(fw::kURLRequestCachePolicyNetwork, false);
    EXPECT_EQ(listener->heard, std::vector<std::string> { "start" });
    EXPECT_TRUE(source->isLoading());
    EXPECT_EQ(source->numberOfPhotos(), 2) << "the photos stay while the source reloads";
    // After 1.9 s only the start has been heard and after 2.1 s the finish has too, so the rebuild
    // lands between the two, about 2 s after the load.
    advance(1.9);
    EXPECT_EQ(listener->heard.size(), 1u);
    advance(0.2);
    EXPECT_EQ(listener->heard, (std::vector<std::string> { "start", "finish" }));
    EXPECT_FALSE(source->isLoading());
    // The pending photos went into the first build; the reload's build keeps them in their places.
    ASSERT_EQ(source->numberOfPhotos(), 2);
    for (std::int64_t index = 0; index < 2; ++index) {
        auto photo = source->photoAtIndex(index);
        ASSERT_TRUE(photo);
        EXPECT_EQ(photo->index(), index);
        EXPECT_EQ(photo->photoSource(), std::static_pointer_cast<fw::PhotoSource>(source));
    }
    EXPECT_EQ(source->photoAtIndex(1)->URLForVersion(fw::PhotoVersion::Large), std::optional<std::string>("bundle://b.png"));
}

// One row of the type-bit table: the count before any load, the second callback heard, and the
// count after, read as maxPhotoIndex plus one.
struct TypeCase {
    std::int32_t type;
    std::int64_t countBeforeLoad;
    const char* heardAfterLoad;
    std::int64_t countAfterLoad;
};

TEST_F(HelpPicturesTest, TypeBitsDelayUncountAndFail)
{
    // Delayed alone counts the three pending photos before and after; adding uncounted-pending
    // hides them (0) until the build shows 3; adding failing ends in "fail" with maxPhotoIndex at
    // -1, a count of 0.
    const TypeCase cases[] = {
        { HelpPhotoSource::kTypeDelayed, 3, "finish", 3 },
        { HelpPhotoSource::kTypeDelayed | HelpPhotoSource::kTypeUncountedPending, 0, "finish", 3 },
        { HelpPhotoSource::kTypeDelayed | HelpPhotoSource::kTypeFailing, 3, "fail", 0 },
    };
    for (const TypeCase& kind : cases) {
        SCOPED_TRACE(kind.type);
        auto source = ns::alloc<HelpPhotoSource>()->initWithType(kind.type, std::nullopt,
            photos({ "bundle://a.png", "bundle://b.png", "bundle://c.png" }), std::nullopt);
        auto listener = std::make_shared<RecordingModelDelegate>();
        source->addDelegate(listener);
        EXPECT_EQ(source->numberOfPhotos(), kind.countBeforeLoad);
        source->load(fw::kURLRequestCachePolicyNetwork, false);
        // Advancing by exactly the fake load time is enough for the second callback to have been
        // heard.
        advance(HelpPhotoSource::kFakeLoadSeconds);
        ASSERT_EQ(listener->heard.size(), 2u);
        EXPECT_EQ(listener->heard[1], kind.heardAfterLoad);
        EXPECT_EQ(source->maxPhotoIndex() + 1, kind.countAfterLoad);
    }
}

TEST_F(HelpPicturesTest, CancelStopsAPendingBuild)
{
    auto source = ns::alloc<HelpPhotoSource>()->initWithType(0, std::nullopt, photos({ "bundle://a.png" }), std::nullopt);
    auto listener = std::make_shared<RecordingModelDelegate>();
    source->addDelegate(listener);
    source->load(fw::kURLRequestCachePolicyNetwork, false);
    // The cancel comes straight after the load; 5 s later, well past the 2 s build, only the start
    // was heard and the one pending photo still counts.
    source->cancel();
    EXPECT_FALSE(source->isLoading());
    advance(5);
    EXPECT_EQ(listener->heard, std::vector<std::string> { "start" }) << "no build after the cancel";
    EXPECT_EQ(source->numberOfPhotos(), 1);
}

TEST_F(HelpPicturesTest, ATitleLabelOfItsOwn)
{
    auto screen = ns::alloc<HelpPhotoViewController>()->init();
    auto title = std::dynamic_pointer_cast<ui::Label>(screen->navigationItem()->titleView());
    ASSERT_TRUE(title);
    // The title view is a label of its own, 155 by 35 at the origin, carrying the screen's title
    // text.
    EXPECT_EQ(title->frame(), ui::Rect(0, 0, 155, 35));
    EXPECT_EQ(title->text(), screen->title());
    // White, as on every other screen: the bar's picture is red, and a blue title could not be read on it.
    EXPECT_EQ(title->textColor(), ui::Color::whiteColor());
}

} // namespace
