// The source of photos given up front: a reload keeps the browser showing the same photos in the same
// places, one imitated reload runs at a time, and the reload's timer neither outlives nor keeps alive its
// source.

#include "FrameworkFixture.h"
#include "RecordingDelegates.h"

#include "framework/ListedPhoto.h"
#include "framework/ListedPhotoSource.h"
#include "framework/PhotoViewController.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using framework_tests::FrameworkFixture;
using framework_tests::RecordingModelDelegate;

// Each photo's caption is built from its number, so the test can tell by text which photo the
// browser is centred on.
ns::Ref<fw::ListedPhoto> listedPhoto(int number)
{
    return ns::alloc<fw::ListedPhoto>()->initWithURL("bundle://still_" + std::to_string(number) + ".png", std::nullopt,
        ui::Size { 320, 480 }, "still " + std::to_string(number));
}

class ListedPhotoSourceTest : public FrameworkFixture {
protected:
    // A source built at once from three photos, heard by a fresh recorder.
    ns::Ref<fw::ListedPhotoSource> threePhotoSource()
    {
        auto source = ns::alloc<fw::ListedPhotoSource>()->initWithType(0, "stills", { listedPhoto(0), listedPhoto(1), listedPhoto(2) },
            std::nullopt);
        // Each call replaces the recorder, so heard() reports only the newest source's events.
        m_recorder = ns::alloc<RecordingModelDelegate>();
        source->addDelegate(m_recorder);
        return source;
    }

    // What the last source's recorder heard.
    const std::vector<std::string>& heard() const { return m_recorder->events; }

private:
    ns::Ref<RecordingModelDelegate> m_recorder;
};

TEST_F(ListedPhotoSourceTest, AReloadKeepsTheBrowserOnTheSamePhotosInTheirPlaces)
{
    // The empty place was in the pending list, so the first build kept it.
    const fw::ListedPhotoSource::Photos photos { listedPhoto(0), nullptr, listedPhoto(2), listedPhoto(3) };
    auto source = ns::alloc<fw::ListedPhotoSource>()->initWithType(0, "stills", photos, std::nullopt);
    // view() builds the browser's views and viewWillAppear starts it showing before it moves to
    // the last photo.
    auto browser = std::static_pointer_cast<fw::PhotoViewController>(ns::alloc<fw::PhotoViewController>()->initWithPhotoSource(source));
    browser->view();
    browser->viewWillAppear(false);
    // Index 3 comes after the empty place at 1, so the test checks that indexes count that place.
    browser->moveToPhotoAtIndex(3, false);
    ASSERT_EQ(browser->centerPhoto(), photos[3]);

    browser->reload();
    // reload starts the source's timed load; nothing is rebuilt until kFakeLoadSeconds pass.
    EXPECT_TRUE(source->isLoading());
    EXPECT_TRUE(browser->isShowingModel()) << "the photos stay on show while the source reloads";
    EXPECT_EQ(browser->centerPhoto(), photos[3]);
    EXPECT_EQ(source->photoAtIndex(0), photos[0]);

    // Advancing exactly the load time completes the reload.
    advance(fw::ListedPhotoSource::kFakeLoadSeconds);
    EXPECT_FALSE(source->isLoading());
    EXPECT_TRUE(browser->isShowingModel());
    EXPECT_EQ(source->maxPhotoIndex(), 3) << "the empty place is still counted";
    EXPECT_FALSE(source->photoAtIndex(1));
    // The photo's own index is unchanged by the rebuild.
    EXPECT_EQ(photos[3]->index(), 3);
    EXPECT_EQ(browser->centerPhotoIndex(), 3);
    EXPECT_EQ(browser->centerPhoto(), photos[3]);
    EXPECT_EQ(browser->captionText(), "still 3");
}

// Each case ends by advancing three load times, so any timer left running would fire and add a
// finish. The expected lists allow at most one finish per case.
TEST_F(ListedPhotoSourceTest, OneReloadRunsAtATime)
{
    using Source = ns::Ref<fw::ListedPhotoSource>;
    struct Case {
        const char* what;
        std::function<void(const Source&)> act;
        std::vector<std::string> heard;
    };
    const Case cases[] = {
        { "a second load replaces the first", [&](const Source& source) {
             source->load(fw::kURLRequestCachePolicyNetwork, false);
             advance(1);
             source->load(fw::kURLRequestCachePolicyNetwork, false);
             advance(1.5);
             EXPECT_EQ(heard(), (std::vector<std::string> { "model start", "model start" })) << "the first timer was stopped";
         },
            { "model start", "model start", "model finish" } },
        { "cancel stops a load that replaced another", [&](const Source& source) {
             source->load(fw::kURLRequestCachePolicyNetwork, false);
             source->load(fw::kURLRequestCachePolicyNetwork, false);
             // No finish at all: the timer of the replacing load is stopped as well.
             source->cancel();
         },
            { "model start", "model start" } },
        { "completing by hand stops the running reload", [&](const Source& source) {
             source->load(fw::kURLRequestCachePolicyNetwork, false);
             // Finishing by hand sends the one finish; the timer started by load must not send a
             // second when the clock moves on.
             source->fakeLoadReady();
         },
            { "model start", "model finish" } },
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.what);
        auto source = threePhotoSource();
        item.act(source);
        advance(3 * fw::ListedPhotoSource::kFakeLoadSeconds);
        EXPECT_EQ(heard(), item.heard);
        EXPECT_FALSE(source->isLoading());
        // The three photos are still indexed 0 to 2 after every case.
        EXPECT_EQ(source->maxPhotoIndex(), 2);
    }
}

TEST_F(ListedPhotoSourceTest, ASourceLetGoDuringAReloadGoesAtOnceAndItsTimerStops)
{
    // Dropping the only strong reference during a load must free the source. The fixture keeps the
    // recorder, so it can show that no finish arrived afterwards.
    auto source = threePhotoSource();
    source->load(fw::kURLRequestCachePolicyNetwork, false);
    ns::Weak<fw::ListedPhotoSource> weak = source;
    source = nullptr;
    EXPECT_TRUE(weak.expired()) << "the timer does not keep the source alive";
    // The clock moves past when the timer would have fired, to show it never calls into the freed
    // source.
    advance(3 * fw::ListedPhotoSource::kFakeLoadSeconds);
    EXPECT_EQ(heard(), std::vector<std::string> { "model start" });
}

} // namespace
