// The day/night themed views: which variant each member shows for a theme code, and how a theme travels
// down a view tree, a table's visible cells and a cell's content view.

#include "support/MainLoopFixture.h"
#include "support/TestBundle.h"

#include "core/SignView.h"
#include "core/ThemeInfo.h"
#include "core/UIButtonTheme.h"
#include "core/UIImageViewTheme.h"
#include "core/UIThemeTextViews.h"
#include "core/UIThemeViews.h"
#include "uikit/Image.h"
#include "uikit/IndexPath.h"
#include "uikit/Label.h"
#include "uikit/Layer.h"
#include "uikit/TableViewDataSource.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

// Builds a ThemeInfo with the given theme code. Each test passes 1, 2 or some other number.
ns::Ref<ThemeInfo> theme(std::int32_t code)
{
    auto made = ns::alloc<ThemeInfo>()->init();
    made->theme = code;
    return made;
}

const ui::Color kDayColor = ui::Color::fromRGB255(10, 20, 30);
const ui::Color kNightColor = ui::Color::fromRGB255(200, 210, 220);

// A bundle with four small pictures, in the manifest (for the named-image cache) and as files.
class ThemedViewsTest : public testing_support::MainLoopFixture {
protected:
    ThemedViewsTest()
        : m_bundle(container().scratch(), { { "CFBundleIdentifier", std::string("test.themes") } })
    {
        // All four files hold the same bytes, so the tests tell the variants apart only by the
        // image's name.
        for (const char* name : { "day", "night", "day_hl", "night_hl" })
            m_bundle.addFile(std::string(name) + ".png", png());
    }

    // A 1 x 1 PNG.
    static std::string png()
    {
        static const unsigned char bytes[] = { 0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44,
            0x52, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x02, 0x00, 0x00, 0x00, 0x90, 0x77, 0x53, 0xDE, 0x00, 0x00,
            0x00, 0x0C, 0x49, 0x44, 0x41, 0x54, 0x08, 0xD7, 0x63, 0xF8, 0xCF, 0xC0, 0x00, 0x00, 0x03, 0x01, 0x01, 0x00, 0x18, 0xDD,
            0x8D, 0xB0, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82 };
        return std::string(reinterpret_cast<const char*>(bytes), sizeof bytes);
    }

    // Code 1 sets the day names and code 2 the night names, for both the normal and the
    // highlighted slot. inMemory picks between the named-image cache and reading the files.
    static ns::Ref<UIImageViewTheme> imageView(bool inMemory)
    {
        auto view = ns::alloc<UIImageViewTheme>();
        view->initWithFrame(ui::Rect(0, 0, 10, 10));
        view->isreadinmemory = inMemory;
        view->setImagePathByType(1, "day", "png");
        view->setImagePathByType(2, "night", "png");
        view->setHighLightImagePathByType(1, "day_hl", "png");
        view->setHighLightImagePathByType(2, "night_hl", "png");
        return view;
    }
    // Gives "(none)" for a null image, so a find() on the result simply fails instead of touching
    // a null object.
    static std::string shownName(const ns::Ref<ui::Image>& image) { return image ? image->name() : "(none)"; }

    testing_support::TestBundle m_bundle;
};

struct ImageCase {
    std::int32_t code;
    bool inMemory;
    const char* image;
    const char* highlighted;
};

TEST_F(ThemedViewsTest, AnImageViewShowsTheVariantsOfTheTheme)
{
    // Code 1 shows the day pictures. Codes 2, 0 and 3 all show the night ones, whether the images
    // are read from the cache or from the files.
    const ImageCase cases[] = {
        { 1, false, "day", "day_hl" },
        { 2, false, "night", "night_hl" },
        { 0, false, "night", "night_hl" },
        { 3, true, "night", "night_hl" },
        { 2, true, "night", "night_hl" },
        { 1, true, "day", "day_hl" },
    };
    for (const ImageCase& look : cases) {
        SCOPED_TRACE(std::to_string(look.code) + (look.inMemory ? " cache" : " file"));
        auto view = imageView(look.inMemory);
        view->chanageTheme(theme(look.code));
        EXPECT_NE(shownName(view->image()).find(look.image), std::string::npos) << shownName(view->image());
        EXPECT_NE(shownName(view->highlightedImage()).find(look.highlighted), std::string::npos);
        // Also checks that the normal slot did not get the highlighted picture of the same
        // variant.
        EXPECT_EQ(shownName(view->image()).find(std::string(look.image) + "_hl"), std::string::npos);
    }
}

// Type 3 is ignored and leaves both paths as they were. Type 2 overwrites the night path even with
// a day name, and the day suffix set by the day setter is still there.
TEST_F(ThemedViewsTest, SettersByTypeStoreOnlyDayOrNight)
{
    auto view = imageView(false);
    view->setImagePathByType(3, "other", "png");
    EXPECT_EQ(view->dayImagePath, std::optional<std::string>("day"));
    EXPECT_EQ(view->nightImagePath, std::optional<std::string>("night"));
    view->setImagePathByType(2, "day", "png");
    EXPECT_EQ(view->nightImagePath, std::optional<std::string>("day"));
    EXPECT_EQ(view->dayImageSuffix, std::optional<std::string>("png"));
}

// After its day name is unset, an image view shows no image on the next theme change. A button
// whose name is unset keeps the image it had.
TEST_F(ThemedViewsTest, AnUnsetNameClearsAnImageViewButAButtonKeepsItsImage)
{
    auto view = imageView(false);
    view->chanageTheme(theme(1));
    view->dayImagePath.reset();
    view->chanageTheme(theme(1));
    EXPECT_FALSE(view->image());

    auto button = ns::alloc<UIButtonTheme>();
    button->initWithFrame(ui::Rect(0, 0, 10, 10));
    button->setImagePathByType(1, "day", "png");
    button->chanageTheme(theme(1));
    ASSERT_TRUE(button->imageForState(ui::ControlStates::Normal));
    button->dayNormalImagePath.reset();
    button->chanageTheme(theme(1));
    EXPECT_TRUE(button->imageForState(ui::ControlStates::Normal));
}

// With isUseColor set, the day picture becomes a pattern background and the image slot keeps the
// night picture set before. A name that loads no picture still clears the image slot.
TEST_F(ThemedViewsTest, PatternModeFillsTheBackgroundAndKeepsTheImageSlots)
{
    auto view = imageView(false);
    view->chanageTheme(theme(2));
    auto shown = view->image();
    view->isUseColor = true;
    view->chanageTheme(theme(1));
    EXPECT_EQ(view->image(), shown);
    ASSERT_TRUE(view->backgroundColor());
    EXPECT_TRUE(view->backgroundColor()->patternImage());

    view->dayImagePath = "missing";
    view->chanageTheme(theme(1));
    EXPECT_FALSE(view->image());
}

// Only a colour that was set for the theme is applied. The night border colour is applied on code
// 2. The label has no night text colour, so code 2 leaves its own colour, and code 1 applies the
// day red.
TEST_F(ThemedViewsTest, BorderAndTextColoursOnlyWhenSet)
{
    auto view = imageView(false);
    view->nightBorderColor = kNightColor;
    view->chanageTheme(theme(2));
    EXPECT_EQ(view->layer()->borderColor, std::optional<ui::Color>(kNightColor));

    auto label = ns::alloc<UILabelTheme>();
    label->initWithFrame(ui::Rect(0, 0, 50, 20));
    label->setTextColor(kDayColor);
    label->dayTextColor = ui::Color::redColor();
    label->chanageTheme(theme(2));
    EXPECT_EQ(label->textColor(), kDayColor);
    label->chanageTheme(theme(1));
    EXPECT_EQ(label->textColor(), ui::Color::redColor());
}

// A single highlighted picture fills the highlighted state, the selected state and their
// combination. Background picture and title colours go to their own states, and the button shows
// touches when highlighted.
TEST_F(ThemedViewsTest, AButtonFillsItsStatesFromTheTheme)
{
    auto button = ns::alloc<UIButtonTheme>();
    button->initWithFrame(ui::Rect(0, 0, 10, 10));
    button->setHighLightImagePathByType(2, "night_hl", "png");
    button->setBackGroundImagePathByType(2, "night", "png");
    button->setTitleColorByType(2, kNightColor);
    button->setHighLightTitleColorByType(2, kDayColor);
    button->chanageTheme(theme(2));
    for (ui::ControlState state : { ui::ControlStates::Highlighted, ui::ControlStates::Selected,
             ui::ControlStates::Selected | ui::ControlStates::Highlighted })
        EXPECT_NE(shownName(button->imageForState(state)).find("night_hl"), std::string::npos) << state;
    EXPECT_NE(shownName(button->backgroundImageForState(ui::ControlStates::Normal)).find("night"), std::string::npos);
    EXPECT_EQ(button->titleColorForState(ui::ControlStates::Normal), std::optional<ui::Color>(kNightColor));
    EXPECT_EQ(button->titleColorForState(ui::ControlStates::Highlighted), std::optional<ui::Color>(kDayColor));
    EXPECT_TRUE(button->showsTouchWhenHighlighted);
}

// Two sections of three rows; cells of themed labels.
class ThemedRows : public ns::Object, public ui::TableViewDataSource {
public:
    // With three rows in each section, six rows in all, more than the table shows at once.
    std::int64_t numberOfSectionsInTableView(const ns::Ref<ui::TableView>&) override { return 2; }
    std::int64_t numberOfRowsInSection(const ns::Ref<ui::TableView>&, std::int64_t) override { return 3; }
    ns::Ref<ui::TableViewCell> cellForRowAtIndexPath(const ns::Ref<ui::TableView>& table, const ui::IndexPath&) override
    {
        // Each call makes a new cell with one themed label that only has a night text colour, so a
        // label takes kNightColor only if the theme reached it.
        auto cell = ns::alloc<UITableViewCellTheme>();
        cell->initWithStyle(ui::TableViewCellStyle::Default, "row");
        auto label = ns::alloc<UILabelTheme>();
        label->initWithFrame(ui::Rect(0, 0, 100, 20));
        label->nightTextColor = kNightColor;
        cell->contentView()->addSubview(label);
        return cell;
    }
};

TEST_F(ThemedViewsTest, ATableThemesItsVisibleCellsAndTheirContent)
{
    auto rows = ns::alloc<ThemedRows>();
    auto table = ns::alloc<UITableViewTheme>();
    // The frame is four 44-point rows high and the section headers take no space. The expected
    // count of four assumes that those are the only visible cells.
    table->initWithFrame(ui::Rect(0, 0, 320, 44 * 4), ui::TableViewStyle::Plain);
    table->sectionHeaderHeight = 0;
    table->setDataSource(rows);
    table->reloadData();
    table->layoutIfNeeded();

    table->chanageTheme(theme(2));
    int themed = 0;
    int untouched = 0;
    for (std::int64_t section = 0; section < 2; ++section)
        for (std::int64_t row = 0; row < 3; ++row)
            if (auto cell = table->cellForRowAtIndexPath(ui::IndexPath::indexPathForRow(row, section))) {
                auto label = std::dynamic_pointer_cast<UILabelTheme>(cell->contentView()->subviews().back());
                (label->textColor() == kNightColor ? themed : untouched)++;
            }
    // All four visible cells had their content view's label themed, and none was missed.
    EXPECT_EQ(themed, 4);
    EXPECT_EQ(untouched, 0);
}

TEST_F(ThemedViewsTest, ASignViewCentresItsTitleAndTakesNoTouches)
{
    auto sign = ns::alloc<SignView>();
    sign->initWithFrame(ui::Rect(0, 0, 40, 30));
    ASSERT_TRUE(sign->titleLabel());
    // The expected title frame in a 40 × 30 sign is 16 × 16 at (12, 5).
    EXPECT_EQ(sign->titleLabel()->frame(), ui::Rect(12, 5, 16, 16));
    EXPECT_FALSE(sign->userInteractionEnabled);
    auto scroll = ns::alloc<UIScrollViewTheme>();
    scroll->initWithFrame(ui::Rect(0, 0, 10, 10));
    // A themed scroll view starts with both scroll indicators hidden.
    EXPECT_FALSE(scroll->showsVerticalScrollIndicator);
    EXPECT_FALSE(scroll->showsHorizontalScrollIndicator);
}

} // namespace
