// The network image view: cliprectscale narrowing a styled view's drawing, pictures from a loopback
// server and from the URL cache, replies that are not pictures, file addresses.

#include "FrameworkFixture.h"
#include "MediaTestSupport.h"

#include "foundation/FileIO.h"
#include "foundation/Log.h"
#include "foundation/RunLoop.h"
#include "foundation/Sandbox.h"
#include "framework/ImageView.h"
#include "framework/SolidBorderStyle.h"
#include "framework/SolidFillStyle.h"
#include "framework/StyleSheet.h"
#include "framework/URLCache.h"
#include "support/HTTPTestServer.h"
#include "support/TestBundle.h"
#include "uikit/Drawing.h"
#include "uikit/Image.h"

#include <gtest/gtest.h>

namespace {

using framework_tests::FrameworkFixture;
using framework_tests::pngBytes;
using framework_tests::RecordingImageViewDelegate;
using testing_support::HTTPTestServer;

// Builds a view through initWithFrame and narrows the returned base reference to the image view
// type with an unchecked cast.
ns::Ref<fw::ImageView> makeView(const ui::Rect& frame)
{
    return std::static_pointer_cast<fw::ImageView>(ns::alloc<fw::ImageView>()->initWithFrame(frame));
}

// Marks the view dirty first so displayIfNeeded draws even if the view was drawn before, then
// returns the view's drawing records.
std::vector<ui::DrawingRecord> draw(const ns::Ref<fw::ImageView>& view)
{
    view->setNeedsDisplay();
    view->displayIfNeeded();
    return view->drawingRecords();
}

// Each test gets a loopback server with three routes: an 84 x 25 picture, an HTML page sent as a
// success, and a 404. Together they cover a good load, a reply that is not a picture, and a failed
// status.
class ImageViewTest : public FrameworkFixture {
protected:
    ImageViewTest()
    {
        m_server.get("/star.png", [](const HTTPTestServer::Request&) { return HTTPTestServer::reply(pngBytes(84, 25)); });
        m_server.get("/page.html", [](const HTTPTestServer::Request&) { return HTTPTestServer::reply("<html>not a picture</html>"); });
        m_server.get("/gone.png", [](const HTTPTestServer::Request&) { return HTTPTestServer::reply("missing", 404); });
        m_delegate = ns::alloc<RecordingImageViewDelegate>();
        // The placeholder is its own object, so tests can tell by identity whether a view still
        // shows the default rather than a loaded picture.
        m_placeholder = ui::Image::imageWithData(ui::PNGWriter::opaque(10, 10, 0, 0, 0));
    }

    // Views made here share the one delegate, so a test that makes several sees all their events
    // in a single list.
    ns::Ref<fw::ImageView> loadingView()
    {
        auto view = makeView(ui::Rect(0, 0, 61, 63));
        view->setDefaultImage(m_placeholder);
        view->setDelegate(m_delegate);
        return view;
    }

    HTTPTestServer m_server;
    ns::Ref<RecordingImageViewDelegate> m_delegate;
    ns::Ref<ui::Image> m_placeholder;
};

// Scale 1 and above draw the whole 84 points, and 2.5 is capped at 84. A fraction keeps scale
// times width from the left edge, so 0.25 keeps 21. Zero or a negative scale draws nothing.
TEST_F(ImageViewTest, CliprectscaleNarrowsAStyledViewsDrawingFromTheLeft)
{
    struct Case {
        double scale;
        double width; // recorded width of the 84-point strip; 0 when nothing is drawn
    };
    const Case cases[] = { { 1.0, 84 }, { 0.5, 42 }, { 0.25, 21 }, { 2.5, 84 }, { 0.0, 0 }, { -1.0, 0 } };
    auto strip = ui::Image::imageWithData(ui::PNGWriter::opaque(84, 25, 255, 200, 0));
    auto rectangle = fw::StyleSheet::globalStyleSheet()->styleWithSelector("rectangle");
    ASSERT_TRUE(rectangle);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scale);
        // Plain init rather than initWithFrame, so the starting scale is checked for that
        // initialiser; the frame comes afterwards.
        auto view = std::static_pointer_cast<fw::ImageView>(ns::alloc<fw::ImageView>()->init());
        EXPECT_EQ(view->cliprectscale(), 1.0); // a plain initialiser starts at full width
        // The frame's origin does not appear in the records, which start at 0,0 in the view's own
        // coordinates.
        view->setFrame(ui::Rect(80, 53, 84, 25));
        view->setDefaultImage(strip);
        view->setStyle(rectangle);
        view->setCliprectscale(c.scale);
        const auto records = draw(view);
        // A width of 0 marks the cases where no record at all may be produced.
        if (c.width == 0) {
            EXPECT_TRUE(records.empty());
            continue;
        }
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0].kind, ui::DrawingRecord::Kind::Image);
        EXPECT_EQ(records[0].image, strip);
        // The strip keeps its size and is cut, not squeezed.
        EXPECT_EQ(records[0].rect, ui::Rect(0, 0, 84, 25));
        // Only the clip width follows the scale; the height stays the full 25.
        EXPECT_EQ(records[0].clip, ui::Rect(0, 0, c.width, 25));
    }
}

// The scale has no effect until the view has a style; after that, every record the style chain
// produces is narrowed, not just the picture.
TEST_F(ImageViewTest, CliprectscaleClipsEveryLinkOfTheStyleAndLeavesPlainViewsAlone)
{
    auto strip = ui::Image::imageWithData(ui::PNGWriter::opaque(100, 20, 0, 0, 255));
    auto view = makeView(ui::Rect(0, 0, 100, 20));
    view->setDefaultImage(strip);
    // Set before any style, so the first draw shows that the scale alone does not clip.
    view->setCliprectscale(0.3);
    // Without a style the whole picture is drawn.
    auto records = draw(view);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].rect, ui::Rect(0, 0, 100, 20));

    // The fill and one-point border wrap the sheet's rounded style, and the three records come out
    // in the order fill, stroke, image.
    view->setStyle(fw::SolidFillStyle::styleWithColor(ui::Color::redColor(),
        fw::SolidBorderStyle::styleWithColor(ui::Color::blackColor(), 1,
            fw::StyleSheet::globalStyleSheet()->styleWithSelector("rounded"))));
    records = draw(view);
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].kind, ui::DrawingRecord::Kind::Fill);
    // 0.3 of the 100-point width is 30, so both fill and stroke stop at x 30.
    EXPECT_EQ(records[0].rect, ui::Rect(0, 0, 30, 20));
    EXPECT_EQ(records[1].kind, ui::DrawingRecord::Kind::Stroke);
    EXPECT_EQ(records[1].rect, ui::Rect(0, 0, 30, 20));
    // The picture sits inside the one-point border, then is cut.
    EXPECT_EQ(records[2].kind, ui::DrawingRecord::Kind::Image);
    // Inset by the one-point border on each side: 100 - 2 = 98 wide and 20 - 2 = 18 high.
    EXPECT_EQ(records[2].rect, ui::Rect(1, 1, 98, 18));
    // The clip runs from the inset origin at x 1 to the scaled edge at x 30, hence width 29.
    EXPECT_EQ(records[2].clip, ui::Rect(1, 1, 29, 18));
}

// The first view fetches from the server and shows the placeholder meanwhile. The second view, for
// the same URL, is served from the URL cache before setUrlPath returns, which the single request
// count confirms.
TEST_F(ImageViewTest, APictureFromTheServerShowsAndTheNextViewGetsItFromTheCacheAtOnce)
{
    auto first = loadingView();
    first->setUrlPath(m_server.url("/star.png"));
    EXPECT_TRUE(first->isLoading());
    EXPECT_EQ(first->displayedImage(), m_placeholder);
    ASSERT_TRUE(spinUntil([&] { return first->isLoaded(); }, "the picture"));
    EXPECT_EQ(first->image()->size(), (ui::Size { 84, 25 }));
    // Exactly one start and one load; the size in the event is the decoded picture's, not the
    // view's 61 x 63 frame.
    EXPECT_EQ(m_delegate->events, (std::vector<std::string> { "start", "loaded 84x25" }));

    auto second = loadingView();
    second->setUrlPath(m_server.url("/star.png"));
    EXPECT_TRUE(second->isLoaded()); // before setUrlPath returned
    EXPECT_FALSE(second->isLoading());
    EXPECT_EQ(m_server.requestCount("/star.png"), 1u);
    // The cache hit still reports the loaded picture to the delegate.
    EXPECT_EQ(m_delegate->events.back(), "loaded 84x25");
}

// Both a success reply whose body is HTML and a 404 end the same way. The placeholder is kept, one
// failed event is sent, exactly one log line names the path, and nothing is cached.
TEST_F(ImageViewTest, AReplyThatIsNoPictureKeepsTheDefaultImageAndIsNotCached)
{
    for (const char* path : { "/page.html", "/gone.png" }) {
        SCOPED_TRACE(path);
        m_delegate->events.clear();
        // The capture lives for one case, so the line count is per path.
        ns::LogCapture log;
        auto view = loadingView();
        view->setUrlPath(m_server.url(path));
        // Waits for loading to stop rather than for loaded, since a failed load never becomes
        // loaded.
        ASSERT_TRUE(spinUntil([&] { return !view->isLoading(); }, "the failure"));
        EXPECT_FALSE(view->isLoaded());
        EXPECT_EQ(view->displayedImage(), m_placeholder);
        EXPECT_EQ(m_delegate->events, (std::vector<std::string> { "start", "failed" }));
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_TRUE(log.contains(path));

        // Nothing was stored: the next view asks the server again.
        auto again = loadingView();
        again->setUrlPath(m_server.url(path));
        // Still loading right after setUrlPath means no cached entry answered at once.
        EXPECT_TRUE(again->isLoading());
        ASSERT_TRUE(spinUntil([&] { return !again->isLoading(); }, "the second failure"));
        // One request from each view; each path has its own count.
        EXPECT_EQ(m_server.requestCount(path), 2u);
    }
}

// The stopped and dropped views share the fixture delegate. The third view has none, so after it
// finishes the list must hold only the two starts.
TEST_F(ImageViewTest, StoppingOrDroppingALoadingViewSilencesIt)
{
    auto stopped = loadingView();
    stopped->setUrlPath(m_server.url("/star.png"));
    stopped->stopLoading();
    EXPECT_FALSE(stopped->isLoading());
    {
        auto dropped = loadingView();
        // The view goes out of scope here while its load is still in flight.
        dropped->setUrlPath(m_server.url("/star.png"));
    }
    // A third view of the same address finishes; the other two never hear of it.
    auto third = makeView(ui::Rect(0, 0, 10, 10));
    third->setUrlPath(m_server.url("/star.png"));
    ASSERT_TRUE(spinUntil([&] { return third->isLoaded(); }, "the third view's picture"));
    EXPECT_EQ(m_delegate->events, (std::vector<std::string> { "start", "start" }));
    EXPECT_FALSE(stopped->isLoaded());
    // The stopped view keeps its default even though the picture for its address arrived.
    EXPECT_EQ(stopped->displayedImage(), m_placeholder);
}

// A load the view gives up goes on without it: the picture lands in the URL cache, so the next view of the
// address shows it at once without asking the server again.
TEST_F(ImageViewTest, AStoppedOrDroppedLoadStillFillsTheCache)
{
    // Each case registers its own path, so a request count of 1 at the end proves the next view
    // was served by the cache.
    enum class GiveUp { Stop, Drop };
    const struct {
        const char* path;
        GiveUp how;
    } cases[] = { { "/stopped.png", GiveUp::Stop }, { "/dropped.png", GiveUp::Drop } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        m_server.get(c.path, [](const HTTPTestServer::Request&) { return HTTPTestServer::reply(pngBytes(84, 25)); });
        const std::string url = m_server.url(c.path);
        m_delegate->events.clear();
        auto view = loadingView();
        // The weak handle shows whether the load keeps the view alive once the last strong
        // reference is reset.
        ns::Weak<fw::ImageView> viewLeft = view;
        view->setUrlPath(url);
        if (c.how == GiveUp::Stop)
            view->stopLoading();
        else
            view.reset();
        // For Drop the view must already be gone; for Stop the test still holds it, so the check
        // passes by its second clause.
        EXPECT_TRUE(viewLeft.expired() || c.how == GiveUp::Stop) << "the load keeps the view alive";

        // Polls the shared cache under the key derived from the URL, since no listening view is
        // left to report the finish.
        ASSERT_TRUE(spinUntil([&] { return fw::URLCache::sharedCache().hasDataForKey(fw::URLCache::keyForURL(url)); },
            "the picture in the cache"));
        // Runs whatever is queued on the main loop, so a late delegate call, if one were sent,
        // would be seen in the check below.
        ns::RunLoop::main()->runPending();
        EXPECT_EQ(m_delegate->events, std::vector<std::string> { "start" }) << "the given-up view heard of the load";
        // Only the stopped case still has a view to check.
        if (view) {
            EXPECT_FALSE(view->isLoaded());
        }

        auto next = makeView(ui::Rect(0, 0, 10, 10));
        next->setUrlPath(url);
        EXPECT_TRUE(next->isLoaded()) << "not from the cache, before setUrlPath returned";
        EXPECT_EQ(m_server.requestCount(c.path), 1u);
    }
}

// Two schemes read files: bundle names from the test bundle and documents names from the sandbox
// documents folder. A missing file, a text file, a path climbing out with "..", an empty name and
// another scheme each fail at once. Each failure gives one failed event and one log line.
TEST_F(ImageViewTest, FileAddressesReadTheBundleAndDocumentsAndRefuseOtherPaths)
{
    testing_support::TestBundle bundle(container().scratch(), ns::Dictionary {});
    bundle.addFile("thumb.png", pngBytes(30, 40));
    // Clears named images already loaded, so a cached image cannot answer for thumb.png.
    ui::Image::purgeNamedImageCache();
    ASSERT_TRUE(ns::writeFileAtomically(ns::Sandbox::documentsPath() + "/saved.png", ui::PNGWriter::opaque(5, 6, 1, 2, 3)));
    ASSERT_TRUE(ns::writeFileAtomically(ns::Sandbox::documentsPath() + "/notes.txt", std::string_view("hi")));

    struct Case {
        const char* url;
        bool loads;
        ui::Size size;
    };
    const Case cases[] = {
        { "bundle://thumb.png", true, { 30, 40 } },
        { "documents://saved.png", true, { 5, 6 } },
        { "bundle://absent.png", false, {} },
        { "documents://notes.txt", false, {} },
        { "documents://../Library/x.png", false, {} },
        { "documents://", false, {} },
        { "ftp://127.0.0.1/x.png", false, {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        m_delegate->events.clear();
        ns::LogCapture log;
        auto view = loadingView();
        // The frame then takes the picture's size, which is how a successful case proves the right
        // file was read.
        view->autoresizesToImage = true;
        view->setUrlPath(c.url);
        // File addresses resolve synchronously: the outcome is known when setUrlPath returns, and
        // the view is never left loading.
        EXPECT_EQ(view->isLoaded(), c.loads);
        EXPECT_FALSE(view->isLoading());
        if (c.loads) {
            EXPECT_EQ(view->frame().size, c.size);
            // One event on success; its text is not checked.
            EXPECT_EQ(m_delegate->events.size(), 1u);
            EXPECT_TRUE(log.lines().empty());
        } else {
            EXPECT_EQ(view->displayedImage(), m_placeholder);
            EXPECT_EQ(m_delegate->events, (std::vector<std::string> { "failed" }));
            EXPECT_EQ(log.lines().size(), 1u);
        }
    }
}

} // namespace
