// The three-part background: its parts for a height (the middle never negative), which images a theme
// shows in which part, and where its touches go.

#include "support/MainLoopFixture.h"
#include "support/TestBundle.h"

#include "core/ThemeInfo.h"
#include "uikit/Image.h"
#include "uikit/ImageView.h"
#include "uikit/PNGWriter.h"
#include "uikit/Touch.h"
#include "widgets/CombiBackGroundView.h"

#include <gtest/gtest.h>

#include <string>

namespace combi_background_view_test {

ns::Ref<CombiBackGroundView> background(double height)
{
    auto view = ns::alloc<CombiBackGroundView>();
    view->initWithFrame(ui::Rect(0, 0, 200, height));
    return view;
}

ns::Ref<ThemeInfo> theme(std::int32_t code)
{
    auto made = ns::alloc<ThemeInfo>()->init();
    made->theme = code;
    return made;
}

std::string shown(const ns::Ref<ui::Image>& image)
{
    return image ? image->name() : "(none)";
}

// A responder that counts the touches handed to it.
class TouchCounter : public ui::Responder {
public:
    int began = 0;
    int ended = 0;
    void touchesBegan(const ui::Touches& touches) override { began += int(touches.size()); }
    void touchesEnded(const ui::Touches& touches) override { ended += int(touches.size()); }
};

class CombiBackGroundViewTest : public testing_support::MainLoopFixture {
};

TEST_F(CombiBackGroundViewTest, CapsAreThirteenPointsAndTheMiddleNeverNegative)
{
    const struct {
        double height;
        double middleHeight;
    } cases[] = { { 100, 74 }, { 27, 1 }, { 26, 0 }, { 20, 0 }, { 0, 0 } };
    for (const auto& c : cases) {
        auto view = background(c.height);
        EXPECT_EQ(view->topview->frame(), ui::Rect(0, 0, 200, 13)) << c.height;
        EXPECT_EQ(view->middleview->frame(), ui::Rect(0, 13, 200, c.middleHeight)) << c.height;
        EXPECT_EQ(view->bottomview->frame(), ui::Rect(0, c.height - 13, 200, 13)) << c.height;
    }
}

TEST_F(CombiBackGroundViewTest, AThemeShowsItsNamedPartsAndLeavesTheOthers)
{
    testing_support::TestBundle bundle(container().scratch(), { { "CFBundleIdentifier", std::string("test.combi") } });
    const ns::Data png = ui::PNGWriter::opaque(1, 1, 0, 0, 0);
    for (const char* name : { "day_top", "day_mid", "day_bottom", "night_top" })
        bundle.addFile(std::string(name) + ".png", std::string(png.begin(), png.end()));

    auto view = background(100);
    view->setImagePathByType(1, "day_top", "png", CombiBackGroundView::kTop);
    view->setImagePathByType(1, "day_mid", "png", CombiBackGroundView::kMiddle);
    view->setImagePathByType(1, "day_bottom", "png", CombiBackGroundView::kBottom);
    view->setImagePathByType(2, "night_top", "png", CombiBackGroundView::kTop);
    view->setImagePathByType(3, "other", "png", CombiBackGroundView::kMiddle);
    view->setImagePathByType(2, "other", "png", 4);
    EXPECT_FALSE(view->nightMiddleImagePath);

    view->chanageTheme(theme(1));
    EXPECT_NE(shown(view->topview->image()).find("day_top"), std::string::npos);
    EXPECT_NE(shown(view->middleview->image()).find("day_mid"), std::string::npos);
    EXPECT_NE(shown(view->bottomview->image()).find("day_bottom"), std::string::npos);

    // Night names only the top: the other parts keep the day images.
    view->chanageTheme(theme(0));
    EXPECT_NE(shown(view->topview->image()).find("night_top"), std::string::npos);
    EXPECT_NE(shown(view->middleview->image()).find("day_mid"), std::string::npos);
    EXPECT_NE(shown(view->bottomview->image()).find("day_bottom"), std::string::npos);

    // A name whose file is missing empties its part.
    view->nightBottomImagePath = "missing";
    view->chanageTheme(theme(2));
    EXPECT_FALSE(view->bottomview->image());

    // As a pattern the middle image tiles the background and leaves the image slot alone.
    auto patterned = background(100);
    patterned->isUseColor = true;
    patterned->setImagePathByType(1, "day_mid", "png", CombiBackGroundView::kMiddle);
    patterned->chanageTheme(theme(1));
    EXPECT_FALSE(patterned->middleview->image());
    ASSERT_TRUE(patterned->middleview->backgroundColor());
    EXPECT_NE(shown(patterned->middleview->backgroundColor()->patternImage()).find("day_mid"), std::string::npos);
}

TEST_F(CombiBackGroundViewTest, TouchesGoToADelegateThatTakesThem)
{
    auto view = background(100);
    const ui::Touches touches { std::make_shared<ui::Touch>(view, ui::Point(5, 5), 1) };
    view->touchesBegan(touches); // no delegate: nothing happens

    auto counter = ns::alloc<TouchCounter>();
    view->setDelegate(counter);
    view->touchesBegan(touches);
    view->touchesEnded(touches);
    EXPECT_EQ(counter->began, 1);
    EXPECT_EQ(counter->ended, 1);

    // A delegate of another kind is not told; one that has ended is not called.
    const auto notAResponder = ns::alloc<ThemeInfo>();
    view->setDelegate(notAResponder);
    view->touchesEnded(touches);
    EXPECT_EQ(view->delegate(), notAResponder);
    view->setDelegate(counter);
    counter.reset();
    view->touchesBegan(touches);
    EXPECT_FALSE(view->delegate());
}

} // namespace combi_background_view_test
