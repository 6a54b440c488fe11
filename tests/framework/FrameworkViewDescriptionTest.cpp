// The framework's views describe themselves: a launcher grid reads as its shown page's items (a tap selecting
// through the delegate, close marks while editing), and the network image view as its picture.

#include "FrameworkFixture.h"

#include "framework/ImageView.h"
#include "framework/LauncherItem.h"
#include "framework/LauncherView.h"
#include "framework/LauncherViewDelegate.h"
#include "uikit/Image.h"
#include "uikit/TapGestureRecognizer.h"
#include "uikit/ViewDescription.h"

#include <gtest/gtest.h>

namespace framework_tests {
namespace {

class Chooser : public ns::Object, public fw::LauncherViewDelegate {
public:
    void didSelectItem(const ns::Ref<fw::LauncherView>&, const ns::Ref<fw::LauncherItem>& item) override { chosen.push_back(item->URL); }
    std::vector<std::string> chosen;
};

// The texts with their marks, and whether each takes a tap.
std::vector<std::string> readingOf(const ui::ViewDescription& description)
{
    std::vector<std::string> texts;
    for (const auto& element : description.elements)
        texts.push_back(element.text + element.mark + (element.tap ? " (tap)" : ""));
    return texts;
}

using FrameworkViewDescriptionTest = FrameworkFixture;

TEST_F(FrameworkViewDescriptionTest, LauncherReadsItsShownPageRowByRow)
{
    auto chooser = ns::alloc<Chooser>();
    auto launcher = std::static_pointer_cast<fw::LauncherView>(ns::alloc<fw::LauncherView>()->initWithFrame(ui::Rect(0, 0, 320, 300)));
    launcher->setColumnCount(2);
    launcher->setDelegate(chooser);
    auto history = ns::alloc<fw::LauncherItem>()->initWithTitle("历史", "", "tt://history", true);
    history->setBadgeNumber(3);
    auto settings = ns::alloc<fw::LauncherItem>()->initWithTitle("设置", "", "tt://settings", false);
    auto more = ns::alloc<fw::LauncherItem>()->initWithTitle("更多", "", "tt://more", true);
    // An item without a title reads as its picture's name.
    auto channel = ns::alloc<fw::LauncherItem>()->initWithTitle("", "bundle://cctv5.png", "tv://cctv5", false);
    launcher->setPages({ { history, settings, more, channel }, { ns::alloc<fw::LauncherItem>()->initWithTitle("下页", "", "tt://next", true) } });

    auto description = launcher->describe();
    EXPECT_EQ(description.role, ui::ViewRole::Launcher);
    EXPECT_EQ(description.children, ui::ChildrenReading::Skip);
    EXPECT_EQ(readingOf(description), (std::vector<std::string> { "历史 (3) (tap)", "设置 (tap)", "更多 (tap)", "cctv5.png (tap)", "page 1/2" }));
    // Two to a row: the third item starts the next row, the page line comes after the rows.
    EXPECT_EQ(description.elements[0].frame.minY(), description.elements[1].frame.minY());
    EXPECT_LT(description.elements[1].frame.minY(), description.elements[2].frame.minY());
    EXPECT_LT(description.elements[2].frame.maxY(), description.elements[4].frame.minY());
    description.elements[1].tap();
    EXPECT_EQ(chooser->chosen, (std::vector<std::string> { "tt://settings" }));

    // While editing, the items take no tap and those that can go show their close mark, which closes them.
    launcher->beginEditing();
    description = launcher->describe();
    EXPECT_EQ(readingOf(description), (std::vector<std::string> { "历史 (3)", "✕ 历史 (tap)", "设置", "更多", "✕ 更多 (tap)", "cctv5.png", "page 1/2" }));
    EXPECT_EQ(description.elements[1].inertText, "");
    description.elements[4].tap();
    EXPECT_FALSE(launcher->indexPathOfItem(more));

    // A drag sideways turns the page, and stops at the last one.
    ASSERT_TRUE(description.scrollsSideways && description.scroll);
    description.scroll(ui::ScrollDirection::Right);
    description.scroll(ui::ScrollDirection::Right);
    EXPECT_EQ(launcher->currentPageIndex(), 1);
    EXPECT_EQ(readingOf(launcher->describe()), (std::vector<std::string> { "下页", "✕ 下页 (tap)", "page 2/2" }));
    launcher->describe().scroll(ui::ScrollDirection::Left);
    EXPECT_EQ(launcher->currentPageIndex(), 0);
}

TEST_F(FrameworkViewDescriptionTest, NetworkImageViewReadsAsItsPictureAndPaintsIt)
{
    auto view = std::static_pointer_cast<fw::ImageView>(ns::alloc<fw::ImageView>()->initWithFrame(ui::Rect(0, 0, 64, 49)));
    auto description = view->describe();
    EXPECT_EQ(description.role, ui::ViewRole::Picture);
    EXPECT_TRUE(description.elements.empty());
    EXPECT_TRUE(description.drawings.empty());

    auto picture = ui::Image::imageNamed("tabbar_film.png");
    view->setDefaultImage(picture);
    view->addGestureRecognizer(ns::alloc<ui::TapGestureRecognizer>()->initWithTarget(ui::Action()));
    description = view->describe();
    EXPECT_EQ(readingOf(description), (std::vector<std::string> { "tabbar_film.png (tap)" }));
    EXPECT_EQ(description.children, ui::ChildrenReading::Skip);
    ASSERT_EQ(description.drawings.size(), 1u);
    EXPECT_EQ(std::get<ui::PictureDrawing>(description.drawings[0]).image, picture);
}

} // namespace
} // namespace framework_tests
