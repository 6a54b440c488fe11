// The category sheet as the catalogue opens it: the choice text of each kind, the lists by page, what
// survives between openings, the check marks on the wheel, the order of the announcements, and lists with
// no entries (nothing read past their end, nothing announced).

#include "catalogue/CategoryKind.h"
#include "catalogue/CategoryViewDelegate_iphone.h"
#include "catalogue/CategoryView_iphone.h"
#include "catalogue/PickerViewItem.h"
#include "catalogue/SegmentView_iphone.h"
#include "core/ConfigCfgManager.h"
#include "core/UIButtonTheme.h"
#include "foundation/NotificationCenter.h"
#include "models/CategoryObject.h"
#include "support/MainLoopFixture.h"
#include "uikit/PickerView.h"
#include "uikit/ViewDescription.h"
#include "uikit/Window.h"

#include <gtest/gtest.h>

namespace {

using CategoryList = std::vector<ns::Ref<CategoryObject>>;

// A list as the category resource makes it: first "全部" with id 0 and key "0", then the names, each its own
// key, with ids counting on from the base.
CategoryList categoryViewList(std::int64_t idBase, const std::vector<std::string>& names)
{
    // The loop runs names.size() + 1 times, and index 0 is the "全部" entry. For example, base 100
    // with seven names gives ids 0 and 101 to 107, so film row 3 carries id 103 and the name 爱情.
    CategoryList list;
    for (std::size_t i = 0; i <= names.size(); ++i) {
        auto entry = ns::alloc<CategoryObject>()->init();
        entry->cid = i == 0 ? 0 : idBase + static_cast<std::int64_t>(i);
        entry->key = i == 0 ? "0" : names[i - 1];
        entry->name = i == 0 ? "全部" : names[i - 1];
        list.push_back(entry);
    }
    return list;
}

// What the sheet tells, in order, with whether the sheet was still on screen at the time.
class CategoryViewRecorder : public ns::Object, public CategoryViewDelegate_iphone {
public:
    void CategoryViewSelected(const ns::Ref<CategoryView_iphone>& categoryView, const std::string& text) override
    {
        // Recording the superview shows whether the delegate call arrives before or after the
        // sheet has left the screen.
        events.push_back("delegate " + text + (categoryView->superview() ? " (shown)" : " (removed)"));
    }
    std::vector<std::string> events;
};

class CategoryViewTest : public testing_support::MainLoopFixture {
protected:
    static constexpr double kScreenHeight = 480;
    // The sheet spans the 480-point screen minus 49 points, which is 431.
    static constexpr double kSheetHeight = kScreenHeight - 49;

    CategoryViewTest()
    {
        ConfigCfgManager& settings = ConfigCfgManager::singleton();
        // The lists live on the singleton and outlast each test. Each constructor rewrites them,
        // which undoes any list that an earlier test shortened or emptied. Regions are read from
        // gameCategoryArray.
        settings.appCategoryArray = categoryViewList(100, { "动作", "喜剧", "爱情", "科幻", "悬疑", "战争", "剧情" });
        settings.tvCategoryArray = categoryViewList(200, { "都市", "古装", "武侠" });
        settings.cartoonCategoryArray = categoryViewList(300, { "冒险", "搞笑" });
        settings.artsCategoryArray = categoryViewList(400, { "真人秀", "访谈" });
        settings.gameCategoryArray = categoryViewList(500, { "内地", "港台", "欧美", "日韩", "其他" });
        settings.yearCategoryArray = categoryViewList(600, { "2013", "2012", "2011", "2010", "2009", "2008", "2007", "2006", "2005", "2004" });
        window = std::static_pointer_cast<ui::Window>(ns::alloc<ui::Window>()->initWithFrame(ui::Rect(0, 0, 320, kScreenHeight)));
        // The notification callback appends to the same events vector as the delegate, so the
        // posts and the delegate calls are kept in the order they happened.
        ns::NotificationCenter::defaultCenter().addObserver(
            recorder,
            [this](const ns::Notification& notification) {
                // The sheet check covers posts that arrive before any sheet exists.
                recorder->events.push_back("posted " + notification.object().stringValue() + (sheet && sheet->superview() ? " (shown)" : " (removed)"));
            },
            CategoryView_iphone::kCategoryChangedNotification);
    }

    // Opens the sheet as the catalogue does: made once for the page, then brought back, put on screen and
    // faded in at every opening.
    void open(std::int64_t categorytype = 1)
    {
        // The sheet is built only once, so the rows it remembers survive between openings; tests
        // reset it to start from a fresh sheet.
        if (!sheet) {
            sheet = std::static_pointer_cast<CategoryView_iphone>(
                ns::alloc<CategoryView_iphone>()->initWithFrame(ui::Rect(0, kScreenHeight - 310, 320, kSheetHeight)));
            sheet->setDelegate(recorder);
        }
        // The type is set before recoverView because a new type only takes effect when the view is
        // brought back.
        sheet->setCategorytype(categorytype);
        sheet->recoverView();
        sheet->setFrame(ui::Rect(0, 0, 320, kSheetHeight));
        window->addSubview(sheet);
        // The mask is set back to alpha 1 because closing the sheet leaves it at 0.
        sheet->maskview()->setAlpha(1);
    }

    // A finger on the element of the view that reads as the text.
    static void tapElement(const ui::View& view, const std::string& text)
    {
        // The first tappable element whose text matches is tapped. If none matches, the test is
        // marked failed but keeps running.
        for (const auto& element : view.describe().elements) {
            if (element.text == text && element.tap) {
                element.tap();
                return;
            }
        }
        ADD_FAILURE() << "no tappable " << text;
    }

    // Kind 0 is type, 1 is region and 2 is year, located by the segment label that CategoryKind
    // gives.
    void tapKind(std::int64_t kind) { tapElement(*sheet->category(), CategoryKind::label(kind)); }

    // "取消" or "完成" on the sheet's bar.
    void tapBarButton(const std::string& title)
    {
        // The search goes two levels down because the bar buttons are children of the sheet's
        // subviews.
        for (const auto& part : sheet->subviews()) {
            for (const auto& child : part->subviews()) {
                auto button = std::dynamic_pointer_cast<UIButtonTheme>(child);
                if (button && button->currentTitle() == title) {
                    ui::fingerTap(*button)();
                    return;
                }
            }
        }
        ADD_FAILURE() << "no button " << title;
    }

    // A failed ASSERT here returns only from this helper; the calling test carries on.
    void pick(std::int64_t row) { ASSERT_TRUE(sheet->picker()->pickRow(row, 0)); }

    // The rows of the wheel that show a check mark.
    std::vector<std::int64_t> markedRows() const
    {
        std::vector<std::int64_t> rows;
        // viewForRow returns null for rows that have scrolled off the wheel, so such rows are
        // never counted as marked.
        for (std::int64_t row = 0; row < sheet->picker()->numberOfRowsInComponent(0); ++row) {
            auto item = std::dynamic_pointer_cast<PickerViewItem>(sheet->picker()->viewForRow(row, 0));
            // A row counts as marked only when it is selected and its right image is visible.
            if (item && item->isSelected() && !item->imageRight()->isHidden())
                rows.push_back(row);
        }
        return rows;
    }

    std::string shownName() const { return sheet->currentCategory() ? sheet->currentCategory()->name : "(none)"; }

    ns::Ref<ui::Window> window;
    ns::Ref<CategoryViewRecorder> recorder = ns::alloc<CategoryViewRecorder>();
    ns::Ref<CategoryView_iphone> sheet;
};

TEST_F(CategoryViewTest, TheChoiceTextPutsTheKindInFrontOfTheFirstRowOnly)
{
    struct Case {
        std::int64_t kind;
        std::int64_t row;
        std::string text;
    };
    // Row 0 reads "0##0##<label>全部##<label>##kind"; any other row reads
    // "id##key##name##label##kind". For example, region row 2 carries id 502 (base 500 + 2) and
    // the name 港台.
    const Case cases[] = {
        { 0, 0, "0##0##类型全部##类型##0" },
        { 0, 3, "103##爱情##爱情##类型##0" },
        { 1, 0, "0##0##地区全部##地区##1" },
        { 1, 2, "502##港台##港台##地区##1" },
        { 2, 0, "0##0##年份全部##年份##2" },
        { 2, 5, "605##2009##2009##年份##2" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Resetting the sheet and the events keeps one case's remembered rows and announcements
        // out of the next.
        sheet.reset();
        recorder->events.clear();
        open();
        tapKind(c.kind);
        pick(c.row);
        tapBarButton("完成");
        // The notification is posted while the sheet is still shown, and the delegate hears of the
        // choice only after the sheet is removed.
        EXPECT_EQ(recorder->events, (std::vector<std::string> { "posted " + c.text + " (shown)", "delegate " + c.text + " (removed)" }));
        EXPECT_FALSE(sheet->superview());
        EXPECT_EQ(sheet->maskview()->alpha(), 0);
        EXPECT_EQ(sheet->selectedSegmentIndex(), c.kind);
        EXPECT_EQ(sheet->rememberedRowForKind(c.kind), c.row);
    }
}

TEST_F(CategoryViewTest, WithoutADelegateTheChoiceIsStillPosted)
{
    open();
    // The delegate is cleared after open, which is where the fixture sets it.
    sheet->setDelegate(nullptr);
    pick(2);
    tapBarButton("完成");
    // Row 2 of the film list is 喜剧, which has id 102.
    EXPECT_EQ(recorder->events, (std::vector<std::string> { "posted 102##喜剧##喜剧##类型##0 (shown)" }));
    EXPECT_FALSE(sheet->superview());
}

TEST_F(CategoryViewTest, TheTypeListFollowsThePageAndTheOtherKindsDoNot)
{
    const ConfigCfgManager& settings = ConfigCfgManager::singleton();
    struct Case {
        std::int64_t categorytype;
        const CategoryList* types;
    };
    // Types 1 to 4 select their own type lists, and any other value falls back to the film list.
    // The region and year lists are the same for every page.
    const Case cases[] = {
        { 1, &settings.appCategoryArray },
        { 2, &settings.tvCategoryArray },
        { 3, &settings.cartoonCategoryArray },
        { 4, &settings.artsCategoryArray },
        { 0, &settings.appCategoryArray },
        { 5, &settings.appCategoryArray },
        { -1, &settings.appCategoryArray },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.categorytype);
        sheet.reset();
        open(c.categorytype);
        EXPECT_EQ(sheet->datasource(), *c.types);
        EXPECT_EQ(sheet->picker()->numberOfRowsInComponent(0), static_cast<std::int64_t>(c.types->size()));
        tapKind(1);
        EXPECT_EQ(sheet->datasource(), settings.gameCategoryArray);
        tapKind(2);
        EXPECT_EQ(sheet->datasource(), settings.yearCategoryArray);
    }
}

TEST_F(CategoryViewTest, ANewPageTakesEffectAtTheNextOpening)
{
    open(1);
    sheet->setCategorytype(2);
    // setCategorytype alone leaves the shown list unchanged.
    EXPECT_EQ(sheet->datasource(), ConfigCfgManager::singleton().appCategoryArray);
    sheet->recoverView();
    EXPECT_EQ(sheet->datasource(), ConfigCfgManager::singleton().tvCategoryArray);
}

TEST_F(CategoryViewTest, OpeningAgainBringsBackTheLastConfirmedKindAndEachKindsRow)
{
    // The first opening: the type list at its first row.
    open();
    EXPECT_EQ(sheet->category()->selectedSegmentIndex(), 0);
    EXPECT_EQ(sheet->picker()->selectedRowInComponent(0), 0);
    EXPECT_EQ(shownName(), "全部");
    EXPECT_EQ(markedRows(), (std::vector<std::int64_t> { 0 }));
    pick(2);
    tapBarButton("完成");

    // The year confirmed at row 4; then, without "完成", over to the region, a row turned to, back to the
    // type (its confirmed row shows), and cancelled.
    open();
    tapKind(2);
    pick(4);
    tapBarButton("完成");
    open();
    tapKind(1);
    // The region has never been confirmed, so it opens at row 0.
    EXPECT_EQ(sheet->picker()->selectedRowInComponent(0), 0);
    pick(3);
    tapKind(0);
    // Returning to the type shows its confirmed row 2, not a row that was turned to.
    EXPECT_EQ(sheet->picker()->selectedRowInComponent(0), 2);
    EXPECT_EQ(shownName(), "喜剧");
    tapKind(2);
    EXPECT_EQ(sheet->picker()->selectedRowInComponent(0), 4);
    tapKind(1);
    pick(1);
    // Cancelling discards the region rows that were turned to, rows 3 and 1.
    tapBarButton("取消");
    EXPECT_FALSE(sheet->superview());
    EXPECT_EQ(sheet->maskview()->alpha(), 0);

    // What was turned to is forgotten: the year at its row 4, with its check mark.
    open();
    EXPECT_EQ(sheet->category()->selectedSegmentIndex(), 2);
    EXPECT_EQ(sheet->datasource(), ConfigCfgManager::singleton().yearCategoryArray);
    EXPECT_EQ(sheet->picker()->selectedRowInComponent(0), 4);
    EXPECT_EQ(shownName(), "2010");
    EXPECT_EQ(markedRows(), (std::vector<std::int64_t> { 4 }));
    // An unconfirmed kind remembers row 0.
    EXPECT_EQ(sheet->rememberedRowForKind(1), 0);
    tapKind(1);
    EXPECT_EQ(sheet->picker()->selectedRowInComponent(0), 0);
    // Two choices were confirmed, nothing else was announced.
    EXPECT_EQ(recorder->events.size(), 4u);
}

TEST_F(CategoryViewTest, TappingTheSelectedKindAgainReturnsToItsConfirmedRow)
{
    open();
    pick(3);
    tapBarButton("完成");
    open();
    pick(5);
    EXPECT_EQ(markedRows(), (std::vector<std::int64_t> { 5 }));
    // Tapping the kind that is already selected drops the row turned to (5) and returns to the
    // confirmed row 3.
    tapKind(0);
    EXPECT_EQ(sheet->category()->selectedSegmentIndex(), 0);
    EXPECT_EQ(sheet->picker()->selectedRowInComponent(0), 3);
    EXPECT_EQ(shownName(), "爱情");
    EXPECT_EQ(markedRows(), (std::vector<std::int64_t> { 3 }));
}

TEST_F(CategoryViewTest, RowsBackInViewShowNoCheckMarkUntilARowIsChosen)
{
    open();
    tapKind(2);
    pick(1);
    EXPECT_EQ(markedRows(), (std::vector<std::int64_t> { 1 }));
    // The wheel turned away and back in code: the row's view is a new one, without the mark.
    sheet->picker()->selectRow(9, 0);
    // Row 1 is off the wheel after the jump to row 9, so it has no view.
    EXPECT_FALSE(sheet->picker()->viewForRow(1, 0));
    EXPECT_TRUE(markedRows().empty());
    sheet->picker()->selectRow(1, 0);
    EXPECT_TRUE(sheet->picker()->viewForRow(1, 0));
    EXPECT_TRUE(markedRows().empty());
    // Row 0 is "全部", so row 1 of the year list is 2013.
    EXPECT_EQ(shownName(), "2013");
    pick(2);
    EXPECT_EQ(markedRows(), (std::vector<std::int64_t> { 2 }));

    // Spun a page down by a finger: the row it stops at is chosen and marked alone.
    const auto scroll = sheet->picker()->describe().scroll;
    ASSERT_TRUE(scroll);
    scroll(ui::ScrollDirection::Down);
    // One finger scroll down from row 2 stops at row 7 and selects it.
    EXPECT_EQ(sheet->picker()->selectedRowInComponent(0), 7);
    EXPECT_EQ(shownName(), "2007");
    EXPECT_EQ(markedRows(), (std::vector<std::int64_t> { 7 }));
}

TEST_F(CategoryViewTest, EachShownRowReadsAsItsNameWithTheCheckMark)
{
    open();
    tapKind(1);
    pick(1);
    const auto description = sheet->picker()->describe();
    // The four elements are the region rows 0 to 3 that are on the wheel.
    ASSERT_EQ(description.elements.size(), 4u);
    std::vector<std::string> marks;
    for (const auto& element : description.elements) {
        ASSERT_TRUE(element.textFrom);
        const auto parts = element.textFrom->describe().elements;
        ASSERT_EQ(parts.size(), 1u);
        // Only the picked row carries the " ✓" mark.
        marks.push_back(parts[0].text + element.mark);
    }
    EXPECT_EQ(marks, (std::vector<std::string> { "全部", "内地 ✓", "港台", "欧美" }));
    description.elements[3].tap();
    EXPECT_EQ(shownName(), "欧美");
    EXPECT_EQ(markedRows(), (std::vector<std::int64_t> { 3 }));
}

TEST_F(CategoryViewTest, TheSheetFillsTheBottomOfItsFrame)
{
    open();
    const auto& parts = sheet->subviews();
    ASSERT_EQ(parts.size(), 3u);
    // The top is the 431-point frame minus the sheet's own height; the mask fills everything above
    // it.
    const double top = kSheetHeight - CategoryView_iphone::kSheetHeight;
    struct Case {
        ns::Ref<ui::View> view;
        ui::Rect frame;
    };
    const Case cases[] = {
        { sheet->maskview(), ui::Rect(0, 0, 320, top) },
        { parts[1], ui::Rect(0, top, 320, 45) },
        { sheet->category(), ui::Rect(63, 8, 195, 29.5) },
        { sheet->picker(), ui::Rect(0, top + 45, 320, 216) },
        { sheet->picker()->viewForRow(0, 0), ui::Rect(20, 93, 280, 30) },
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(c.view);
        SCOPED_TRACE(c.view->description());
        EXPECT_EQ(c.view->frame(), c.frame);
    }
    EXPECT_EQ(sheet->maskview()->backgroundColor(), ui::Color(0, 0, 0, 0.4));
}

TEST_F(CategoryViewTest, TheSwitchShowsTheSelectedThirdInWhite)
{
    open();
    // Titles of unselected segments use this grey.
    const ui::Color grey(0.3215686, 0.3215686, 0.3215686, 1);
    const ui::Color white = ui::Color::whiteColor();
    struct Case {
        std::int64_t kind;
        std::string image;
        std::vector<ui::Color> titles;
    };
    const Case cases[] = {
        { 1, "category_togglecenter.png", { grey, white, grey } },
        { 2, "category_toggleright.png", { grey, grey, white } },
        { 0, "category_toggleleft.png", { white, grey, grey } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        tapKind(c.kind);
        const auto& segments = *sheet->category();
        ASSERT_TRUE(segments.image());
        EXPECT_EQ(ui::imageNameOf(segments.image()), c.image);
        const std::vector<ui::Color> titles { *segments.btn_left()->currentTitleColor(), *segments.btn_center()->currentTitleColor(),
            *segments.btn_right()->currentTitleColor() };
        EXPECT_EQ(titles, c.titles);
        std::string marked;
        for (const auto& element : segments.describe().elements)
            marked += element.text + element.mark + "|";
        // The selected segment reads with a " *" mark.
        EXPECT_EQ(marked, c.kind == 0 ? "类型 *|地区|年份|" : c.kind == 1 ? "类型|地区 *|年份|" : "类型|地区|年份 *|");
    }
}

// Lists without entries: the sheet reads nothing past their end, and "完成" with nothing chosen announces
// nothing; it closes the sheet and keeps what was confirmed before.
TEST_F(CategoryViewTest, AnEmptyListChoosesNothingAndAnnouncesNothing)
{
    struct Case {
        const char* what;
        // The member pointer lets each case empty a different list on the singleton and restore it
        // afterwards.
        CategoryList ConfigCfgManager::*list;
        std::int64_t kind;
    };
    const Case cases[] = {
        { "film genres", &ConfigCfgManager::appCategoryArray, 0 },
        { "regions", &ConfigCfgManager::gameCategoryArray, 1 },
        { "years", &ConfigCfgManager::yearCategoryArray, 2 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ConfigCfgManager& settings = ConfigCfgManager::singleton();
        // The full list is copied so that it can be put back at the end of the case, before later
        // cases run.
        const CategoryList kept = settings.*c.list;
        settings.*c.list = {};
        sheet.reset();
        recorder->events.clear();
        open();
        tapKind(c.kind);
        EXPECT_EQ(sheet->picker()->numberOfRowsInComponent(0), 0);
        EXPECT_FALSE(sheet->currentCategory());
        EXPECT_TRUE(sheet->picker()->describe().elements.empty());
        tapBarButton("完成");
        EXPECT_TRUE(recorder->events.empty());
        EXPECT_FALSE(sheet->superview());
        // With nothing confirmed the selected segment stays 0, even after the kind was tapped.
        EXPECT_EQ(sheet->selectedSegmentIndex(), 0);
        EXPECT_EQ(sheet->rememberedRowForKind(c.kind), 0);
        settings.*c.list = kept;
    }
}

TEST_F(CategoryViewTest, AConfirmedRowPastTheEndOfAShorterListChoosesNothing)
{
    open();
    tapKind(2);
    pick(9);
    tapBarButton("完成");
    // The confirmation produced one post and one delegate call.
    ASSERT_EQ(recorder->events.size(), 2u);
    // The year list is shorter at the next opening: the remembered row 9 is not read.
    ConfigCfgManager::singleton().yearCategoryArray = categoryViewList(600, { "2013", "2012" });
    recorder->events.clear();
    open();
    EXPECT_FALSE(sheet->currentCategory());
    EXPECT_TRUE(markedRows().empty());
    tapBarButton("完成");
    EXPECT_TRUE(recorder->events.empty());
    // A row chosen in it is announced again.
    open();
    // Row 1 of the shorter list is 2013, with id 601.
    pick(1);
    tapBarButton("完成");
    EXPECT_EQ(recorder->events,
        (std::vector<std::string> { "posted 601##2013##2013##年份##2 (shown)", "delegate 601##2013##2013##年份##2 (removed)" }));
}

} // namespace
