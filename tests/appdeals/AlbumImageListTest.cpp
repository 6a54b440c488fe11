// The topic banner: its picture area and dot strip, the pages made for the topics (two topics become four
// pages over two dots), and what a tapped page tells the delegate for each topic type.

#include "support/MainLoopFixture.h"

#include "appdeals/AlbumImageItem.h"
#include "appdeals/AlbumImageList.h"
#include "appdeals/AppListProtocol.h"
#include "foundation/Value.h"
#include "services/Topic.h"
#include "uikit/ScrollView.h"
#include "widgets/AsyncImageView.h"
#include "widgets/CustomPageControl.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Each callback records its kind plus the text it was given, and keeps the object it was given, so
// a test can check both what was sent and what came with it; both callbacks return an empty Value.
class RecordingBannerDelegate : public ns::Object, public AppListProtocol {
public:
    ns::Value BoutiqueBeTouchAndShowDetail(const std::string& text, const ns::Value& object) override
    {
        calls.push_back("detail " + text);
        lastObject = object;
        return {};
    }
    ns::Value BoutiqueBeTouchAndShowList(const std::string& text, const ns::Value& object) override
    {
        calls.push_back("list " + text);
        lastObject = object;
        return {};
    }

    std::vector<std::string> calls;
    ns::Value lastObject;
};

// The topics are left default-built because the tests only tell them apart by identity, comparing
// a page's sourcedata pointer with the topic it should hold.
std::vector<ns::Ref<Topic>> makeBannerTopics(std::size_t count)
{
    std::vector<ns::Ref<Topic>> topics;
    for (std::size_t index = 0; index < count; ++index)
        topics.push_back(ns::alloc<Topic>());
    return topics;
}

// The banner is 320x160 and gets its delegate before any refresh, so every page made later can
// reach the recording delegate.
class AlbumImageListTest : public testing_support::MainLoopFixture {
protected:
    AlbumImageListTest()
    {
        m_banner = ns::alloc<AlbumImageList>();
        m_banner->initWithFrame(ui::Rect(0, 0, 320, 160));
        m_banner->setTouchdelegate(m_delegate);
    }
    // A page is found by its tag, kViewTagBase plus the page index, in the picture scroll view;
    // the cast gives null when no view has that tag or it is not an AlbumImageItem, which is why
    // tests assert non-null first.
    ns::Ref<AlbumImageItem> page(std::int32_t index) const
    {
        return std::dynamic_pointer_cast<AlbumImageItem>(m_banner->picScroll->viewWithTag(ImageCircleView::kViewTagBase + index));
    }

    ns::Ref<AlbumImageList> m_banner;
    ns::Ref<RecordingBannerDelegate> m_delegate = ns::alloc<RecordingBannerDelegate>();
};

// The 160-point height splits into 135 for the pictures and 25 for the dots, which start at y 135;
// each page fills the whole picture area.
TEST_F(AlbumImageListTest, PicturesStandOverTheDotStrip)
{
    m_banner->RefreshByArray(makeBannerTopics(3));
    EXPECT_EQ(m_banner->picScroll->frame(), ui::Rect(0, 0, 320, 135));
    EXPECT_EQ(m_banner->pageControl->frame(), ui::Rect(0, 135, 320, 25));
    EXPECT_EQ(m_banner->pageControl->DotSize, ui::Size(9, 10));
    EXPECT_EQ(m_banner->pageControl->pagespace, 10);
    EXPECT_EQ(m_banner->pageWidth, 320);
    EXPECT_EQ(m_banner->pageHeight, 135);
    EXPECT_EQ(m_banner->ImageCount, 3);
    EXPECT_EQ(m_banner->pageControl->numberOfPages(), 3);
    ASSERT_NE(page(2), nullptr);
    EXPECT_EQ(page(2)->frame().size, ui::Size(320, 135));
}

// Two topics are doubled into four pages, page i holding topic i % 2 (0, 1, 0, 1), while the dot
// strip still counts only the two topics.
TEST_F(AlbumImageListTest, TwoTopicsMakeFourPagesOverTwoDots)
{
    const auto topics = makeBannerTopics(2);
    m_banner->RefreshByArray(topics);
    EXPECT_EQ(m_banner->ImageCount, 4);
    EXPECT_EQ(m_banner->pageControl->numberOfPages(), 2);
    for (std::int32_t index = 0; index < 4; ++index) {
        ASSERT_NE(page(index), nullptr) << index;
        EXPECT_EQ(page(index)->sourcedata(), topics[std::size_t(index % 2)]) << index;
    }
}

TEST_F(AlbumImageListTest, NoTopicsKeepThePagesShown)
{
    m_banner->RefreshByArray(makeBannerTopics(3));
    // An empty array is ignored: the count stays at 3 and the old pages stay in the scroll view.
    m_banner->RefreshByArray({});
    EXPECT_EQ(m_banner->ImageCount, 3);
    EXPECT_NE(page(0), nullptr);
}

TEST_F(AlbumImageListTest, ATappedPageOpensByItsTopicsType)
{
    m_banner->RefreshByArray(makeBannerTopics(3));
    auto tapped = page(1);
    ASSERT_NE(tapped, nullptr);
    auto topic = tapped->sourcedata();
    // The page hands back the topic object itself, so changing its fields here changes what the
    // next tap reads.
    topic->TagOrAppID = 35;

    // Type 10 calls the detail callback with text "1" and the id turned into the string "35"; type
    // 11 calls the list callback with the topic object.
    topic->Type = 10;
    tapped->OnImageClick(tapped->icon, nullptr);
    ASSERT_EQ(m_delegate->calls, (std::vector<std::string> { "detail 1" }));
    EXPECT_EQ(m_delegate->lastObject, ns::Value(std::string("35")));

    topic->Type = 11;
    tapped->OnImageClick(tapped->icon, nullptr);
    ASSERT_EQ(m_delegate->calls.size(), 2u);
    EXPECT_EQ(m_delegate->calls[1], "list 1");
    EXPECT_EQ(m_delegate->lastObject.asObject(), topic);

    // Types 20, 21 and 0 send nothing, so the call count stays at the two calls made above.
    for (std::int32_t other : { 20, 21, 0 }) {
        topic->Type = other;
        tapped->OnImageClick(tapped->icon, nullptr);
    }
    EXPECT_EQ(m_delegate->calls.size(), 2u);
}

} // namespace
