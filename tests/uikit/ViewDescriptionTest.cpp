// The kit's views describe themselves: what each kind reads as and how its subviews are read, what a tap on
// its elements does, what its text entries and scrolling reach, what it paints, and the overlays in front.

#include "KitFixture.h"

#include "foundation/NotificationCenter.h"
#include "uikit/ActionSheet.h"
#include "uikit/ActivityIndicatorView.h"
#include "uikit/AlertView.h"
#include "uikit/Application.h"
#include "uikit/BarButtonItem.h"
#include "uikit/Button.h"
#include "uikit/Drawing.h"
#include "uikit/Font.h"
#include "uikit/Image.h"
#include "uikit/ImageView.h"
#include "uikit/Label.h"
#include "uikit/NavigationBar.h"
#include "uikit/NavigationItem.h"
#include "uikit/Overlays.h"
#include "uikit/PageControl.h"
#include "uikit/ProgressView.h"
#include "uikit/ScrollView.h"
#include "uikit/SearchBar.h"
#include "uikit/SearchBarDelegate.h"
#include "uikit/SegmentedControl.h"
#include "uikit/Slider.h"
#include "uikit/Switch.h"
#include "uikit/TabBar.h"
#include "uikit/TabBarItem.h"
#include "uikit/TableView.h"
#include "uikit/TableViewCell.h"
#include "uikit/TableViewDataSource.h"
#include "uikit/TableViewDelegate.h"
#include "uikit/TapGestureRecognizer.h"
#include "uikit/TextField.h"
#include "uikit/TextView.h"
#include "uikit/Toolbar.h"
#include "uikit/ViewDescription.h"

#include <gtest/gtest.h>

#include <functional>
#include <variant>

namespace kit_testing {
namespace {

using ui::ViewElement;

// The elements in a line each: kind, text, and what else they carry.
std::string elementsOf(const ui::ViewDescription& description)
{
    // Indexed by the kind's integer value, so the names must stay in the order of the element
    // kinds' enum.
    static const char* const kKinds[] = { "Text", "Control", "Tab", "Title", "Back", "Prompt" };
    std::string text;
    // Elements are joined with " | " in the description's order.
    for (const auto& element : description.elements) {
        if (!text.empty())
            text += " | ";
        text += std::string(kKinds[static_cast<int>(element.kind)]) + " \"" + element.text + "\"";
        // Each extra is written only when present: a non-empty mark, an inert text, a textFrom
        // source, a tap action.
        if (!element.mark.empty())
            text += " mark \"" + element.mark + "\"";
        if (element.inertText)
            text += " inert \"" + *element.inertText + "\"";
        if (element.textFrom)
            text += " from view";
        if (element.tap)
            text += " tap";
    }
    return text;
}

// Names the reading so EXPECT_STREQ prints words on failure. Skip, and any value not listed, falls
// through to the final "skip".
const char* childrenOf(ui::ChildrenReading children)
{
    switch (children) {
    case ui::ChildrenReading::Walk:
        return "walk";
    case ui::ChildrenReading::Group:
        return "group";
    case ui::ChildrenReading::GroupWhenTappable:
        return "group when tappable";
    case ui::ChildrenReading::Skip:
        break;
    }
    return "skip";
}

// The action is empty; the cases only need the recogniser to be there.
ns::Ref<ui::TapGestureRecognizer> tapRecognizer()
{
    return std::static_pointer_cast<ui::TapGestureRecognizer>(ns::alloc<ui::TapGestureRecognizer>()->initWithTarget(ui::Action()));
}

// A bordered item with an empty action, for cases that only describe it.
ns::Ref<ui::BarButtonItem> titled(const std::string& title)
{
    return ns::alloc<ui::BarButtonItem>()->initWithTitle(title, ui::BarButtonItemStyle::Bordered, ui::Action());
}

// Serves three rows for any section, each cell titled "行 " and its row number, and records each
// selected row.
class Rows : public ns::Object, public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    std::int64_t numberOfRowsInSection(const ns::Ref<ui::TableView>&, std::int64_t) override { return 3; }
    ns::Ref<ui::TableViewCell> cellForRowAtIndexPath(const ns::Ref<ui::TableView>&, const ui::IndexPath& indexPath) override
    {
        auto cell = ns::alloc<ui::TableViewCell>()->initWithStyle(ui::TableViewCellStyle::Default, "");
        cell->textLabel()->setText("行 " + std::to_string(indexPath.row));
        return cell;
    }
    // Rows are appended in the order they are selected.
    void didSelectRowAtIndexPath(const ns::Ref<ui::TableView>&, const ui::IndexPath& indexPath) override { selected.push_back(indexPath.row); }
    std::vector<std::int64_t> selected;
};

// make builds the view; elements is the expected elementsOf string; children is compared through
// childrenOf.
struct DescriptionCase {
    const char* name;
    std::function<ns::Ref<ui::View>(KitFixture&)> make;
    ui::ViewRole role;
    const char* elements;
    ui::ChildrenReading children;
};

// put is place under another name, returning the placed view.
class ViewDescriptionTest : public KitFixture {
public:
    template <class V>
    ns::Ref<V> put(const ui::Rect& frame)
    {
        return place<V>(frame);
    }
};

// Each case's view is built, added to the window, laid out, then described. Its role, its element
// string and its reading of children must match, and none is an overlay.
TEST_F(ViewDescriptionTest, EachKindReadsAsWhatItShows)
{
    const DescriptionCase cases[] = {
        { "label", [](KitFixture&) {
             auto label = std::static_pointer_cast<ui::Label>(ns::alloc<ui::Label>()->initWithFrame(ui::Rect(0, 0, 200, 20)));
             // The line feed reads as a space in the element's text.
             label->setText("片名：\n火影");
             // Even with a tap recogniser, the label's element has no tap.
             label->addGestureRecognizer(tapRecognizer());
             return label;
         },
            ui::ViewRole::Label, R"~(Text "片名： 火影")~", ui::ChildrenReading::Skip },
        { "button", [](KitFixture&) {
             auto button = ui::Button::buttonWithType(ui::ButtonType::RoundedRect);
             button->setTitle(std::string("播放"), ui::ControlStates::Normal);
             // Selection adds the " *" mark, and the inert text is the title in brackets.
             button->setSelected(true);
             return button;
         },
            ui::ViewRole::Button, R"~(Control "播放" mark " *" inert "[播放]" tap)~", ui::ChildrenReading::Skip },
        { "disabled button without a title", [](KitFixture&) {
             auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
             // With no title the element reads "button", and being disabled leaves it without a
             // tap.
             button->setEnabled(false);
             return button;
         },
            ui::ViewRole::Button, R"~(Control "button" inert "[button]")~", ui::ChildrenReading::Skip },
        { "picture", [](KitFixture&) {
             // An image view reads as its image's name and lets its subviews be walked.
             auto view = std::static_pointer_cast<ui::ImageView>(ns::alloc<ui::ImageView>()->initWithImage(ui::Image::imageNamed("tabbar_film.png")));
             return view;
         },
            ui::ViewRole::Picture, R"~(Text "tabbar_film.png")~", ui::ChildrenReading::Walk },
        { "picture to tap without an image", [](KitFixture&) {
             auto view = std::static_pointer_cast<ui::ImageView>(ns::alloc<ui::ImageView>()->initWithFrame(ui::Rect(0, 0, 40, 40)));
             // With no image it reads "(picture)" with an empty inert text; the recogniser gives
             // it a tap.
             view->addGestureRecognizer(tapRecognizer());
             return view;
         },
            ui::ViewRole::Picture, R"~(Text "(picture)" inert "" tap)~", ui::ChildrenReading::Walk },
        { "text field", [](KitFixture&) {
             auto field = std::static_pointer_cast<ui::TextField>(ns::alloc<ui::TextField>()->initWithFrame(ui::Rect(0, 0, 100, 30)));
             // An empty field reads its placeholder in brackets after "field: ".
             field->placeholder = "片名";
             return field;
         },
            ui::ViewRole::TextField, R"~(Control "field: (片名)" tap)~", ui::ChildrenReading::Skip },
        { "text view", [](KitFixture&) {
             auto text = std::static_pointer_cast<ui::TextView>(ns::alloc<ui::TextView>()->initWithFrame(ui::Rect(0, 0, 100, 60)));
             // Leading and trailing spaces are trimmed, and the tab reads as a space.
             text->setText(" 简介\t一部好片 ");
             return text;
         },
            ui::ViewRole::TextView, R"~(Text "简介 一部好片")~", ui::ChildrenReading::Skip },
        { "search bar with its cancel button", [](KitFixture&) {
             auto bar = std::static_pointer_cast<ui::SearchBar>(ns::alloc<ui::SearchBar>()->initWithFrame(ui::Rect(0, 0, 320, 44)));
             bar->setText("火影");
             // The cancel button becomes a second element after the field's.
             bar->setShowsCancelButton(true);
             return bar;
         },
            ui::ViewRole::SearchBar, R"~(Control "search: 火影" tap | Control "取消" inert "[取消]" tap)~", ui::ChildrenReading::Skip },
        { "switch", [](KitFixture&) {
             auto toggle = std::static_pointer_cast<ui::Switch>(ns::alloc<ui::Switch>()->initWithFrame(ui::Rect()));
             toggle->setOn(true);
             return toggle;
         },
            ui::ViewRole::Switch, R"~(Control "switch on" tap)~", ui::ChildrenReading::Skip },
        { "slider", [](KitFixture&) {
             auto slider = std::static_pointer_cast<ui::Slider>(ns::alloc<ui::Slider>()->initWithFrame(ui::Rect(0, 0, 100, 20)));
             // The value is written with two decimals and has no tap.
             slider->setValue(0.5f);
             return slider;
         },
            ui::ViewRole::Slider, R"~(Text "slider 0.50")~", ui::ChildrenReading::Skip },
        { "segmented control", [](KitFixture&) {
             auto segments = std::static_pointer_cast<ui::SegmentedControl>(ns::alloc<ui::SegmentedControl>()->initWithItems({ "日", "" }));
             // The disabled, untitled second segment reads by its 1-based position, "segment 2",
             // with no tap. The selected first one carries " *".
             segments->setEnabled(false, 1);
             segments->setSelectedSegmentIndex(0);
             return segments;
         },
            ui::ViewRole::SegmentedControl, R"~(Control "日" mark " *" tap | Control "segment 2")~", ui::ChildrenReading::Skip },
        { "page control of one page", [](KitFixture&) {
             auto pager = std::static_pointer_cast<ui::PageControl>(ns::alloc<ui::PageControl>()->initWithFrame(ui::Rect(0, 0, 100, 20)));
             // A single page gives no elements at all.
             pager->setNumberOfPages(1);
             return pager;
         },
            ui::ViewRole::PageControl, "", ui::ChildrenReading::Skip },
        { "progress", [](KitFixture&) {
             auto progress = std::static_pointer_cast<ui::ProgressView>(ns::alloc<ui::ProgressView>()->initWithFrame(ui::Rect(0, 0, 100, 9)));
             // Progress reads as a whole percentage.
             progress->setProgress(0.255f);
             return progress;
         },
            ui::ViewRole::ProgressBar, R"~(Text "progress 26%")~", ui::ChildrenReading::Skip },
        { "spinning indicator", [](KitFixture&) {
             auto spinner = std::static_pointer_cast<ui::ActivityIndicatorView>(ns::alloc<ui::ActivityIndicatorView>()->initWithFrame(ui::Rect(0, 0, 20, 20)));
             // A running spinner reads "(loading…)" with no tap.
             spinner->startAnimating();
             return spinner;
         },
            ui::ViewRole::ActivityIndicator, R"~(Text "(loading…)")~", ui::ChildrenReading::Skip },
        { "tab bar", [](KitFixture&) {
             auto bar = std::static_pointer_cast<ui::TabBar>(ns::alloc<ui::TabBar>()->initWithFrame(ui::Rect(0, 0, 320, 49)));
             auto first = ns::alloc<ui::TabBarItem>()->initWithTitle("首页", nullptr, 0);
             // The badge shows as " (2)" in the mark, before the selected " *".
             first->badgeValue = "2";
             auto second = ns::alloc<ui::TabBarItem>()->initWithTitle("", nullptr, 1);
             // A disabled, untitled item reads by its position, "tab 2", and has no tap.
             second->enabled = false;
             bar->setItems({ first, second });
             bar->setSelectedItem(first);
             return bar;
         },
            ui::ViewRole::TabBar, R"~(Tab "首页" mark " (2) *" tap | Tab "tab 2")~", ui::ChildrenReading::Skip },
        { "toolbar", [](KitFixture&) {
             auto bar = std::static_pointer_cast<ui::Toolbar>(ns::alloc<ui::Toolbar>()->initWithFrame(ui::Rect(0, 0, 320, 44)));
             auto disabled = ns::alloc<ui::BarButtonItem>()->initWithBarButtonSystemItem(ui::BarButtonSystemItem::Trash, ui::Action());
             disabled->enabled = false;
             // The fixed space leaves no element. The custom-view item reads "item" with its text
             // taken from the view. The disabled trash item reads its system title without a tap.
             bar->setItems({ titled("全选"), ui::BarButtonItem::fixedSpace(10),
                 ns::alloc<ui::BarButtonItem>()->initWithCustomView(ns::alloc<ui::Label>()->initWithFrame(ui::Rect(0, 0, 40, 20))), disabled });
             return bar;
         },
            ui::ViewRole::Toolbar, R"~(Text "全选" tap | Text "item" from view tap | Text "废纸篓")~", ui::ChildrenReading::Skip },
        { "navigation bar", [](KitFixture&) {
             auto bar = std::static_pointer_cast<ui::NavigationBar>(ns::alloc<ui::NavigationBar>()->initWithFrame(ui::Rect(0, 0, 320, 44)));
             auto below = ns::alloc<ui::NavigationItem>();
             below->title = "片库";
             auto top = ns::alloc<ui::NavigationItem>();
             top->title = "详情";
             top->prompt = "第 2 集";
             // Elements come as back, title, right items, then the prompt. The back element shows
             // the lower item's title after "‹ ", and the fixed space among the right items leaves
             // no element.
             top->setRightBarButtonItems({ titled("分享"), ui::BarButtonItem::fixedSpace(8) });
             bar->setItems({ below, top }, false);
             return bar;
         },
            ui::ViewRole::NavigationBar, R"~(Back "‹ 片库" tap | Title "详情" | Text "分享" tap | Prompt "第 2 集")~", ui::ChildrenReading::Skip },
        { "table row", [](KitFixture&) { return ns::alloc<ui::TableViewCell>()->initWithStyle(ui::TableViewCellStyle::Default, ""); },
            ui::ViewRole::TableRow, "", ui::ChildrenReading::Group },
        { "scroll view with a tap recogniser", [](KitFixture&) {
             auto scroll = std::static_pointer_cast<ui::ScrollView>(ns::alloc<ui::ScrollView>()->initWithFrame(ui::Rect(0, 0, 100, 100)));
             // A scroll view's children are walked even with a recogniser, unlike the plain view's
             // below.
             scroll->addGestureRecognizer(tapRecognizer());
             return scroll;
         },
            ui::ViewRole::ScrollView, "", ui::ChildrenReading::Walk },
        { "plain view with a tap recogniser", [](KitFixture&) {
             auto view = ns::alloc<ui::View>()->initWithFrame(ui::Rect(0, 0, 100, 100));
             // The recogniser changes a plain view's reading from walk to group when tappable.
             view->addGestureRecognizer(tapRecognizer());
             return view;
         },
            ui::ViewRole::View, "", ui::ChildrenReading::GroupWhenTappable },
        { "plain view", [](KitFixture&) { return ns::alloc<ui::View>()->initWithFrame(ui::Rect(0, 0, 100, 100)); }, ui::ViewRole::View, "",
            ui::ChildrenReading::Walk },
    };
    for (const auto& entry : cases) {
        // SCOPED_TRACE adds the case name to every failure in this pass.
        SCOPED_TRACE(entry.name);
        auto view = entry.make(*this);
        // Added and laid out in the window before describing, so the description sees the view
        // after layout.
        window->addSubview(view);
        window->layoutIfNeeded();
        const ui::ViewDescription description = view->describe();
        EXPECT_EQ(description.role, entry.role);
        EXPECT_EQ(elementsOf(description), entry.elements);
        EXPECT_STREQ(childrenOf(description.children), childrenOf(entry.children));
        EXPECT_FALSE(description.overlay);
    }
}

// Each element's tap is what the finger does on that part: the control's actions, the segment under the
// finger, the item through the bar, the row through its table.
TEST_F(ViewDescriptionTest, ElementTapsActAsAFingerWould)
{
    // Counts its action calls, so each tap below is checked by the running total.
    class Target : public ns::Object {
    public:
        void hit() { ++hits; }
        int hits = 0;
    };
    auto target = ns::alloc<Target>();

    auto button = ui::Button::buttonWithType(ui::ButtonType::RoundedRect);
    button->setFrame(ui::Rect(10, 10, 60, 30));
    button->addTarget(ui::Action(target, &Target::hit), ui::ControlEvent::TouchUpInside);
    window->addSubview(button);
    // A button element's tap sends TouchUpInside to its targets, so hits goes to 1.
    button->describe().elements.at(0).tap();
    EXPECT_EQ(target->hits, 1);

    auto segments = std::static_pointer_cast<ui::SegmentedControl>(ns::alloc<ui::SegmentedControl>()->initWithItems({ "日", "周", "月" }));
    segments->setFrame(ui::Rect(10, 50, 300, 30));
    window->addSubview(segments);
    // The third element selects segment index 2, the segment under the finger.
    segments->describe().elements.at(2).tap();
    EXPECT_EQ(segments->selectedSegmentIndex(), 2);

    auto toolbar = put<ui::Toolbar>(ui::Rect(0, 100, 320, 44));
    toolbar->setItems({ ns::alloc<ui::BarButtonItem>()->initWithTitle("全选", ui::BarButtonItemStyle::Plain, ui::Action(target, &Target::hit)) });
    // The item's action is reached through the toolbar, making hits 2.
    toolbar->describe().elements.at(0).tap();
    EXPECT_EQ(target->hits, 2);

    auto bar = put<ui::NavigationBar>(ui::Rect(0, 150, 320, 44));
    auto below = ns::alloc<ui::NavigationItem>();
    auto top = ns::alloc<ui::NavigationItem>();
    // Two items without animation: top is shown, and below gives the back element.
    bar->setItems({ below, top }, false);
    // A title view that takes touches (a title button) is tapped at its centre; the back element comes first.
    auto titleButton = ui::Button::buttonWithType(ui::ButtonType::Custom);
    titleButton->setFrame(ui::Rect(0, 0, 140, 44));
    titleButton->addTarget(ui::Action(target, &Target::hit), ui::ControlEvent::TouchUpInside);
    top->setTitleView(titleButton);
    // Element 1 is the title, after the back element. Tapping it reaches the title button's
    // target, making hits 3.
    bar->describe().elements.at(1).tap();
    EXPECT_EQ(target->hits, 3);
    // The back element pops to the item below.
    bar->describe().elements.at(0).tap();
    EXPECT_EQ(bar->topItem(), below);

    auto tabs = put<ui::TabBar>(ui::Rect(0, 200, 320, 49));
    auto film = ns::alloc<ui::TabBarItem>()->initWithTitle("电影", nullptr, 0);
    auto show = ns::alloc<ui::TabBarItem>()->initWithTitle("综艺", nullptr, 1);
    tabs->setItems({ film, show });
    // The second tab's element selects that item.
    tabs->describe().elements.at(1).tap();
    EXPECT_EQ(tabs->selectedItem(), show);

    auto rows = ns::alloc<Rows>();
    auto table = std::static_pointer_cast<ui::TableView>(ns::alloc<ui::TableView>()->initWithFrame(ui::Rect(0, 250, 320, 200), ui::TableViewStyle::Plain));
    table->setDataSource(rows);
    table->setDelegate(rows);
    window->addSubview(table);
    // Laying out the window gives the table its visible cells.
    window->layoutIfNeeded();
    auto cells = table->visibleCells();
    ASSERT_GE(cells.size(), 2u);
    // The row's description itself carries the tap, which selects through the table's delegate and
    // records row 1.
    cells[1]->describe().tap();
    EXPECT_EQ(rows->selected, (std::vector<std::int64_t> { 1 }));
    // A row paints the line under it only while its table shows separators.
    const auto lineUnder = [&](const ns::Ref<ui::TableViewCell>& cell) {
        for (const auto& drawing : cell->describe().drawings)
            if (const auto* shape = std::get_if<ui::ShapeDrawing>(&drawing); shape && shape->frame.maxY() == cell->bounds().maxY())
                return true;
        return false;
    };
    EXPECT_TRUE(lineUnder(cells[0]));
    // The next describe follows the table's style at once, with no new layout.
    table->separatorStyle = ui::TableViewCellSeparatorStyle::None;
    EXPECT_FALSE(lineUnder(cells[0]));

    // A tap on a view that has gone does nothing.
    auto gone = ui::Button::buttonWithType(ui::ButtonType::RoundedRect);
    // The tap is copied out while the button exists. The local reference is dropped before the tap
    // is called.
    auto tap = gone->describe().elements.at(0).tap;
    gone.reset();
    tap();
}

TEST_F(ViewDescriptionTest, TextEntriesTypeThroughTheDelegateOneCharacterAtATime)
{
    class Watcher : public ns::Object, public ui::SearchBarDelegate {
    public:
        // Records the bar's text after each change.
        void textDidChange(const ns::Ref<ui::SearchBar>&, const std::string& text) override { changes.push_back(text); }
        void searchBarSearchButtonClicked(const ns::Ref<ui::SearchBar>&) override { ++searches; }
        std::vector<std::string> changes;
        int searches = 0;
    };
    auto watcher = ns::alloc<Watcher>();
    auto bar = put<ui::SearchBar>(ui::Rect(0, 0, 320, 44));
    bar->setDelegate(watcher);
    // Taken once; its entry still types into the same bar later on.
    auto description = bar->describe();
    ASSERT_EQ(description.textEntries.size(), 1u);
    // The bar isn't editing before the typing.
    EXPECT_FALSE(description.textEntries[0].isFirstResponder);
    // Typed one code point at a time, so the delegate sees "火" and then "火影".
    description.textEntries[0].type("火影");
    EXPECT_EQ(watcher->changes, (std::vector<std::string> { "火", "火影" }));
    // Return on the search bar's entry clicks its search button once.
    description.textEntries[0].pressReturn();
    EXPECT_EQ(watcher->searches, 1);
    // A fresh description shows the bar editing after the typing.
    EXPECT_TRUE(bar->describe().textEntries[0].isFirstResponder);

    // A disabled field takes no typing.
    auto field = put<ui::TextField>(ui::Rect(0, 50, 100, 30));
    field->setEnabled(false);
    // A disabled field offers no text entry.
    EXPECT_TRUE(field->describe().textEntries.empty());
}

TEST_F(ViewDescriptionTest, ScrollViewDragsAPageEachWay)
{
    auto scroll = put<ui::ScrollView>(ui::Rect(0, 0, 100, 200));
    // The frame is 100×200 and the content 300×600, so x runs from 0 to 200 and y from 0 to 400.
    scroll->setContentSize(ui::Size { 300, 600 });
    auto description = scroll->describe();
    EXPECT_TRUE(description.clipsToBounds);
    // Content wider than the frame allows sideways scrolling.
    EXPECT_TRUE(description.scrollsSideways);
    ASSERT_TRUE(description.scroll);
    // Each move is one page: 200 down or up, 100 sideways. The second Right reaches x 200, the
    // widest offset.
    const std::pair<ui::ScrollDirection, ui::Point> kMoves[] = {
        { ui::ScrollDirection::Down, { 0, 200 } },
        { ui::ScrollDirection::Right, { 100, 200 } },
        { ui::ScrollDirection::Right, { 200, 200 } },
        { ui::ScrollDirection::Up, { 200, 0 } },
        { ui::ScrollDirection::Left, { 100, 0 } },
    };
    for (const auto& [direction, offset] : kMoves) {
        // Each drag moves the live view, whose offset is read back.
        description.scroll(direction);
        EXPECT_EQ(scroll->contentOffset(), offset);
    }

    auto column = put<ui::ScrollView>(ui::Rect(0, 0, 100, 200));
    column->setContentSize(ui::Size { 100, 600 });
    // Content as wide as the frame gives no sideways scrolling.
    EXPECT_FALSE(column->describe().scrollsSideways);
    column->scrollEnabled = false;
    // With scrolling off, the scroll action is empty.
    EXPECT_FALSE(column->describe().scroll);
}

// What the views paint: the base's look, a label's lines in its font and colour, an image where the view
// places it, the part of a progress bar done, and what a display recorded for a view that draws itself.
TEST_F(ViewDescriptionTest, DrawingsFollowTheLook)
{
    auto plain = put<ui::View>(ui::Rect(10, 20, 100, 50));
    plain->setBackgroundColor(ui::Color::redColor());
    plain->setAlpha(0.5);
    plain->clipsToBounds = true;
    // Background, alpha and clipping come back as fields, and a plain view has no drawings.
    auto base = plain->describe();
    EXPECT_EQ(base.frame, ui::Rect(10, 20, 100, 50));
    EXPECT_EQ(base.backgroundColor, ui::Color::redColor());
    EXPECT_EQ(base.alpha, 0.5);
    EXPECT_TRUE(base.clipsToBounds);
    EXPECT_TRUE(base.drawings.empty());

    auto label = put<ui::Label>(ui::Rect(0, 0, 60, 60));
    // Each three-character half is 60 wide at size 20, exactly the width, so the space breaks the
    // text into two lines.
    label->setText("第一行 第二行");
    label->setNumberOfLines(0);
    label->setFont(ui::Font::boldSystemFontOfSize(20));
    label->setTextColor(ui::Color::blueColor());
    label->setTextAlignment(ui::TextAlignment::Right);
    auto lines = label->describe().drawings;
    ASSERT_EQ(lines.size(), 2u);
    // Every line drawing carries the label's size, boldness, colour and alignment.
    for (const auto& drawing : lines) {
        const auto* text = std::get_if<ui::TextDrawing>(&drawing);
        ASSERT_TRUE(text);
        EXPECT_EQ(text->fontSize, 20);
        EXPECT_TRUE(text->bold);
        EXPECT_EQ(text->color, ui::Color::blueColor());
        EXPECT_EQ(text->alignment, ui::TextAlignment::Right);
    }
    EXPECT_EQ(std::get<ui::TextDrawing>(lines[0]).text, "第一行");
    // Lines are drawn from top to bottom.
    EXPECT_LT(std::get<ui::TextDrawing>(lines[0]).frame.minY(), std::get<ui::TextDrawing>(lines[1]).frame.minY());

    auto image = ui::Image::imageNamed("tabbar_film.png");
    auto picture = put<ui::ImageView>(ui::Rect(0, 0, 128, 98));
    picture->contentMode = ui::ContentMode::Center;
    picture->setImage(image);
    auto pictures = picture->describe().drawings;
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_EQ(std::get<ui::PictureDrawing>(pictures[0]).image, image);
    // The image is drawn at imageRect, where the centre mode places it.
    EXPECT_EQ(std::get<ui::PictureDrawing>(pictures[0]).frame, picture->imageRect());

    auto progress = put<ui::ProgressView>(ui::Rect(0, 0, 200, 10));
    progress->setProgress(0.25f);
    auto bars = progress->describe().drawings;
    ASSERT_EQ(bars.size(), 2u);
    // The second drawing is the done part: 0.25 of 200 is 50 wide, at full height.
    EXPECT_EQ(std::get<ui::ShapeDrawing>(bars[1]).frame, ui::Rect(0, 0, 50, 10));

    class Drawn : public ui::View {
    public:
        // Fills only when a context is current, so calling it outside a display pass draws
        // nothing.
        void drawRect(const ui::Rect& rect) override
        {
            if (auto* context = ui::GraphicsContext::current())
                context->fillRect(ui::Color::greenColor(), ui::Rect(1, 2, 3, 4));
        }
    };
    auto drawn = put<Drawn>(ui::Rect(0, 0, 10, 10));
    // The display pass records the green fill, which describe then returns.
    drawn->displayIfNeeded();
    auto recorded = drawn->describe().drawings;
    ASSERT_EQ(recorded.size(), 1u);
    EXPECT_EQ(std::get<ui::ShapeDrawing>(recorded[0]).frame, ui::Rect(1, 2, 3, 4));
    EXPECT_EQ(std::get<ui::ShapeDrawing>(recorded[0]).color, ui::Color::greenColor());
}

// The overlays in front, back to front: a higher layer's sheets, action sheets, alerts; each an overlay
// whose heading says what it is. A source added again under its name replaces the first.
TEST_F(ViewDescriptionTest, OverlaysStandInFrontInTheirLayers)
{
    // Shared so that the source's closure and the test see the same flag.
    auto sheetShown = std::make_shared<bool>(true);
    auto sheet = ns::alloc<ui::View>()->initWithFrame(ui::Rect());
    // The same name is registered twice. The second replaces the first, so the sheet appears only
    // once in front.
    for (int i = 0; i < 2; ++i) {
        // Returns the sheet while the flag is set, and nothing once it is cleared.
        ui::Overlays::setSource(ui::Overlays::Layer::Sheet, "test.sheet", [sheetShown, sheet]() -> std::vector<ns::Ref<ui::View>> {
            if (*sheetShown)
                return { sheet };
            return {};
        });
    }
    // A two-line title with a single cancel button.
    auto alert = ns::alloc<ui::AlertView>()->initWithTitle("确认\n删除", "", nullptr, std::string("取消"), {});
    alert->show();
    auto choices = ns::alloc<ui::ActionSheet>()->initWithTitle("操作", nullptr, std::string("取消"), std::nullopt, {});
    choices->showInView(window);

    auto inFront = ui::Overlays::inFront();
    // Back to front: the sheet layer, then the action sheet, then the alert.
    EXPECT_EQ(inFront, (std::vector<ns::Ref<ui::View>> { sheet, choices, alert }));
    auto alertDescription = alert->describe();
    EXPECT_TRUE(alertDescription.overlay);
    EXPECT_EQ(alertDescription.role, ui::ViewRole::Alert);
    // The heading puts the kind first and reads the title's line feed as a space.
    EXPECT_EQ(alertDescription.heading, "alert: 确认 删除");
    EXPECT_EQ(elementsOf(alertDescription), R"(Text "取消" tap)");
    EXPECT_EQ(choices->describe().heading, "sheet: 操作");

    // Tapping the alert's cancel element takes it out of the front. Clearing the flag then drops
    // the sheet, leaving the action sheet alone.
    alert->describe().elements.at(0).tap();
    *sheetShown = false;
    EXPECT_EQ(ui::Overlays::inFront(), (std::vector<ns::Ref<ui::View>> { choices }));
}

TEST_F(ViewDescriptionTest, ShakingThePhonePostsTheShakeNotification)
{
    int shakes = 0;
    // Held in observation while shake posts, counting through the captured reference.
    auto observation = ns::NotificationCenter::defaultCenter().addObserverForName(ui::Application::kShakeNotification, {},
        [&shakes](const ns::Notification&) { ++shakes; });
    // One shake posts the notification once.
    ui::Application::sharedApplication().shake();
    EXPECT_EQ(shakes, 1);
}

} // namespace
} // namespace kit_testing
