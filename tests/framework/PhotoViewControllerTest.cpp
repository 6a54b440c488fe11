// The photo browser: paging through a source of bundle pictures with one missing file, the title and
// caption of the centre photo, and a reload of the source heard through its model delegate calls.

#include "FrameworkFixture.h"
#include "MediaTestSupport.h"

#include "foundation/Log.h"
#include "framework/ImageView.h"
#include "framework/Model.h"
#include "framework/Photo.h"
#include "framework/PhotoSource.h"
#include "framework/PhotoViewController.h"
#include "support/TestBundle.h"
#include "uikit/Image.h"
#include "uikit/ScrollView.h"

#include <gtest/gtest.h>

namespace {

using framework_tests::FrameworkFixture;
using framework_tests::pngBytes;

// A photo with a fixed reported size of 320×480, whatever its picture. It holds its source weakly,
// so photoSource() gives null once the source is gone.
class TestPhoto : public ns::Object, public fw::Photo {
public:
    TestPhoto(std::optional<std::string> url, std::optional<std::string> smallURL, std::string caption)
        : m_url(std::move(url))
        , m_smallURL(std::move(smallURL))
        , m_caption(std::move(caption))
    {
    }

    ns::Ref<fw::PhotoSource> photoSource() const override { return m_source.lock(); }
    void setPhotoSource(const ns::Ref<fw::PhotoSource>& source) override { m_source = source; }
    ui::Size size() const override { return { 320, 480 }; }
    // The size is fixed, so setSize ignores its argument.
    void setSize(ui::Size) override {}
    std::int64_t index() const override { return m_index; }
    void setIndex(std::int64_t index) override { m_index = index; }
    std::optional<std::string> caption() const override { return m_caption; }
    void setCaption(const std::optional<std::string>& caption) override { m_caption = caption; }
    // Large and Medium use the main address, and Small and Thumbnail the small one. Photo 1 has
    // only a small address, yet the test expects it shown (width 301).
    std::optional<std::string> URLForVersion(fw::PhotoVersion version) const override
    {
        switch (version) {
        case fw::PhotoVersion::Large:
        case fw::PhotoVersion::Medium:
            return m_url;
        case fw::PhotoVersion::Small:
        case fw::PhotoVersion::Thumbnail:
            return m_smallURL;
        default:
            return std::nullopt;
        }
    }

private:
    std::optional<std::string> m_url;
    std::optional<std::string> m_smallURL;
    std::optional<std::string> m_caption;
    ns::Weak<fw::PhotoSource> m_source;
    // Holds kUnplacedIndex until a source's place() sets the position.
    std::int64_t m_index = kUnplacedIndex;
};

// A source that holds its photos at once and imitates a reload: load() drops them and tells "started",
// finish() puts the given ones in place and tells "finished".
class TestPhotoSource : public fw::Model, public fw::PhotoSource {
public:
    // Stores the photos and gives each non-null one this source and its position. Null entries
    // stay as empty places in the list.
    void place(std::vector<ns::Ref<fw::Photo>> photos)
    {
        m_photos = std::move(photos);
        for (std::size_t i = 0; i < m_photos.size(); ++i) {
            if (m_photos[i]) {
                // Both bases belong to one object, so the Model reference casts across to the
                // PhotoSource side.
                m_photos[i]->setPhotoSource(std::dynamic_pointer_cast<fw::PhotoSource>(self<fw::Model>()));
                m_photos[i]->setIndex(static_cast<std::int64_t>(i));
            }
        }
    }

    bool isLoaded() const override { return m_loaded; }
    bool isLoading() const override { return !m_loaded; }
    // Drops the photos and tells the model delegates that loading started. The browser then shows
    // its loading state.
    void load(fw::URLRequestCachePolicy, bool) override
    {
        m_loaded = false;
        m_photos.clear();
        didStartLoad();
    }
    // Sets the photos first, then marks the source loaded, and only then tells the delegates. That
    // way the browser reads the new photos when it hears the finish.
    void finish(std::vector<ns::Ref<fw::Photo>> photos)
    {
        place(std::move(photos));
        m_loaded = true;
        didFinishLoad();
    }

    std::optional<std::string> title() const override { return m_title; }
    void setTitle(const std::optional<std::string>& title) override { m_title = title; }
    std::int64_t numberOfPhotos() const override { return static_cast<std::int64_t>(m_photos.size()); }
    // Gives -1 for an empty source.
    std::int64_t maxPhotoIndex() const override { return numberOfPhotos() - 1; }
    ns::Ref<fw::Photo> photoAtIndex(std::int64_t index) const override
    {
        // Out-of-range indices, negative ones included, give null rather than touching the vector.
        return index >= 0 && index < numberOfPhotos() ? m_photos[static_cast<std::size_t>(index)] : nullptr;
    }

private:
    std::vector<ns::Ref<fw::Photo>> m_photos;
    // Shown as the browser's title when the source is empty.
    std::optional<std::string> m_title = "Help";
    bool m_loaded = true;
};

class PhotoViewControllerTest : public FrameworkFixture {
protected:
    PhotoViewControllerTest()
        : m_bundle(container().scratch(), ns::Dictionary {})
    {
        // helpphoto_3.png is missing from the bundle.
        for (int i : { 0, 1, 2, 4 })
            m_bundle.addFile("helpphoto_" + std::to_string(i) + ".png", pngBytes(300 + i, 400));
        m_source = ns::alloc<TestPhotoSource>();
        std::vector<ns::Ref<fw::Photo>> photos;
        for (int i = 0; i < 5; ++i) {
            const std::string url = "bundle://helpphoto_" + std::to_string(i) + ".png";
            // The second photo has only a small picture.
            photos.push_back(ns::alloc<TestPhoto>(i == 1 ? std::nullopt : std::optional<std::string>(url),
                i == 1 ? std::optional<std::string>(url) : std::nullopt, "still " + std::to_string(i)));
        }
        // The photos are placed before the browser is made, so it starts with a loaded source of
        // five.
        m_source->place(photos);
        m_browser = std::static_pointer_cast<fw::PhotoViewController>(
            ns::alloc<fw::PhotoViewController>()->initWithPhotoSource(std::dynamic_pointer_cast<fw::PhotoSource>(m_source)));
        // The view is loaded before viewWillAppear, so the page views exist when the browser fills
        // them.
        m_browser->view();
        m_browser->viewWillAppear(false);
    }
    // The picture the page of the index shows, by its width (the test pictures are 300 + index wide);
    // 0 for the empty picture.
    int shownWidth(std::size_t index)
    {
        const auto& page = m_browser->pageViews().at(index);
        // The browser's default picture stands for a picture that could not be shown.
        if (page->displayedImage() == m_browser->defaultImage)
            return 0;
        // -1 marks a page with no picture at all.
        return page->displayedImage() ? static_cast<int>(page->displayedImage()->size().width) : -1;
    }

    testing_support::TestBundle m_bundle;
    ns::Ref<TestPhotoSource> m_source;
    ns::Ref<fw::PhotoViewController> m_browser;
};

TEST_F(PhotoViewControllerTest, PagingThroughBundlePicturesShowsTheEmptyPictureForTheMissingOne)
{
    EXPECT_TRUE(m_browser->isShowingModel());
    ASSERT_EQ(m_browser->pageViews().size(), 5u);
    EXPECT_EQ(m_browser->centerPhotoIndex(), 0);
    // The title is the centre index plus one, over the photo count.
    EXPECT_EQ(m_browser->title(), "1 of 5");
    EXPECT_EQ(m_browser->captionText(), "still 0");
    EXPECT_EQ(shownWidth(0), 300);
    EXPECT_EQ(shownWidth(1), 301); // the neighbour is loaded too, from its small address

    ns::LogCapture log;
    m_browser->moveToPhotoAtIndex(3, false);
    EXPECT_EQ(m_browser->title(), "4 of 5");
    EXPECT_EQ(m_browser->centerPhoto(), m_source->photoAtIndex(3));
    // The file for photo 3 is missing, so its page keeps the default picture.
    EXPECT_EQ(shownWidth(3), 0);
    // The failed load is logged with the missing file's name.
    EXPECT_TRUE(log.contains("helpphoto_3.png"));
    EXPECT_EQ(shownWidth(4), 304);
    const double pageWidth = m_browser->scrollView()->bounds().width();
    // The scroll offset is the centre index times the page width: 3 × width for photo 3.
    EXPECT_EQ(m_browser->scrollView()->contentOffset().x, 3 * pageWidth);

    struct Step {
        const char* what;
        std::function<void()> act;
        std::int64_t centre;
    };
    // Moves are clamped to the photos: 99 stops at 4 and -3 at 0. Next at the end and previous at
    // the start stay put. From 0, a whole-page drag reaches 1. From 1, a drag of 0.6 page settles
    // on 2.
    const Step steps[] = {
        { "next", [&] { m_browser->showNextPhoto(); }, 4 },
        { "next at the end", [&] { m_browser->showNextPhoto(); }, 4 },
        { "beyond the end", [&] { m_browser->moveToPhotoAtIndex(99, false); }, 4 },
        { "before the start", [&] { m_browser->moveToPhotoAtIndex(-3, false); }, 0 },
        { "previous at the start", [&] { m_browser->showPreviousPhoto(); }, 0 },
        { "a drag of a whole page", [&] { m_browser->scrollView()->drag(ui::Point { pageWidth, 0 }); }, 1 },
        { "a drag past half a page settles on the next", [&] {
             m_browser->scrollView()->drag(ui::Point { pageWidth * 0.6, 0 });
             // Waiting the settle time lets the scroll view snap to the nearest page before the
             // centre is read.
             advance(ui::ScrollView::kSettleSeconds);
         }, 2 },
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        EXPECT_EQ(m_browser->centerPhotoIndex(), step.centre);
        EXPECT_EQ(m_browser->title(), std::to_string(step.centre + 1) + " of 5");
        EXPECT_EQ(m_browser->captionText(), "still " + std::to_string(step.centre));
    }
}

TEST_F(PhotoViewControllerTest, AReloadOfTheSourceIsFollowedThroughItsModelDelegateCalls)
{
    m_browser->moveToPhotoAtIndex(3, false);
    // The browser hears the start as a model delegate of the source.
    m_source->load(fw::kURLRequestCachePolicyNetwork, false);
    EXPECT_TRUE(m_browser->isShowingLoading());

    // Two photos come back, the second an empty place: the centre moves within them.
    m_source->finish({ ns::alloc<TestPhoto>("bundle://helpphoto_2.png", std::nullopt, "again"), nullptr });
    EXPECT_TRUE(m_browser->isShowingModel());
    ASSERT_EQ(m_browser->pageViews().size(), 2u);
    EXPECT_EQ(m_browser->centerPhotoIndex(), 1);
    EXPECT_FALSE(m_browser->centerPhoto());
    EXPECT_EQ(m_browser->title(), "2 of 2");
    // The empty place has no photo, so the caption is empty.
    EXPECT_EQ(m_browser->captionText(), "");
    EXPECT_EQ(shownWidth(1), 0);
    // The remaining page shows helpphoto_2, which is 302 wide.
    EXPECT_EQ(shownWidth(0), 302);

    // A reload that brings nothing leaves an empty browser titled by the source.
    m_source->load(fw::kURLRequestCachePolicyNetwork, false);
    // With no photos the browser is empty, the centre index is -1, and the title comes from the
    // source.
    m_source->finish({});
    EXPECT_TRUE(m_browser->isShowingEmpty());
    EXPECT_TRUE(m_browser->pageViews().empty());
    EXPECT_EQ(m_browser->centerPhotoIndex(), -1);
    EXPECT_EQ(m_browser->title(), "Help");
}

} // namespace
