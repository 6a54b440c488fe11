// What a finger reaches through the console: a tap goes only to what the window's hit test finds at the
// element's place (a view above that takes touches, translucent or not, covers what lies under it);
// `scroll` drags the screen's main list, `scroll N` the scroll view element N is in; `slide N VALUE` drags a
// slider's thumb; `swipe N` shows a table row's delete button, whose tap deletes the row.

#include "ConsoleTestApp.h"

#include "console/ScreenRenderer.h"
#include "uikit/Action.h"
#include "uikit/BarButtonItem.h"
#include "uikit/Button.h"
#include "uikit/Label.h"
#include "uikit/NavigationController.h"
#include "uikit/NavigationItem.h"
#include "uikit/ScrollView.h"
#include "uikit/Slider.h"
#include "uikit/SystemCaption.h"
#include "uikit/TableViewCell.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace console_test {
namespace {

using ConsoleFingerTest = ConsoleFixture;

// Counts the taps of a button or bar item, and the events of a slider.
class FingerCounter : public ns::Object {
public:
    void hit(const ns::Ref<ns::Object>&) { ++hits; }
    void sliderDown(const ns::Ref<ns::Object>&) { events.push_back("down"); }
    void sliderMoved(const ns::Ref<ns::Object>& sender)
    {
        if (auto slider = std::dynamic_pointer_cast<ui::Slider>(sender))
            events.push_back("value " + std::to_string(static_cast<int>(std::lround(slider->value() * 100))));
    }
    void sliderUp(const ns::Ref<ns::Object>&) { events.push_back("up inside"); }
    void listen(ui::Slider& slider)
    {
        auto me = self<FingerCounter>();
        slider.addTarget(ui::Action(me, &FingerCounter::sliderDown), ui::ControlEvent::TouchDown);
        slider.addTarget(ui::Action(me, &FingerCounter::sliderMoved), ui::ControlEvent::ValueChanged);
        slider.addTarget(ui::Action(me, &FingerCounter::sliderUp), ui::ControlEvent::TouchUpInside);
    }
    int hits = 0;
    std::vector<std::string> events;
};

// A sheet as the catalogue's category sheet is: over the whole navigation stack (its bar too), a dimming
// layer (translucent black) above a panel with its own button; the tab bar stays free.
ns::Ref<ui::View> coverWithSheet(const ns::Ref<ui::NavigationController>& navigation, const ns::Ref<FingerCounter>& counter)
{
    auto area = navigation->view()->bounds();
    auto sheet = makeView<ui::View>(area);
    auto mask = makeView<ui::View>(ui::Rect(0, 0, area.width(), 200));
    mask->setBackgroundColor(ui::Color(0, 0, 0, 0.4));
    sheet->addSubview(mask);
    auto panel = makeView<ui::View>(ui::Rect(0, 200, area.width(), area.height() - 200));
    panel->setBackgroundColor(ui::Color::whiteColor());
    auto done = ui::Button::buttonWithType(ui::ButtonType::RoundedRect);
    done->setFrame(ui::Rect(250, 10, 60, 30));
    done->setTitle(std::string("完成"), ui::ControlStates::Normal);
    done->addTarget(ui::Action(counter, &FingerCounter::hit), ui::ControlEvent::TouchUpInside);
    panel->addSubview(done);
    sheet->addSubview(panel);
    navigation->view()->addSubview(sheet);
    return sheet;
}

// With a sheet open over the list, rows and bar buttons under its dimming layer read where they show through
// but take no tap (before, a row under the layer opened its screen); what the sheet holds and the free tab
// bar do. A layer that takes touches covers even when nothing of it shows. Closing the sheet frees them.
TEST_F(ConsoleFingerTest, CoveredRowsAndBarButtonsCannotBeTapped)
{
    launch();
    auto counter = ns::alloc<FingerCounter>();
    app->list->navigationItem()->setRightBarButtonItem(
        ns::alloc<ui::BarButtonItem>()->initWithTitle("编辑", ui::BarButtonItemStyle::Bordered, ui::Action(counter, &FingerCounter::hit)));
    auto navigation = app->list->navigationController();
    ASSERT_TRUE(navigation);
    std::string free = screen();
    ASSERT_GT(numberOf(free, "节目 1"), 0) << free;
    ASSERT_GT(numberOf(free, "编辑"), 0) << free;

    auto sheet = coverWithSheet(navigation, counter);
    std::string covered = screen();
    EXPECT_NE(covered.find("节目 1"), std::string::npos) << "a row shows through the dimming layer\n" << covered;
    EXPECT_EQ(numberOf(covered, "节目 1"), 0) << covered;
    EXPECT_EQ(numberOf(covered, "编辑"), 0) << covered;
    EXPECT_GT(numberOf(covered, "完成"), 0) << covered;
    EXPECT_GT(numberOf(covered, "设置"), 0) << "the tab bar is not covered\n" << covered;

    EXPECT_EQ(run("tap 节目 1\ntap 编辑\n"), 0);
    EXPECT_NE(output().find("! nothing to tap: 节目 1"), std::string::npos) << output();
    EXPECT_NE(output().find("! nothing to tap: 编辑"), std::string::npos) << output();
    EXPECT_EQ(navigation->viewControllers().size(), 1u) << "no row opened its screen under the sheet";
    EXPECT_EQ(counter->hits, 0);
    EXPECT_EQ(run("tap 完成\n"), 0);
    EXPECT_EQ(counter->hits, 1);

    // A layer that shows nothing but takes touches covers all the same.
    sheet->subviews().front()->setBackgroundColor(ui::Color::clearColor());
    EXPECT_EQ(numberOf(screen(), "节目 1"), 0) << screen();
    // One that takes no touches covers nothing.
    sheet->userInteractionEnabled = false;
    EXPECT_GT(numberOf(screen(), "节目 1"), 0) << screen();

    sheet->removeFromSuperview();
    EXPECT_EQ(run("tap 节目 1\n"), 0);
    EXPECT_EQ(navigation->viewControllers().size(), 2u);
    EXPECT_EQ(run("back\ntap 编辑\n"), 0);
    EXPECT_EQ(counter->hits, 2);
}

// A row half under a sheet is tapped on its free half; a text field under a sheet takes no typing.
TEST_F(ConsoleFingerTest, APartlyCoveredRowIsTappedWhereItIsFree)
{
    launch();
    auto navigation = app->list->navigationController();
    ASSERT_TRUE(navigation);
    // Row 1 stands 44 points high from the top of the list, below the 44-point bar: the sheet covers its left
    // half only.
    auto half = makeView<ui::View>(ui::Rect(0, 44, 160, 44));
    half->setBackgroundColor(ui::Color(0, 0, 0, 0.4));
    navigation->view()->addSubview(half);
    EXPECT_GT(numberOf(screen(), "节目 1"), 0) << screen();
    EXPECT_EQ(run("tap 节目 1\n"), 0);
    EXPECT_EQ(navigation->viewControllers().size(), 2u);

    EXPECT_EQ(run("tab 2\n"), 0);
    auto cover = makeView<ui::View>(app->form->view()->bounds());
    app->form->view()->addSubview(cover);
    EXPECT_EQ(run("type 火影\n"), 0);
    EXPECT_NE(output().find("! no text field to type into"), std::string::npos) << output();
    EXPECT_TRUE(app->form->changes.empty());
}

// A list with a picture pager in its header: `scroll` drags the list (the largest scroll view that moves up
// and down), never the pager; `scroll N` drags what element N is in: the pager a page sideways for a
// picture in it, the list for a row.
TEST_F(ConsoleFingerTest, ScrollDragsTheMainListAndScrollNTheScrollViewOfTheElement)
{
    launch();
    auto table = app->list->table;
    auto header = makeView<ui::View>(ui::Rect(0, 0, 320, 120));
    auto pager = makeView<ui::ScrollView>(ui::Rect(0, 0, 320, 120));
    pager->pagingEnabled = true;
    pager->setContentSize(ui::Size { 960, 120 });
    auto counter = ns::alloc<FingerCounter>();
    for (int page = 0; page < 3; ++page) {
        auto poster = ui::Button::buttonWithType(ui::ButtonType::RoundedRect);
        poster->setFrame(ui::Rect(320.0 * page + 10, 10, 300, 100));
        poster->setTitle("海报 " + std::to_string(page + 1), ui::ControlStates::Normal);
        poster->addTarget(ui::Action(counter, &FingerCounter::hit), ui::ControlEvent::TouchUpInside);
        pager->addSubview(poster);
    }
    header->addSubview(pager);
    table->setTableHeaderView(header);
    table->reloadData();
    ASSERT_GT(numberOf(screen(), "海报 1"), 0) << screen();

    EXPECT_EQ(run("scroll\n"), 0);
    EXPECT_GT(table->contentOffset().y, 0) << "the list moved";
    EXPECT_EQ(pager->contentOffset(), (ui::Point { 0, 0 })) << "the pager did not";
    EXPECT_EQ(run("scroll up\n"), 0);
    EXPECT_EQ(table->contentOffset(), (ui::Point { 0, 0 }));

    // A picture's pager: right fits it, and it settles on the next page.
    const int poster = numberOf(screen(), "海报 1");
    EXPECT_EQ(run("scroll " + std::to_string(poster) + "\n"), 0);
    EXPECT_EQ(pager->contentOffset(), (ui::Point { 320, 0 }));
    EXPECT_EQ(table->contentOffset(), (ui::Point { 0, 0 }));
    const int second = numberOf(screen(), "海报 2");
    ASSERT_GT(second, 0) << screen();
    EXPECT_EQ(run("scroll " + std::to_string(second) + " left\n"), 0);
    EXPECT_EQ(pager->contentOffset(), (ui::Point { 0, 0 }));

    // A row's list: down fits it.
    const int row = numberOf(screen(), "节目 2");
    ASSERT_GT(row, 0) << screen();
    EXPECT_EQ(run("scroll " + std::to_string(row) + "\n"), 0);
    EXPECT_GT(table->contentOffset().y, 0);
    EXPECT_EQ(pager->contentOffset(), (ui::Point { 0, 0 }));

    // An element in no scroll view says so.
    const int tab = numberOf(screen(), "设置");
    EXPECT_EQ(run("scroll " + std::to_string(tab) + "\n"), 0);
    EXPECT_NE(output().find("is in nothing that scrolls"), std::string::npos) << output();
    EXPECT_EQ(counter->hits, 0);
}

// `slide N VALUE` drags a slider's thumb as a finger: the owner sees touch down, the values on the way and
// touch up inside. A turned slider at the side of a list (as the row slider stands) slides too. A slider is
// not tapped, and what is not a slider does not slide.
TEST_F(ConsoleFingerTest, SlideDragsASlidersThumbWithTheEventsOfAFinger)
{
    launch();
    EXPECT_EQ(run("tab 2\n"), 0);
    auto slider = makeView<ui::Slider>(ui::Rect(10, 200, 200, 23));
    auto counter = ns::alloc<FingerCounter>();
    counter->listen(*slider);
    app->form->view()->addSubview(slider);
    const int number = numberOf(screen(), "slider 0.00");
    ASSERT_GT(number, 0) << screen();

    EXPECT_EQ(run("slide " + std::to_string(number) + " 0.5\n"), 0);
    EXPECT_EQ(slider->value(), 0.5f);
    EXPECT_EQ(counter->events, (std::vector<std::string> { "down", "value 13", "value 25", "value 38", "value 50", "up inside" }));
    EXPECT_NE(screen().find("slider 0.50"), std::string::npos) << screen();

    EXPECT_EQ(run("tap " + std::to_string(number) + "\n"), 0);
    EXPECT_NE(output().find("is not tapped"), std::string::npos) << output();
    const int button = numberOf(screen(), "提交");
    EXPECT_EQ(run("slide " + std::to_string(button) + " 0.5\n"), 0);
    EXPECT_NE(output().find("is not a slider"), std::string::npos) << output();

    // The row slider's way: turned a quarter, at the right edge, its track running down.
    auto turned = makeView<ui::Slider>(ui::Rect(0, 0, 300, 40));
    turned->setTransform(ui::AffineTransform { 0, 1, -1, 0, 0, 0 });
    turned->setCenter({ 300, 200 });
    app->form->view()->addSubview(turned);
    const int side = numberOf(screen(), "slider 0.00");
    ASSERT_GT(side, 0) << screen();
    EXPECT_EQ(run("slide " + std::to_string(side) + " 0.75\n"), 0);
    EXPECT_EQ(turned->value(), 0.75f);
}

// An editable list: every row but the first may be deleted; a delete removes the row from the list.
class EditableList : public ui::ViewController,
                     public ui::TableViewDataSource,
                     public ui::TableViewEditingDataSource,
                     public ui::TableViewDelegate {
public:
    void loadView() override
    {
        table = makeView<ui::TableView>(ui::Rect(0, 0, 320, 400));
        table->setDataSource(self<EditableList>());
        table->setDelegate(self<EditableList>());
        setView(table);
    }
    std::int64_t numberOfRowsInSection(const ns::Ref<ui::TableView>&, std::int64_t) override { return std::int64_t(names.size()); }
    ns::Ref<ui::TableViewCell> cellForRowAtIndexPath(const ns::Ref<ui::TableView>&, const ui::IndexPath& indexPath) override
    {
        auto cell = ns::alloc<ui::TableViewCell>()->initWithStyle(ui::TableViewCellStyle::Default, "");
        cell->textLabel()->setText(names[std::size_t(indexPath.row)]);
        return cell;
    }
    bool canEditRowAtIndexPath(const ns::Ref<ui::TableView>&, const ui::IndexPath& indexPath) override { return indexPath.row != 0; }
    void commitEditingStyle(const ns::Ref<ui::TableView>& tableView, ui::TableViewCellEditingStyle, const ui::IndexPath& indexPath) override
    {
        names.erase(names.begin() + indexPath.row);
        tableView->deleteRowsAtIndexPaths({ indexPath }, ui::TableViewRowAnimation::Fade);
    }
    void didSelectRowAtIndexPath(const ns::Ref<ui::TableView>&, const ui::IndexPath&) override { ++selections; }

    ns::Ref<ui::TableView> table;
    std::vector<std::string> names { "视频 甲", "视频 乙", "视频 丙" };
    int selections = 0;
};

// `swipe N` on a row its table lets be deleted shows the row's delete button (in the app's language); its tap
// deletes the row through the data source. A row the data source keeps, and what is not a row, take no
// swipe that shows anything.
TEST_F(ConsoleFingerTest, SwipeShowsARowsDeleteButtonWhoseTapDeletesTheRow)
{
    launch();
    auto list = ns::alloc<EditableList>();
    list->init();
    list->setTitle("队列");
    app->list->navigationController()->pushViewController(list, false);
    console::Console::runUntilIdle();
    const std::string caption = ui::systemCaption("Delete");

    const int kept = numberOf(screen(), "视频 甲");
    ASSERT_GT(kept, 0) << screen();
    EXPECT_EQ(run("swipe " + std::to_string(kept) + "\n"), 0);
    EXPECT_EQ(numberOf(screen(), caption), 0) << screen();

    const int second = numberOf(screen(), "视频 乙");
    EXPECT_EQ(run("swipe " + std::to_string(second) + "\n"), 0);
    const std::string swiped = screen();
    const int button = numberOf(swiped, caption);
    ASSERT_GT(button, 0) << swiped;
    EXPECT_EQ(button, second + 1) << "the button follows its row\n" << swiped;
    EXPECT_EQ(run("tap " + std::to_string(button) + "\n"), 0);
    EXPECT_EQ(list->names, (std::vector<std::string> { "视频 甲", "视频 丙" }));
    EXPECT_EQ(screen().find("视频 乙"), std::string::npos) << screen();
    EXPECT_EQ(numberOf(screen(), caption), 0) << screen();
    EXPECT_EQ(list->selections, 0);

    // A tap on a row takes a shown button away and selects nothing.
    EXPECT_EQ(run("swipe " + std::to_string(numberOf(screen(), "视频 丙")) + "\n"), 0);
    EXPECT_GT(numberOf(screen(), caption), 0) << screen();
    EXPECT_EQ(run("tap 视频 甲\n"), 0);
    EXPECT_EQ(numberOf(screen(), caption), 0) << screen();
    EXPECT_EQ(list->selections, 0);

    const int tab = numberOf(screen(), "设置");
    EXPECT_EQ(run("swipe " + std::to_string(tab) + "\n"), 0);
    EXPECT_NE(output().find("takes no swipe"), std::string::npos) << output();
}

} // namespace
} // namespace console_test
