// The screen as text for every kind of view, read from the views' own descriptions: each case builds a
// window and compares the whole text the console prints for it.

#include "ConsoleTestApp.h"

#include "console/Console.h"
#include "console/ScreenRenderer.h"
#include "foundation/SharedInstance.h"
#include "framework/ImageView.h"
#include "framework/LauncherItem.h"
#include "framework/LauncherView.h"
#include "sdk/SharingClient.h"
#include "sdk/StatusBarOverlay.h"
#include "support/MainLoopFixture.h"
#include "uikit/ActionSheet.h"
#include "uikit/ActivityIndicatorView.h"
#include "uikit/AlertView.h"
#include "uikit/BarButtonItem.h"
#include "uikit/Button.h"
#include "uikit/EventDispatch.h"
#include "uikit/Image.h"
#include "uikit/ImageView.h"
#include "uikit/Label.h"
#include "uikit/NavigationBar.h"
#include "uikit/NavigationItem.h"
#include "uikit/PageControl.h"
#include "uikit/ProgressView.h"
#include "uikit/ScrollView.h"
#include "uikit/SearchBar.h"
#include "uikit/SegmentedControl.h"
#include "uikit/Slider.h"
#include "uikit/Switch.h"
#include "uikit/TabBar.h"
#include "uikit/TabBarItem.h"
#include "uikit/TableView.h"
#include "uikit/TableViewCell.h"
#include "uikit/TableViewDataSource.h"
#include "uikit/TapGestureRecognizer.h"
#include "uikit/TextField.h"
#include "uikit/TextView.h"
#include "uikit/Toolbar.h"
#include "uikit/WebView.h"
#include "uikit/Window.h"

#include <gtest/gtest.h>

#include <functional>

namespace console_test {
namespace {

ns::Ref<ui::Label> label(const std::string& text, const ui::Rect& frame)
{
    auto view = makeView<ui::Label>(frame);
    view->setText(text);
    return view;
}

ns::Ref<ui::Button> button(const std::string& title, const ui::Rect& frame)
{
    auto view = ui::Button::buttonWithType(ui::ButtonType::RoundedRect);
    view->setFrame(frame);
    view->setTitle(title, ui::ControlStates::Normal);
    return view;
}

ns::Ref<ui::TapGestureRecognizer> tapRecognizer()
{
    return std::static_pointer_cast<ui::TapGestureRecognizer>(ns::alloc<ui::TapGestureRecognizer>()->initWithTarget(ui::Action()));
}

ns::Ref<ui::BarButtonItem> titledItem(const std::string& title)
{
    return ns::alloc<ui::BarButtonItem>()->initWithTitle(title, ui::BarButtonItemStyle::Bordered, ui::Action());
}

void controls(ui::Window& window)
{
    window.addSubview(label("片名", ui::Rect(10, 0, 100, 20)));
    // Two lines are allowed in a 60-wide frame, and the expected text reads this label as "第一…",
    // not as its whole text.
    auto wrapped = label("第一行 第二行 第三行 第四行", ui::Rect(120, 0, 60, 40));
    wrapped->setNumberOfLines(2);
    window.addSubview(wrapped);
    // Numbered buttons run in reading order, and views on one row share a line separated by two
    // spaces, as in "[1] 播放  [2] buttonbar_share.png".
    window.addSubview(button("播放", ui::Rect(10, 30, 60, 30)));
    // A custom button with an image and no title reads as the image name.
    auto pictured = ui::Button::buttonWithType(ui::ButtonType::Custom);
    pictured->setFrame(ui::Rect(80, 30, 40, 30));
    pictured->setImage(ui::Image::imageNamed("buttonbar_share.png"), ui::ControlStates::Normal);
    window.addSubview(pictured);
    // A disabled button reads in bare brackets, "[下载]". It takes no number, so the next button
    // gets [3].
    auto disabled = button("下载", ui::Rect(130, 30, 60, 30));
    disabled->setEnabled(false);
    window.addSubview(disabled);
    // A selected button adds " *" after its title, as in "[3] 收藏 *".
    auto selected = button("收藏", ui::Rect(200, 30, 60, 30));
    selected->setSelected(true);
    window.addSubview(selected);
    // Untitled and of no size: read, but no finger can reach it.
    window.addSubview(ui::Button::buttonWithType(ui::ButtonType::Custom));

    // Being disabled keeps the number off, so this reads "switch on" while the slider after it
    // takes [4].
    auto toggle = makeView<ui::Switch>(ui::Rect(10, 70, 79, 27));
    toggle->setOn(true);
    toggle->setEnabled(false);
    window.addSubview(toggle);
    auto slider = makeView<ui::Slider>(ui::Rect(100, 70, 100, 20));
    // The value shows with two decimals: 0.375 reads "slider 0.38".
    slider->setValue(0.375f);
    window.addSubview(slider);
    // Segments read in order: "日 *" is selected, and "周" is disabled and unnumbered. The image
    // segment inserted at 2 reads as "buttonbar_edit.png". The empty title at 3 reads by its
    // position counted from one, "segment 4".
    auto segments = std::static_pointer_cast<ui::SegmentedControl>(ns::alloc<ui::SegmentedControl>()->initWithItems({ "日", "周" }));
    segments->setFrame(ui::Rect(10, 110, 200, 30));
    segments->insertSegmentWithImage(ui::Image::imageNamed("buttonbar_edit.png"), 2);
    segments->insertSegmentWithTitle("", 3);
    segments->setEnabled(false, 1);
    segments->setSelectedSegmentIndex(0);
    window.addSubview(segments);

    auto pages = makeView<ui::PageControl>(ui::Rect(10, 150, 100, 20));
    // Current page 1 of 3 reads "page 2/3", counted from one.
    pages->setNumberOfPages(3);
    pages->setCurrentPage(1);
    window.addSubview(pages);
    // A one-page control leaves no line in the expected text.
    auto single = makeView<ui::PageControl>(ui::Rect(120, 150, 100, 20));
    single->setNumberOfPages(1);
    window.addSubview(single);
    auto progress = makeView<ui::ProgressView>(ui::Rect(10, 180, 100, 9));
    // 0.456 reads as "progress 46%".
    progress->setProgress(0.456f);
    window.addSubview(progress);
    auto spinning = makeView<ui::ActivityIndicatorView>(ui::Rect(120, 180, 20, 20));
    // An animating indicator reads "(loading…)". The stopped one below, though kept visible,
    // leaves nothing.
    spinning->startAnimating();
    window.addSubview(spinning);
    auto stopped = makeView<ui::ActivityIndicatorView>(ui::Rect(150, 180, 20, 20));
    stopped->setHidesWhenStopped(false);
    window.addSubview(stopped);

    auto text = makeView<ui::TextView>(ui::Rect(10, 210, 300, 40));
    // The newline turns into a space, the inner double space stays and the trailing space is
    // dropped: "简介： 一部  好片".
    text->setText("简介：\n一部  好片 ");
    window.addSubview(text);
    auto empty = makeView<ui::TextField>(ui::Rect(10, 260, 140, 30));
    // An empty field shows its placeholder in parentheses, "(搜索)".
    empty->placeholder = "搜索";
    window.addSubview(empty);
    auto secret = makeView<ui::TextField>(ui::Rect(160, 260, 140, 30));
    // Secure text reads as one dot per character, so "abc" gives "•••".
    secret->secureTextEntry = true;
    secret->setText("abc");
    window.addSubview(secret);
    // A disabled field keeps its text but gets no number.
    auto locked = makeView<ui::TextField>(ui::Rect(10, 300, 140, 30));
    locked->setText("只读");
    locked->setEnabled(false);
    window.addSubview(locked);
    auto search = makeView<ui::SearchBar>(ui::Rect(0, 340, 320, 44));
    search->setText("火影");
    // The cancel button counts as its own numbered target after the search text: "[10] search: 火影
    // [11] 取消".
    search->setShowsCancelButton(true);
    window.addSubview(search);
    auto idle = makeView<ui::SearchBar>(ui::Rect(0, 400, 320, 44));
    idle->setPlaceholder("片名或演员");
    window.addSubview(idle);
}

void picturesAndTapAreas(ui::Window& window)
{
    // An image view with a named image and no recognizer reads as the name alone, with no number.
    auto named = makeView<ui::ImageView>(ui::Rect(10, 0, 50, 50));
    named->setImage(ui::Image::imageNamed("helpphoto_one.png"));
    window.addSubview(named);
    // No image but taking touches with a recognizer: reads "[1] (picture)".
    auto tappable = makeView<ui::ImageView>(ui::Rect(70, 0, 50, 50));
    tappable->userInteractionEnabled = true;
    tappable->addGestureRecognizer(tapRecognizer());
    window.addSubview(tappable);
    // A recognizer without userInteractionEnabled set leaves this one out of the expected text
    // entirely.
    auto inert = makeView<ui::ImageView>(ui::Rect(130, 0, 50, 50));
    inert->addGestureRecognizer(tapRecognizer());
    window.addSubview(inert);
    // With an image, the view that does not take touches still reads, but only as
    // "tabbar_arts.png" with no number.
    auto namedInert = makeView<ui::ImageView>(ui::Rect(190, 0, 50, 50));
    namedInert->setImage(ui::Image::imageNamed("tabbar_arts.png"));
    namedInert->addGestureRecognizer(tapRecognizer());
    window.addSubview(namedInert);
    auto network = makeView<fw::ImageView>(ui::Rect(250, 0, 50, 50));
    // The default image's name is what this view reads as.
    network->setDefaultImage(ui::Image::imageNamed("loadarrow_iphone.png"));
    window.addSubview(network);

    // The tap area takes [2]. Its labels follow on its line, the second cut to its 60-wide frame
    // as "第 2…", and the button inside gets its own [3].
    auto area = makeView<ui::View>(ui::Rect(0, 60, 320, 40));
    area->addGestureRecognizer(tapRecognizer());
    area->addSubview(label("海报", ui::Rect(10, 0, 60, 20)));
    area->addSubview(label("第 2 集", ui::Rect(10, 20, 60, 20)));
    area->addSubview(button("详情", ui::Rect(200, 5, 60, 30)));
    window.addSubview(area);
    // An empty tap area still reads, as "[4] (tap area)".
    auto blank = makeView<ui::View>(ui::Rect(0, 110, 320, 20));
    blank->addGestureRecognizer(tapRecognizer());
    window.addSubview(blank);

    auto frozen = makeView<ui::View>(ui::Rect(0, 140, 320, 40));
    // With touches off on the parent, the button reads like a disabled one, "[评论]", and the field
    // has no number. The inner tap area gets no number, so only its label shows.
    frozen->userInteractionEnabled = false;
    frozen->addSubview(button("评论", ui::Rect(10, 5, 60, 30)));
    auto field = makeView<ui::TextField>(ui::Rect(100, 5, 100, 30));
    field->setText("不能输入");
    frozen->addSubview(field);
    auto frozenArea = makeView<ui::View>(ui::Rect(220, 0, 100, 40));
    frozenArea->addGestureRecognizer(tapRecognizer());
    frozenArea->addSubview(label("看不到编号", ui::Rect(0, 0, 100, 20)));
    frozen->addSubview(frozenArea);
    window.addSubview(frozen);

    auto hidden = label("隐藏", ui::Rect(10, 190, 60, 20));
    // Hidden views leave nothing.
    hidden->setHidden(true);
    window.addSubview(hidden);
    auto faded = label("透明", ui::Rect(80, 190, 60, 20));
    // Alpha 0.005 counts as invisible: no line for "透明".
    faded->setAlpha(0.005);
    window.addSubview(faded);
    // Y 600 lies below the 480-tall window, so this reads as nothing.
    window.addSubview(label("窗外", ui::Rect(10, 600, 60, 20)));

    auto clipping = makeView<ui::View>(ui::Rect(0, 220, 160, 40));
    // Clipping at width 160 keeps "一半" (starting at x 120, partly inside) and drops "剪掉" (starting
    // at x 200, wholly outside).
    clipping->clipsToBounds = true;
    clipping->addSubview(label("一半", ui::Rect(120, 0, 80, 20)));
    clipping->addSubview(label("剪掉", ui::Rect(200, 0, 80, 20)));
    window.addSubview(clipping);
    auto loose = makeView<ui::View>(ui::Rect(0, 270, 160, 40));
    // Without clipping, a child beyond the parent's width still reads.
    loose->addSubview(label("露出", ui::Rect(200, 0, 80, 20)));
    window.addSubview(loose);
}

void bars(ui::Window& window)
{
    auto tabBar = makeView<ui::TabBar>(ui::Rect(0, 0, 320, 49));
    auto first = ns::alloc<ui::TabBarItem>()->initWithTitle("首页", nullptr, 0);
    // A badge follows the title in parentheses, "首页 (3)".
    first->badgeValue = "3";
    // An untitled item with an image reads as the image name, and as the selected item it gets "
    // *".
    auto second = ns::alloc<ui::TabBarItem>()->initWithTitle("", ui::Image::imageNamed("tabbar_film.png"), 1);
    // Neither title nor image and disabled: reads "tab 3", counted from one, with no number.
    auto third = ns::alloc<ui::TabBarItem>()->initWithTitle("", nullptr, 2);
    third->enabled = false;
    tabBar->setItems({ first, second, third });
    tabBar->setSelectedItem(second);
    window.addSubview(tabBar);

    auto toolbar = makeView<ui::Toolbar>(ui::Rect(0, 60, 320, 44));
    auto disabled = titledItem("删除");
    disabled->enabled = false;
    auto caption = label("共 3 项", ui::Rect(0, 0, 60, 20));
    // Flexible and fixed spaces leave nothing. The Refresh item reads "刷新", and the custom-view
    // label takes a number and is cut to its frame, "共 3…". The disabled "删除" has no number.
    toolbar->setItems({ titledItem("全选"),
        ns::alloc<ui::BarButtonItem>()->initWithBarButtonSystemItem(ui::BarButtonSystemItem::FlexibleSpace, ui::Action()),
        ns::alloc<ui::BarButtonItem>()->initWithBarButtonSystemItem(ui::BarButtonSystemItem::Refresh, ui::Action()),
        ns::alloc<ui::BarButtonItem>()->initWithImage(ui::Image::imageNamed("buttonbar_search.png"), ui::BarButtonItemStyle::Plain, ui::Action()),
        ns::alloc<ui::BarButtonItem>()->initWithCustomView(caption), ui::BarButtonItem::fixedSpace(10), disabled });
    window.addSubview(toolbar);

    auto bar = makeView<ui::NavigationBar>(ui::Rect(0, 120, 320, 44));
    auto item = ns::alloc<ui::NavigationItem>();
    // The title view reads between « and », with the left item before it and the right items after
    // in the order given.
    item->setTitleView(label("片库", ui::Rect(0, 0, 80, 30)));
    item->setLeftBarButtonItem(titledItem("返回"));
    item->setRightBarButtonItems({ titledItem("编辑"), ns::alloc<ui::BarButtonItem>()->initWithCustomView(button("筛选", ui::Rect(0, 0, 50, 30))) });
    // The prompt does not appear in the expected text.
    item->prompt = "不显示";
    bar->pushNavigationItem(item, false);
    window.addSubview(bar);
    auto plain = makeView<ui::NavigationBar>(ui::Rect(0, 170, 320, 44));
    auto plainItem = ns::alloc<ui::NavigationItem>();
    // A plain title reads "« 排行 »".
    plainItem->title = "排行";
    plain->pushNavigationItem(plainItem, false);
    window.addSubview(plain);
}

// Thirty rows in one section, with cells reused under the identifier "row". Every call sets the
// detail text and the accessory, so a reused cell never keeps a previous row's values.
class Rows : public ns::Object, public ui::TableViewDataSource {
public:
    std::int64_t numberOfRowsInSection(const ns::Ref<ui::TableView>&, std::int64_t) override { return 30; }
    ns::Ref<ui::TableViewCell> cellForRowAtIndexPath(const ns::Ref<ui::TableView>& tableView, const ui::IndexPath& indexPath) override
    {
        auto cell = tableView->dequeueReusableCellWithIdentifier("row");
        if (!cell)
            cell = ns::alloc<ui::TableViewCell>()->initWithStyle(ui::TableViewCellStyle::Value1, "row");
        // Rows show counted from one: index 0 is "第 1 集".
        cell->textLabel()->setText("第 " + std::to_string(indexPath.row + 1) + " 集");
        // Odd indexes get "已看". The others set an empty detail, which clears a reused cell and
        // leaves no text.
        cell->detailTextLabel()->setText(indexPath.row % 2 ? "已看" : "");
        // Only index 1 gets a switch, reading "[3] switch off". Setting nullptr on the rest clears
        // a switch left on a reused cell.
        if (indexPath.row == 1)
            cell->setAccessoryView(makeView<ui::Switch>(ui::Rect(0, 0, 79, 27)));
        else
            cell->setAccessoryView(nullptr);
        return cell;
    }
    // Every section gets the same header, read on its own line above its rows.
    std::optional<std::string> titleForHeaderInSection(const ns::Ref<ui::TableView>&, std::int64_t) override { return std::string("剧集"); }
};

// Both tables share one Rows. The 200-tall one shows the header and five numbered rows. The
// 60-tall one shows the header and one row, unnumbered because it takes no touches.
void tableAndScrollView(ui::Window& window, const ns::Ref<Rows>& rows)
{
    auto table = std::static_pointer_cast<ui::TableView>(ns::alloc<ui::TableView>()->initWithFrame(ui::Rect(0, 0, 320, 200), ui::TableViewStyle::Plain));
    table->setDataSource(rows);
    window.addSubview(table);
    auto frozen = std::static_pointer_cast<ui::TableView>(ns::alloc<ui::TableView>()->initWithFrame(ui::Rect(0, 210, 320, 60), ui::TableViewStyle::Plain));
    frozen->setDataSource(rows);
    frozen->userInteractionEnabled = false;
    window.addSubview(frozen);
    auto scroll = makeView<ui::ScrollView>(ui::Rect(0, 280, 320, 100));
    // Content three screens wide: only "第一页" inside the visible first 320 points reads, and "第二页"
    // at x 330 does not.
    scroll->setContentSize(ui::Size { 960, 100 });
    scroll->addSubview(label("第一页", ui::Rect(10, 10, 100, 20)));
    scroll->addSubview(label("第二页", ui::Rect(330, 10, 100, 20)));
    window.addSubview(scroll);
}

void launcher(ui::Window& window)
{
    // Six items on page one and one on page two. The badge reads "历史 (12)", and the page control
    // reads "page 1/2".
    auto grid = makeView<fw::LauncherView>(ui::Rect(0, 0, 320, 300));
    auto history = ns::alloc<fw::LauncherItem>()->initWithTitle("历史", "", "tt://historyView", true);
    history->setBadgeNumber(12);
    std::vector<ns::Ref<fw::LauncherItem>> first { history, ns::alloc<fw::LauncherItem>()->initWithTitle("设置", "", "tt://settings", false) };
    for (int i = 0; i < 4; ++i)
        first.push_back(ns::alloc<fw::LauncherItem>()->initWithTitle("应用 " + std::to_string(i + 1), "", "tt://app/" + std::to_string(i), true));
    grid->setPages({ first, { ns::alloc<fw::LauncherItem>()->initWithTitle("更多", "", "tt://more", true) } });
    // With editing begun, each item made with true as its last argument is followed by a numbered
    // "✕" entry; "设置", made with false, has none.
    grid->beginEditing();
    window.addSubview(grid);
    window.addSubview(label("长按图标可删除", ui::Rect(0, 310, 320, 20)));
    auto web = makeView<ui::WebView>(ui::Rect(0, 340, 320, 140));
    // The title's newline reads as a space, and the URL follows in angle brackets. The
    // 300-character body is cut to 200 characters plus "…". The page only loads once render runs
    // the main loop.
    web->loadHTMLString("<html><head><title>关于\n我们</title></head><body><p>" + std::string(300, 'x') + "</p></body></html>", "http://127.0.0.1/about");
    window.addSubview(web);
}

void overlays(ui::Window& window)
{
    window.addSubview(button("分享", ui::Rect(10, 10, 60, 30)));
    // The status message reads above the "--" separator as "(status) …", with its newline turned
    // into a space.
    sdk::StatusBarOverlay::sharedInstance().postMessage("正在下载\n第 2 集", 0);
    // The share sheet reads as its own "-- share:" section with "(with picture)". Email and SMS
    // list as "邮件  短信", followed by a cancel entry; the trailing newline of the text is dropped.
    sdk::SharingClient::presentShareSheet(nullptr, "key", "推荐 一部好片\n", ui::Image::imageNamed("helpphoto_one.png"),
        { sdk::SharePlatform::Email, sdk::SharePlatform::SMS }, nullptr);
    // Shown in the share button: destructive "删除" first, then the other titles, then the cancel
    // title last.
    auto sheet = ns::alloc<ui::ActionSheet>()->initWithTitle("操作", nullptr, std::string("取消"), std::string("删除"), { "重命名" });
    sheet->showInView(window.subviews().front());
    auto login = ns::alloc<ui::AlertView>()->initWithTitle("登录", "", nullptr, std::string("取消"), { "登录" });
    // The login style gives two fields. The first, left empty, reads "field: ()", and "secret" in
    // the second reads as six dots.
    login->setAlertViewStyle(ui::AlertViewStyle::LoginAndPasswordInput);
    login->textFieldAtIndex(1)->setText("secret");
    login->show();
    // Only this last alert's buttons carry numbers; everything shown before it reads without them.
    // The empty second title leaves "[2] " with nothing after it.
    ns::alloc<ui::AlertView>()->initWithTitle("网络错误", "请稍后\n再试", nullptr, std::nullopt, { "好", "" })->show();
}

// A strip as tall as several rows stands on a line of its own; a picture with an accessibility label reads
// as the label, and an empty label reads as nothing.
void sideStrip(ui::Window& window)
{
    // Three labels 40 points apart, each 30 tall.
    for (int row = 0; row < 3; ++row)
        window.addSubview(label("第 " + std::to_string(row + 1) + " 行", ui::Rect(10, 10 + 40 * row, 200, 30)));
    // The 120-tall slider spans all three rows, so it reads first, on its own line: "[1] slider
    // 0.50".
    auto strip = makeView<ui::Slider>(ui::Rect(290, 0, 20, 120));
    strip->setValue(0.5f);
    window.addSubview(strip);
    auto stars = makeView<ui::ImageView>(ui::Rect(10, 130, 84, 25));
    stars->setImage(ui::Image::imageNamed("tabbar_arts.png"));
    // The accessibility label replaces the image name in the text.
    stars->accessibilityLabel = "★★☆☆☆";
    window.addSubview(stars);
    auto decoration = makeView<ui::ImageView>(ui::Rect(100, 130, 20, 20));
    decoration->setImage(ui::Image::imageNamed("tabbar_film.png"));
    // An empty accessibility label makes the picture read as nothing, not as its name.
    decoration->accessibilityLabel = "";
    window.addSubview(decoration);
}

// What lies under an opaque view is not read; what shows through a translucent one is.
void coveredViews(ui::Window& window)
{
    window.addSubview(label("底下", ui::Rect(10, 10, 100, 20)));
    window.addSubview(label("透过", ui::Rect(10, 100, 100, 20)));
    auto sheet = makeView<ui::View>(ui::Rect(0, 0, 320, 60));
    // The opaque white sheet hides "底下" at y 10 beneath it, while its own label "上面" reads.
    sheet->setBackgroundColor(ui::Color::whiteColor());
    sheet->addSubview(label("上面", ui::Rect(10, 30, 100, 20)));
    window.addSubview(sheet);
    auto mask = makeView<ui::View>(ui::Rect(0, 80, 320, 60));
    // Alpha 0.4 is translucent, so "透过" under it still reads.
    mask->setBackgroundColor(ui::Color(0, 0, 0, 0.4));
    window.addSubview(mask);
}

// One screen: a name for the failure trace, a builder that fills the window, and the whole
// expected text, from the "== (no controller)" header through the "--" separator.
struct ScreenCase {
    const char* name;
    std::function<void(ui::Window&)> build;
    std::string expected;
};

// Shared instances are reset on construction and destruction, so a status message or shown alert
// cannot leak into another test.
class ScreenTextTest : public testing_support::MainLoopFixture {
protected:
    ScreenTextTest() { resetRecords(); }
    ~ScreenTextTest() override { resetRecords(); }

    static void resetRecords() { ns::resetSharedInstancesForTesting(); }

    // Builds a fresh 320×480 window, lets the builder fill it, runs the main loop until idle, then
    // renders; only the text of the result is compared.
    std::string render(const std::function<void(ui::Window&)>& build)
    {
        auto window = makeView<ui::Window>(ui::Rect(0, 0, 320, 480));
        build(*window);
        // Web pages load through the main loop.
        console::Console::runUntilIdle();
        return console::ScreenRenderer::render(window).text;
    }
};

TEST_F(ScreenTextTest, EveryKindOfViewReadsAsItShows)
{
    // One Rows object serves both tables; the lambda below captures the reference, keeping it
    // alive while the case runs.
    auto rows = ns::alloc<Rows>();
    const ScreenCase cases[] = {
        { "controls", controls, R"(== (no controller)
--
button
片名
第一…
[1] 播放  [2] buttonbar_share.png  [下载]  [3] 收藏 *
switch on  [4] slider 0.38
[5] 日 *  周  [6] buttonbar_edit.png  [7] segment 4
page 2/3
progress 46%
(loading…)
简介： 一部  好片
[8] field: (搜索)  [9] field: •••
field: 只读
[10] search: 火影  [11] 取消
[12] search: (片名或演员)
)" },
        { "pictures and tap areas", picturesAndTapAreas, R"(== (no controller)
--
helpphoto_one.png  [1] (picture)  tabbar_arts.png  loadarrow_iphone.png
[2] 海报  第 2…  [3] 详情
[4] (tap area)
看不到编号
[评论]  field: 不能输入
一半
露出
)" },
        { "bars", bars, R"(== (no controller)
--
[1] 首页 (3)  [2] tabbar_film.png *  tab 3
[3] 全选  [4] 刷新  [5] buttonbar_search.png  [6] 共 3…  删除
[7] 返回  « 片库 »  [8] 编辑  [9] 筛选
« 排行 »
)" },
        { "table and scroll view", [rows](ui::Window& window) { tableAndScrollView(window, rows); }, R"(== (no controller)
--
剧集
[1] 第 1 集
[2] 第 2 集  已看  [3] switch off
[4] 第 3 集
[5] 第 4 集  已看
[6] 第 5 集
剧集
第 1 集
第一页
)" },
        { "launcher", launcher, R"(== (no controller)
--
历史 (12)  [1] ✕ 历史  设置  应用 1  [2] ✕ 应用 1
应用 2  [3] ✕ 应用 2  应用 3  [4] ✕ 应用 3  应用 4  [5] ✕ 应用 4
page 1/2
长按图标可删除
)" + std::string("web: 关于 我们 <http://127.0.0.1/about> ") + std::string(200, 'x') + "…\n" },
        { "side strip and labelled pictures", sideStrip, R"(== (no controller)
--
[1] slider 0.50
第 1 行
第 2 行
第 3 行
★★☆☆☆
)" },
        { "covered views", coveredViews, R"(== (no controller)
--
上面
透过
)" },
        { "overlays", overlays, R"(== (no controller)
(status) 正在下载 第 2 集
--
分享
-- share: 推荐 一部好片 (with picture)
邮件  短信  取消
-- sheet: 操作
删除  重命名  取消
-- alert: 登录
field: ()
field: ••••••
取消  登录
-- alert: 网络错误
请稍后 再试
[1] 好  [2] 
)" },
    };
    for (const auto& screenCase : cases) {
        // The scoped trace names the failing case.
        SCOPED_TRACE(screenCase.name);
        EXPECT_EQ(render(screenCase.build), screenCase.expected);
        // Resetting after every case keeps the overlays case's status message and alerts out of
        // any case after it.
        resetRecords();
    }
}

} // namespace
} // namespace console_test
