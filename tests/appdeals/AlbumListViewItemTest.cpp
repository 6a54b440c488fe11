// A tablet topic row: what it shows of its topic, and what a touch ending inside or outside it tells the
// delegate for each topic type.

#include "support/MainLoopFixture.h"

#include "appdeals/AlbumListViewItem.h"
#include "appdeals/AppListProtocol.h"
#include "appdeals/TopicListTouchProtocol.h"
#include "core/UIThemeTextViews.h"
#include "services/Topic.h"
#include "uikit/Touch.h"
#include "widgets/GradualChangeLabel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Both callbacks record their kind, the sender and the topic they were given, so a test can check
// that the row passes itself and its own topic.
class RecordingTopicDelegate : public ns::Object, public AppListProtocol, public TopicListTouchProtocol {
public:
    ns::Value ItemBeTouchAndShowDetail(const ns::Ref<ns::Object>& sender, const ns::Ref<ns::Object>& record) override
    {
        calls.push_back("detail");
        lastSender = sender;
        lastRecord = record;
        return {};
    }
    void ItemBeTouchAndShowList(const ns::Ref<ns::Object>& sender, const ns::Ref<Topic>& topic) override
    {
        calls.push_back("list");
        lastSender = sender;
        lastRecord = topic;
    }

    std::vector<std::string> calls;
    ns::Ref<ns::Object> lastSender;
    ns::Ref<ns::Object> lastRecord;
};

class AlbumListViewItemTest : public testing_support::MainLoopFixture {
protected:
    AlbumListViewItemTest()
    {
        m_item = ns::alloc<AlbumListViewItem>();
        // The item's frame starts at (20, 16), but the touch points used below are checked against
        // its own 420x145 bounds.
        m_item->initWithFrame(ui::Rect(20, 16, 420, 145));
        m_item->setTouchdelegate(m_delegate);
        m_topic->TagOrAppID = 35;
        m_topic->Name = "精选";
        m_topic->Content = "本周好玩";
        m_topic->AppNumber = 12;
        m_item->RefreshByData(m_topic);
    }
    // Sends one touch in the Ended phase at the given point straight to the item, with no
    // touch-began phase before it.
    void touchEndingAt(ui::Point point)
    {
        m_item->touchesEnded({ ns::alloc<ui::Touch>(m_item, point, 1, ui::Touch::Phase::Ended) });
    }

    ns::Ref<AlbumListViewItem> m_item;
    ns::Ref<RecordingTopicDelegate> m_delegate = ns::alloc<RecordingTopicDelegate>();
    ns::Ref<Topic> m_topic = ns::alloc<Topic>();
};

TEST_F(AlbumListViewItemTest, ShowsTheTopicsTexts)
{
    EXPECT_EQ(m_item->lab_Title->text(), "精选");
    EXPECT_EQ(m_item->lab_Content->text(), "本周好玩");
    // The count label is the AppNumber followed by a fixed suffix, so 12 becomes "12个应用".
    EXPECT_EQ(m_item->lab_Count->text(), "12个应用");
    EXPECT_EQ(m_item->sourcedata(), m_topic);
}

// For the row, type 20 opens the detail and type 21 the list; 10 and 11, the types the banner
// opens, send nothing from here.
TEST_F(AlbumListViewItemTest, TypeDecidesWhatATouchInsideOpens)
{
    struct Case {
        std::int32_t type;
        std::vector<std::string> calls;
    };
    for (const Case& check : { Case { 20, { "detail" } }, Case { 21, { "list" } }, Case { 10, {} }, Case { 11, {} } }) {
        SCOPED_TRACE(check.type);
        m_delegate->calls.clear();
        m_topic->Type = check.type;
        touchEndingAt(ui::Point(200, 70));
        EXPECT_EQ(m_delegate->calls, check.calls);
        if (!check.calls.empty()) {
            EXPECT_EQ(m_delegate->lastSender, m_item);
            EXPECT_EQ(m_delegate->lastRecord, m_topic);
        }
    }
}

TEST_F(AlbumListViewItemTest, TouchEndingOutsideOrWithoutDelegateSendsNothing)
{
    m_topic->Type = 20;
    // x 421 is one point past the 420 width and x -1 one point before 0, so both touches land just
    // outside the bounds and neither may reach the delegate.
    touchEndingAt(ui::Point(421, 70));
    touchEndingAt(ui::Point(-1, 70));
    EXPECT_TRUE(m_delegate->calls.empty());

    // After this reset the fixture holds the delegate no longer, and the test only requires that
    // the next touch completes without a call.
    m_delegate.reset();
    touchEndingAt(ui::Point(200, 70)); // the delegate is held weakly and now gone
}

} // namespace
