// A phone topic row: what it shows of its topic, and that a touch inside it opens the topic like the
// tablet row while one ending outside does nothing.

#include "support/MainLoopFixture.h"

#include "appdeals/AlbumListViewItem_iPhone.h"
#include "appdeals/AppListProtocol.h"
#include "appdeals/TopicListTouchProtocol.h"
#include "core/UIImageViewTheme.h"
#include "core/UIThemeTextViews.h"
#include "services/Topic.h"
#include "uikit/Touch.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Detail records and list records are kept in separate vectors, so a test can see which callback
// got the topic and how many times.
class PhoneTopicDelegate : public ns::Object, public AppListProtocol, public TopicListTouchProtocol {
public:
    ns::Value ItemBeTouchAndShowDetail(const ns::Ref<ns::Object>&, const ns::Ref<ns::Object>& record) override
    {
        details.push_back(record);
        return {};
    }
    void ItemBeTouchAndShowList(const ns::Ref<ns::Object>&, const ns::Ref<Topic>& topic) override { lists.push_back(topic); }

    std::vector<ns::Ref<ns::Object>> details;
    std::vector<ns::Ref<ns::Object>> lists;
};

class AlbumListViewItem_iPhoneTest : public testing_support::MainLoopFixture {
protected:
    AlbumListViewItem_iPhoneTest()
    {
        m_cell = ns::alloc<AlbumListViewItem_iPhone>();
        // The cell is built with the table-cell initializer and the reuse name "AlbumCell", then
        // given a 320x76 frame.
        m_cell->initWithStyle(ui::TableViewCellStyle::Default, "AlbumCell");
        m_cell->setFrame(ui::Rect(0, 0, 320, 76));
        m_cell->setTouchdelegate(m_delegate);
        m_topic->Name = "精选";
        m_topic->Content = "本周好玩";
        m_topic->AppNumber = 7;
        m_cell->LoadByObject(m_topic);
    }
    void touchEndingAt(ui::Point point)
    {
        m_cell->touchesEnded({ ns::alloc<ui::Touch>(m_cell, point, 1, ui::Touch::Phase::Ended) });
    }

    ns::Ref<AlbumListViewItem_iPhone> m_cell;
    ns::Ref<PhoneTopicDelegate> m_delegate = ns::alloc<PhoneTopicDelegate>();
    ns::Ref<Topic> m_topic = ns::alloc<Topic>();
};

TEST_F(AlbumListViewItem_iPhoneTest, ShowsTheTopicWithADisclosureIndicator)
{
    EXPECT_EQ(m_cell->accessoryType, ui::TableViewCellAccessoryType::DisclosureIndicator);
    EXPECT_EQ(m_cell->lab_Title->text(), "精选");
    EXPECT_EQ(m_cell->lab_Content->text(), "本周好玩");
    EXPECT_EQ(m_cell->lab_Count->text(), "7个应用");
    // The separator is one point high and sits at y 75, the last row of the 76-point cell.
    EXPECT_EQ(m_cell->line->frame(), ui::Rect(0, 75, 320, 1));
}

TEST_F(AlbumListViewItem_iPhoneTest, TouchInsideOpensTheTopicOutsideDoesNothing)
{
    m_topic->Type = 21;
    // x 330 lies past the 320-point width, so this touch must leave both vectors empty.
    touchEndingAt(ui::Point(330, 30));
    EXPECT_TRUE(m_delegate->lists.empty());
    touchEndingAt(ui::Point(100, 30));
    // The whole vector is compared, so exactly one list call is allowed, the one from the touch
    // inside the cell.
    EXPECT_EQ(m_delegate->lists, (std::vector<ns::Ref<ns::Object>> { m_topic }));

    m_topic->Type = 20;
    touchEndingAt(ui::Point(100, 30));
    // Setting type 20 sends the same topic to the detail callback instead, and lists keeps its
    // single entry.
    EXPECT_EQ(m_delegate->details, (std::vector<ns::Ref<ns::Object>> { m_topic }));
}

} // namespace
