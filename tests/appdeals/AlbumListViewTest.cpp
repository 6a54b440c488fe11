// The tablet topic list: item centres, separators and content size for the topics shown, and that a new
// array replaces what the previous one added while an empty one changes nothing.

#include "support/MainLoopFixture.h"

#include "appdeals/AlbumListView.h"
#include "appdeals/AlbumListViewItem.h"
#include "appdeals/AppListProtocol.h"
#include "core/UIImageViewTheme.h"
#include "services/Topic.h"
#include "widgets/GradualChangeLabel.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Has no body; it only gives the list a delegate whose identity the items can be checked against.
class ListOwner : public ns::Object, public AppListProtocol {};

std::vector<ns::Ref<Topic>> makeListTopics(std::size_t count)
{
    std::vector<ns::Ref<Topic>> topics;
    for (std::size_t index = 0; index < count; ++index) {
        auto topic = ns::alloc<Topic>();
        // Each topic is named by its index, so a test can tell which topic reached which item.
        topic->Name = "专辑" + std::to_string(index);
        topics.push_back(topic);
    }
    return topics;
}

class AlbumListViewTest : public testing_support::MainLoopFixture {
protected:
    AlbumListViewTest()
    {
        m_list = ns::alloc<AlbumListView>();
        m_list->initWithFrame(ui::Rect(0, 0, 900, 600));
    }

    // Items are gathered in subview order, which is the order the topics were added.
    std::vector<ns::Ref<AlbumListViewItem>> items() const
    {
        std::vector<ns::Ref<AlbumListViewItem>> found;
        for (const auto& subview : m_list->subviews())
            if (auto item = std::dynamic_pointer_cast<AlbumListViewItem>(subview))
                found.push_back(item);
        return found;
    }
    // Every separator's frame, in the order added; the background is not one.
    std::vector<ui::Rect> separators() const
    {
        std::vector<ui::Rect> found;
        for (const auto& subview : m_list->subviews())
            if (std::dynamic_pointer_cast<UIImageViewTheme>(subview) && subview != m_list->backgroundview)
                found.push_back(subview->frame());
        return found;
    }

    ns::Ref<AlbumListView> m_list;
};

// Each item is 420x145, and the item centres sit 440 apart across two columns (x 230 and 670).
// Rows are 161 apart starting at y 88.5, so five topics fill three rows and the content is 3 x 161
// = 483 high.
TEST_F(AlbumListViewTest, FiveTopicsFillThreeRowsOfTwoColumns)
{
    auto owner = ns::alloc<ListOwner>();
    m_list->setTouchdelegate(owner);
    m_list->RefreshByArray(makeListTopics(5));

    const auto shown = items();
    ASSERT_EQ(shown.size(), 5u);
    const ui::Point centres[] = { { 230, 88.5 }, { 670, 88.5 }, { 230, 249.5 }, { 670, 249.5 }, { 230, 410.5 } };
    for (std::size_t index = 0; index < 5; ++index) {
        EXPECT_EQ(shown[index]->center(), centres[index]) << "item " << index;
        EXPECT_EQ(shown[index]->frame().size, ui::Size(420, 145));
        EXPECT_EQ(shown[index]->touchdelegate(), owner);
    }
    EXPECT_EQ(shown[4]->lab_Title->text(), "专辑4");
    // There is one horizontal separator per gap between rows, at y 169 and 330 and spanning x 60
    // to 840. The vertical one starts at y 40 and is 40 short of the bottom: 483 - 80 = 403.
    EXPECT_EQ(separators(), (std::vector<ui::Rect> { ui::Rect(60, 169, 780, 2), ui::Rect(60, 330, 780, 2), ui::Rect(450, 40, 2, 403) }));
    EXPECT_EQ(m_list->contentSize(), ui::Size(420, 483));
    EXPECT_EQ(m_list->backgroundview->frame(), ui::Rect(0, 0, 900, 483));
}

TEST_F(AlbumListViewTest, TwoTopicsHaveOnlyTheVerticalSeparator)
{
    m_list->RefreshByArray(makeListTopics(2));
    EXPECT_EQ(items().size(), 2u);
    // With a single row there is no horizontal separator, and the vertical one is 161 - 80 = 81
    // high.
    EXPECT_EQ(separators(), (std::vector<ui::Rect> { ui::Rect(450, 40, 2, 81) }));
    EXPECT_EQ(m_list->contentSize().height, 161);
}

TEST_F(AlbumListViewTest, NewArrayReplacesTheItemsAndAnEmptyOneKeepsThem)
{
    m_list->RefreshByArray(makeListTopics(5));
    // Three topics replace the five: the items, the separators and the vertical height (322 - 80 =
    // 242) follow the new two-row layout, with nothing left over from the five.
    m_list->RefreshByArray(makeListTopics(3));
    const auto shown = items();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[2]->center(), ui::Point(230, 249.5));
    EXPECT_EQ(separators(), (std::vector<ui::Rect> { ui::Rect(60, 169, 780, 2), ui::Rect(450, 40, 2, 242) }));

    // An empty array changes nothing: the three items and the 322 height remain.
    m_list->RefreshByArray({});
    EXPECT_EQ(items().size(), 3u);
    EXPECT_EQ(m_list->contentSize().height, 322);
}

} // namespace
