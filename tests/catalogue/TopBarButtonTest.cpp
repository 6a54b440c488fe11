// The title button of the catalogue's bar: the title stays centred whatever its length, the arrow follows
// 10 points after its end, and a tap reaches the delegate while it lives.

#include "catalogue/TopBarButtonDelegate_iphone.h"
#include "catalogue/TopBarButton_iphone.h"
#include "core/UIButtonTheme.h"
#include "core/UIImageViewTheme.h"
#include "support/MainLoopFixture.h"
#include "uikit/Font.h"
#include "uikit/Label.h"
#include "uikit/ViewDescription.h"

#include <gtest/gtest.h>

namespace {

// Records each button passed in. Being an ns::Object, it can be handed to setDelegate as an
// ns::Ref. The button does not keep it alive, as the tap test shows once the recorder is reset.
class TopBarButtonRecorder : public ns::Object, public TopBarButtonDelegate_iphone {
public:
    void TopBarButtonSelected(const ns::Ref<TopBarButton_iphone>& button) override { taps.push_back(button); }
    std::vector<ns::Ref<TopBarButton_iphone>> taps;
};

class TopBarButtonTest : public testing_support::MainLoopFixture {
protected:
    // The frame the catalogue gives its title view.
    ns::Ref<TopBarButton_iphone> makeButton()
    {
        // initWithFrame hands back a base reference, hence the cast. At this frame the button's
        // own centre is (70, 22).
        return std::static_pointer_cast<TopBarButton_iphone>(ns::alloc<TopBarButton_iphone>()->initWithFrame(ui::Rect(90, 0, 140, 44)));
    }
};

TEST_F(TopBarButtonTest, TheArrowStandsTenPointsAfterTheCentredTitle)
{
    struct Case {
        std::string title;
        double arrowCentreX; // a full-width character is 20 points wide in the 20-point font, others 11
    };
    // The arrow's centre is the title centre, 70, plus half the title's width plus 10. Three
    // full-width characters are 60 points, so half is 30. The long title is 10 × 20 + 4 × 11 =
    // 244, so half is 122. An empty title leaves 70 + 10.
    const Case cases[] = {
        { "排行榜", 70 + 30 + 10 },
        { "电影", 70 + 20 + 10 },
        { "TV", 70 + 11 + 10 },
        { "类型全部地区内地年份2013", 70 + 122 + 10 },
        { "", 70 + 10 },
    };
    auto button = makeButton();
    // The title shown before any updateText.
    EXPECT_EQ(button->button()->currentTitle(), "排行榜");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        button->updateText(c.title);
        EXPECT_EQ(button->button()->currentTitle(), c.title);
        EXPECT_EQ(button->button()->titleLabel()->font()->fontName(), "Arial-BoldMT");
        EXPECT_EQ(button->button()->titleLabel()->font()->pointSize(), 20);
        // The title button fills the whole 140 × 44 frame whatever the text, so the text is
        // centred by the button itself. Only the arrow moves with the title's length.
        EXPECT_EQ(button->button()->center(), (ui::Point { 70, 22 }));
        EXPECT_EQ(button->button()->frame(), ui::Rect(0, 0, 140, 44));
        EXPECT_EQ(button->icon()->center(), (ui::Point { c.arrowCentreX, 22 }));
        EXPECT_EQ(button->icon()->frame().size, (ui::Size { 10, 7 }));
    }
}

TEST_F(TopBarButtonTest, ATapOnTheTitleTellsTheDelegateWhileItLives)
{
    auto button = makeButton();
    auto recorder = ns::alloc<TopBarButtonRecorder>();
    button->setDelegate(recorder);
    button->updateText("电影");
    // describe() shows the title and the arrow as one tappable element; its text and mark are
    // joined for the check.
    const auto elements = button->describe().elements;
    ASSERT_EQ(elements.size(), 1u);
    EXPECT_EQ(elements[0].text + elements[0].mark, "电影 ▾");
    ASSERT_TRUE(elements[0].tap);
    elements[0].tap();
    ASSERT_EQ(recorder->taps.size(), 1u);
    // The delegate is given the TopBarButton_iphone itself, not the inner button.
    EXPECT_EQ(recorder->taps[0], button);
    // A delegate that has gone is not called.
    recorder.reset();
    // Once the recorder is gone, delegate() is empty, and a tap sent afterwards must not reach it.
    EXPECT_FALSE(button->delegate());
    button->button()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
}

TEST_F(TopBarButtonTest, TheTitleIsWhiteAndTheArrowTakesNoTouches)
{
    auto button = makeButton();
    EXPECT_EQ(button->button()->titleColorForState(ui::ControlStates::Normal), ui::Color::whiteColor());
    // The arrow lies over the title, so it must not take the touches meant for the title.
    EXPECT_FALSE(button->icon()->userInteractionEnabled);
    EXPECT_EQ(ui::imageNameOf(button->icon()->image()), "category_arrow.png");
}

} // namespace
