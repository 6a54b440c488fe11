// The category column: which configuration list a type shows with which selected row, and a tap that
// tells the delegate and moves the highlight only for a row other than the selected one.

#include "support/MainLoopFixture.h"

#include "appdeals/CategoryItem.h"
#include "appdeals/CategoryProtocol.h"
#include "appdeals/CategoryView.h"
#include "core/ConfigCfgManager.h"
#include "core/UIImageViewTheme.h"
#include "core/UIThemeTextViews.h"
#include "models/CategoryObject.h"
#include "uikit/IndexPath.h"
#include "uikit/TableView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Records every row index the column reports as touched, in order.
class RecordingCategoryDelegate : public ns::Object, public CategoryProtocol {
public:
    void CategoryItemBeTouch(std::int64_t row) override { touched.push_back(row); }
    std::vector<std::int64_t> touched;
};

// Categories with only their name set, in the given order.
std::vector<ns::Ref<CategoryObject>> makeCategories(const std::vector<std::string>& names)
{
    std::vector<ns::Ref<CategoryObject>> categories;
    for (const auto& name : names) {
        auto category = ns::alloc<CategoryObject>()->init();
        category->name = name;
        categories.push_back(category);
    }
    return categories;
}

class CategoryViewTest : public testing_support::MainLoopFixture {
protected:
    // Two lists in the config: four app categories with row 2 selected, and two game categories
    // with row 1 selected. The view reads them when it is refreshed by type.
    CategoryViewTest()
    {
        auto& config = ConfigCfgManager::singleton();
        config.appCategoryArray = makeCategories({ "游戏", "工具", "社交", "音乐" });
        config.appcategoryindex = 2;
        config.gameCategoryArray = makeCategories({ "动作", "益智" });
        config.gamecategoryindex = 1;

        m_view = ns::alloc<CategoryView>();
        m_view->initWithFrame(ui::Rect(0, 0, 100, 400));
        m_view->setDelegate(m_delegate);
    }

    // Asks the table for a row's cell in section 0; the result is null if the cell is not a
    // CategoryItem.
    ns::Ref<CategoryItem> cell(std::int64_t row) const
    {
        return std::dynamic_pointer_cast<CategoryItem>(m_view->tableview->cellForRowAtIndexPath(ui::IndexPath { 0, row }));
    }
    // A row counts as highlighted when its selection background image is visible.
    bool highlighted(std::int64_t row) const { return !cell(row)->selectbackimageview->isHidden(); }

    ns::Ref<CategoryView> m_view;
    ns::Ref<RecordingCategoryDelegate> m_delegate = ns::alloc<RecordingCategoryDelegate>();
};

// The game type shows the two game categories with row 1 highlighted. The table is inset 2 on each
// side and 15 from the top, and the bottom mask covers the last 31 points (369 + 31 = 400). A
// content height of 100 for two rows means 50 per row.
TEST_F(CategoryViewTest, TypeChoosesTheConfiguredListAndSelectedRow)
{
    m_view->RefreshByType(CategoryView::kGameCategories);
    EXPECT_EQ(m_view->tableview->frame(), ui::Rect(2, 15, 96, 365));
    EXPECT_EQ(m_view->maskbottomview->frame(), ui::Rect(2, 369, 96, 31));
    ASSERT_EQ(m_view->numberOfRowsInSection(m_view->tableview, 0), 2);
    EXPECT_EQ(cell(0)->labelTitle->text(), "动作");
    EXPECT_EQ(m_view->tableview->contentSize().height, 100);
    EXPECT_FALSE(highlighted(0));
    EXPECT_TRUE(highlighted(1));

    // Another type keeps the list shown.
    m_view->RefreshByType(7);
    EXPECT_EQ(m_view->ShowType, 7);
    EXPECT_EQ(m_view->datasource.size(), 2u);
}

// Tapping the already selected row 2 tells the delegate nothing. Tapping row 0 reports 0 and moves
// both selectindex and the highlight from row 2 to row 0.
TEST_F(CategoryViewTest, TappingTheSelectedRowSendsNothingAnotherRowMovesTheHighlight)
{
    m_view->RefreshByType(CategoryView::kAppCategories);
    ASSERT_TRUE(highlighted(2));

    m_view->tableview->tapRowAtIndexPath(ui::IndexPath { 0, 2 });
    EXPECT_TRUE(m_delegate->touched.empty());

    m_view->tableview->tapRowAtIndexPath(ui::IndexPath { 0, 0 });
    EXPECT_EQ(m_delegate->touched, (std::vector<std::int64_t> { 0 }));
    EXPECT_EQ(m_view->selectindex, 0);
    EXPECT_TRUE(highlighted(0));
    EXPECT_FALSE(highlighted(2));
    // The choice stays in the column.
    EXPECT_EQ(ConfigCfgManager::singleton().appcategoryindex, 2);
}

} // namespace
