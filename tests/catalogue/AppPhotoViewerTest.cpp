// The photo viewer: which still shows first, the stills' captions and addresses, the source's places, its
// imitated reload on the manual clock, its type bits, and the tab buttons while the viewer is on screen.

#include "support/MainLoopFixture.h"

#include "catalogue/AppPhoto.h"
#include "catalogue/AppPhotoSource.h"
#include "catalogue/AppPhotoViewController.h"
#include "core/TabBarVisibility.h"
#include "foundation/Class.h"
#include "framework/ModelDelegate.h"
#include "framework/Navigator.h"
#include "framework/URLAction.h"
#include "framework/URLMap.h"
#include "framework/ViewController.h"

#include <gtest/gtest.h>

namespace {

// A detail dictionary with `count` stills numbered from 0 ("o<n>" and "s<n>").
ns::Value appPhotoDetail(int count, std::optional<std::string> name = "片名")
{
    // Still n gets original address "o<n>" and small address "s<n>". Passing nullopt for the name
    // leaves the "name" key out.
    ns::Array stills;
    for (int n = 0; n < count; ++n) {
        ns::Dictionary still;
        still.emplace("originalUrl", "o" + std::to_string(n));
        still.emplace("smallUrl", "s" + std::to_string(n));
        stills.push_back(ns::Value(std::move(still)));
    }
    ns::Dictionary detail;
    if (name)
        detail.emplace("name", *name);
    detail.emplace("photos", ns::Value(std::move(stills)));
    return ns::Value(std::move(detail));
}

ns::Ref<AppPhotoViewController> appPhotoViewer(ns::Value detail, std::int64_t index)
{
    auto viewer = std::dynamic_pointer_cast<AppPhotoViewController>(ns::alloc<AppPhotoViewController>()->init());
    viewer->playerDetailDictionary = std::move(detail);
    viewer->appDetailPhotoIndex = index;
    // The view is asked for only after the detail and the index are set, and the tests then read
    // the source and the centre still.
    viewer->view();
    return viewer;
}

AppPhotoSource::Photos appPhotos(int count)
{
    AppPhotoSource::Photos photos;
    // Photos with the same addresses as appPhotoDetail and the viewer's photo size.
    for (int n = 0; n < count; ++n)
        photos.push_back(ns::alloc<AppPhoto>()->initWithURL("o" + std::to_string(n), "s" + std::to_string(n), AppPhotoViewController::kPhotoSize));
    return photos;
}

class AppPhotoLoadRecorder : public ns::Object, public fw::ModelDelegate {
public:
    // The delegate calls in the order they arrived.
    std::vector<std::string> heard;
    void modelDidStartLoad(const ns::Ref<fw::Model>&) override { heard.push_back("start"); }
    void modelDidFinishLoad(const ns::Ref<fw::Model>&) override { heard.push_back("finish"); }
    void didFailLoadWithError(const ns::Ref<fw::Model>&, const std::string&) override { heard.push_back("fail"); }
};

// The route "tt://tabBar" in these tests: it keeps what it was last told.
class AppPhotoTabBar : public fw::ViewController, public TabBarVisibility {
public:
    void showTabBar(bool show) override { shown = show; }
    // nullopt until showTabBar is called; after that, the last value it was given.
    std::optional<bool> shown;
};

class AppPhotoViewerTest : public testing_support::MainLoopFixture {
};

TEST_F(AppPhotoViewerTest, TheFirstStillShownFollowsTheIndexWithinTheStills)
{
    struct IndexCase {
        std::int64_t index;
        int stills;
        std::int64_t shown; // -1: none
    };
    // An index inside 0 to 4 is shown as it is. 5, 7 and -1 all fall back to the last still, 4.
    // With no stills there is no centre still.
    const IndexCase cases[] = { { 2, 5, 2 }, { 0, 5, 0 }, { 4, 5, 4 }, { 5, 5, 4 }, { 7, 5, 4 }, { -1, 5, 4 }, { 0, 0, -1 }, { 3, 0, -1 } };
    for (const IndexCase& item : cases) {
        SCOPED_TRACE(std::to_string(item.index) + " of " + std::to_string(item.stills));
        auto viewer = appPhotoViewer(appPhotoDetail(item.stills), item.index);
        EXPECT_EQ(viewer->photoSource()->numberOfPhotos(), item.stills);
        if (item.shown < 0) {
            EXPECT_FALSE(viewer->centerPhoto());
            continue;
        }
        ASSERT_TRUE(viewer->centerPhoto());
        EXPECT_EQ(viewer->centerPhotoIndex(), item.shown);
        // The Large version is the still's original address.
        EXPECT_EQ(viewer->centerPhoto()->URLForVersion(fw::PhotoVersion::Large), "o" + std::to_string(item.shown));
    }
}

TEST_F(AppPhotoViewerTest, EveryStillIsCaptionedWithTheVideosName)
{
    auto viewer = appPhotoViewer(appPhotoDetail(3), 0);
    auto source = viewer->photoSource();
    for (std::int64_t index = 0; index < 3; ++index) {
        auto photo = source->photoAtIndex(index);
        ASSERT_TRUE(photo);
        // Every still carries the name as its caption, the viewer's photo size and its own
        // position as its index.
        EXPECT_EQ(photo->caption(), std::optional<std::string>("片名"));
        EXPECT_EQ(photo->size(), AppPhotoViewController::kPhotoSize);
        EXPECT_EQ(photo->index(), index);
    }
    EXPECT_EQ(viewer->captionText(), "片名");
    EXPECT_EQ(source->title(), std::optional<std::string>("剧照"));

    // No dictionary, a dictionary without stills, stills without addresses or a name.
    EXPECT_EQ(appPhotoViewer(ns::Value(), 0)->photoSource()->numberOfPhotos(), 0);
    EXPECT_EQ(appPhotoViewer(ns::Value(ns::Dictionary {}), 0)->photoSource()->numberOfPhotos(), 0);
    ns::Dictionary bare;
    bare.emplace("photos", ns::Value(ns::Array { ns::Value(ns::Dictionary {}) }));
    auto unnamed = appPhotoViewer(ns::Value(std::move(bare)), 0);
    // A still dictionary without addresses still makes a still, whose caption and Large address
    // are nullopt.
    auto still = unnamed->centerPhoto();
    ASSERT_TRUE(still);
    EXPECT_EQ(still->caption(), std::nullopt);
    EXPECT_EQ(still->URLForVersion(fw::PhotoVersion::Large), std::nullopt);
}

TEST_F(AppPhotoViewerTest, EachVersionHasItsAddress)
{
    auto photo = ns::alloc<AppPhoto>()->initWithURL("full", "small", AppPhotoViewController::kPhotoSize, "说明");
    // A photo that is not in a source has the unplaced index and no source.
    EXPECT_EQ(photo->index(), fw::Photo::kUnplacedIndex);
    EXPECT_FALSE(photo->photoSource());
    // Versions 1 and 2 give the original address, 3 and 4 the small one, and any other value
    // nullopt.
    const std::pair<std::int64_t, std::optional<std::string>> cases[] = {
        { 1, "full" }, { 2, "full" }, { 3, "small" }, { 4, "small" }, { 0, std::nullopt }, { 5, std::nullopt }, { -1, std::nullopt },
    };
    for (const auto& [version, address] : cases) {
        SCOPED_TRACE(version);
        EXPECT_EQ(photo->URLForVersion(static_cast<fw::PhotoVersion>(version)), address);
    }
}

TEST_F(AppPhotoViewerTest, PlacesOutsideTheStillsAndEmptyPlacesAnswerNoStill)
{
    auto photos = appPhotos(2);
    // The second list becomes o0, null, o1. Together with the one-still first list, the null sits
    // at place 2.
    photos.insert(photos.begin() + 1, nullptr);
    auto source = ns::alloc<AppPhotoSource>()->initWithType(0, std::nullopt, appPhotos(1), photos);
    // With a second list the first is available at once and the second held back until a load completes.
    EXPECT_EQ(source->numberOfPhotos(), 4);
    EXPECT_EQ(source->maxPhotoIndex(), 0);
    source->fakeLoadReady();
    EXPECT_EQ(source->numberOfPhotos(), 4);
    EXPECT_EQ(source->maxPhotoIndex(), 3);
    EXPECT_TRUE(source->photoAtIndex(0));
    EXPECT_FALSE(source->photoAtIndex(2)) << "an empty place";
    EXPECT_TRUE(source->photoAtIndex(3));
    EXPECT_EQ(source->photoAtIndex(3)->index(), 3);
    // Places past the last one and negative places answer no still.
    EXPECT_FALSE(source->photoAtIndex(4));
    EXPECT_FALSE(source->photoAtIndex(-1));
}

TEST_F(AppPhotoViewerTest, ANetworkLoadReloadsTwoSecondsLaterWithTheSameStills)
{
    auto source = ns::alloc<AppPhotoSource>()->initWithType(0, "剧照", appPhotos(3), std::nullopt);
    auto recorder = ns::alloc<AppPhotoLoadRecorder>();
    source->addDelegate(recorder);
    // The still at place 1 is kept, to check that the reload leaves the same object in place.
    const auto first = source->photoAtIndex(1);

    // A policy with only the memory and disk bits leaves the source as it is.
    source->load(fw::kURLRequestCachePolicyMemory | fw::kURLRequestCachePolicyDisk, false);
    EXPECT_TRUE(recorder->heard.empty()) << "only the network bit reloads";

    source->load(fw::kURLRequestCachePolicyNetwork, false);
    EXPECT_EQ(recorder->heard, std::vector<std::string> { "start" });
    EXPECT_TRUE(source->isLoading());
    EXPECT_TRUE(source->isLoaded()) << "the stills stay on show while the source reloads";
    EXPECT_EQ(source->photoAtIndex(1), first);
    EXPECT_EQ(source->numberOfPhotos(), 3);
    // 1.9 seconds after the start no finish has come, and at 2.1 seconds it has.
    advance(1.9);
    EXPECT_EQ(recorder->heard.size(), 1u);
    advance(0.2);
    EXPECT_EQ(recorder->heard, (std::vector<std::string> { "start", "finish" }));
    EXPECT_FALSE(source->isLoading());
    EXPECT_TRUE(source->isLoaded());
    ASSERT_EQ(source->maxPhotoIndex(), 2) << "the reload completes with the stills it held back";
    EXPECT_EQ(source->photoAtIndex(1), first);
    EXPECT_EQ(first->index(), 1);

    // A cancelled reload does not complete.
    source->load(fw::kURLRequestCachePolicyNetwork, false);
    // After cancel, even 3 seconds bring no finish; only the start is added.
    source->cancel();
    advance(3);
    EXPECT_EQ(recorder->heard, (std::vector<std::string> { "start", "finish", "start" }));
    EXPECT_FALSE(source->isLoading());

    // The running timer does not keep the source alive: a source let go of during a reload goes at once.
    source->load(fw::kURLRequestCachePolicyNetwork, false);
    // The source is let go while its reload runs. Two seconds later no finish arrives, only this
    // load's start.
    ns::Weak<AppPhotoSource> weak = source;
    source = nullptr;
    EXPECT_TRUE(weak.expired());
    advance(2);
    EXPECT_EQ(recorder->heard, (std::vector<std::string> { "start", "finish", "start", "start" }));
}

TEST_F(AppPhotoViewerTest, TypeBitsDelayUncountAndFail)
{
    struct TypeCase {
        std::int32_t type;
        std::int64_t countBeforeLoad;
        const char* heard;
        std::int64_t maxIndexAfterLoad;
    };
    // Type 0 loads at once. The delayed type reports -1 as its highest place until the load is
    // ready. Uncounted pending also counts 0 stills before the load, and failing reports a failure
    // and keeps -1.
    const TypeCase cases[] = {
        { 0, 3, "", 2 },
        { AppPhotoSource::kTypeDelayed, 3, "finish", 2 },
        { AppPhotoSource::kTypeDelayed | AppPhotoSource::kTypeUncountedPending, 0, "finish", 2 },
        { AppPhotoSource::kTypeDelayed | AppPhotoSource::kTypeFailing, 3, "fail", -1 },
    };
    for (const TypeCase& kind : cases) {
        SCOPED_TRACE(kind.type);
        auto source = ns::alloc<AppPhotoSource>()->initWithType(kind.type, std::nullopt, appPhotos(3), std::nullopt);
        auto recorder = ns::alloc<AppPhotoLoadRecorder>();
        source->addDelegate(recorder);
        EXPECT_EQ(source->numberOfPhotos(), kind.countBeforeLoad);
        // Only the delayed types are made ready. Type 0 is checked as it was built.
        if (kind.type & AppPhotoSource::kTypeDelayed) {
            EXPECT_EQ(source->maxPhotoIndex(), -1);
            source->fakeLoadReady();
        }
        // An empty text in heard means that no delegate call is expected.
        EXPECT_EQ(recorder->heard, kind.heard[0] ? std::vector<std::string> { kind.heard } : std::vector<std::string> {});
        EXPECT_EQ(source->maxPhotoIndex(), kind.maxIndexAfterLoad);
    }
}

TEST_F(AppPhotoViewerTest, TheTabButtonsHideWhileTheViewerIsOnScreen)
{
    auto& navigator = fw::Navigator::navigator();
    // The tab bar route is registered as shared, so the instance fetched below is the one the
    // viewer tells.
    navigator.URLMap().fromShared("tt://tabBar", ns::Class::of<AppPhotoTabBar>());
    navigator.URLMap().from("tt://appPhotoView", ns::Class::of<AppPhotoViewController>());
    navigator.URLMap().from("tt://other", ns::Class::of<fw::ViewController>());
    auto tabBar = std::dynamic_pointer_cast<AppPhotoTabBar>(navigator.viewControllerForURL("tt://tabBar"));
    ASSERT_TRUE(tabBar);
    // Another controller is opened first, so the viewer is not the only one on the stack.
    navigator.openURLAction(fw::URLAction::actionWithURLPath("tt://other"));
    auto viewer = std::dynamic_pointer_cast<AppPhotoViewController>(navigator.openURLAction(fw::URLAction::actionWithURLPath("tt://appPhotoView")));
    ASSERT_TRUE(viewer);
    // Opening the viewer hides the tab buttons. reply shows them again and takes the viewer off
    // the top.
    EXPECT_EQ(tabBar->shown, std::optional<bool>(false));
    viewer->reply();
    EXPECT_EQ(tabBar->shown, std::optional<bool>(true));
    EXPECT_NE(navigator.topViewController(), viewer);
}

} // namespace
