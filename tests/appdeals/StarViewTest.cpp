// The rating stars: which picture each star shows for a rating, their layout, and touch rating with its
// edge strips, its two reports and its theme application.

#include "support/MainLoopFixture.h"

#include "core/ConfigCfgManager.h"
#include "core/IMPAction.h"
#include "core/ThemeInfo.h"
#include "core/UIImageViewTheme.h"
#include "core/UIThemeViews.h"
#include "uikit/Touch.h"
#include "widgets/StarView.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

// Counts the two reports of a star view.
class RateRecorder : public ns::Object {
public:
    // Times RateValueChanging has fired; editableStars points that action at this recorder through
    // an IMPAction.
    int changing = 0;
    // Times RateValueChanged has fired, which is the report of a committed rating; several tests
    // expect it to stay at 0 while only the changing count moves.
    int changed = 0;
    void onChanging(const ns::Ref<ns::Object>&, const ns::Ref<ns::Object>&) { ++changing; }
    void onChanged(const ns::Ref<ns::Object>&, const ns::Ref<ns::Object>&) { ++changed; }
};

// A subview that counts how often a theme reaches it.
class ThemeCounter : public UIViewTheme {
public:
    int applied = 0;
    // Counts each call and then forwards the theme to the base class, so the subview still takes
    // the theme while the tests can see how often the star view passed one down.
    void chanageTheme(ns::Ref<ThemeInfo> theme) override
    {
        ++applied;
        UIViewTheme::chanageTheme(theme);
    }
};

// With these sizes the stars start at x = (n - 1) * (16 + 2): 0, 18, 36, 54 and 72. Star 3
// therefore covers 36 to 52, and the last star ends at 88, inside the 90-point width.
constexpr double kStarSize = 16;
constexpr double kMargin = 2;
constexpr double kWidth = 90;
constexpr double kHeight = 20;

class StarViewTest : public testing_support::MainLoopFixture {
protected:
    // Each fixture instance installs a fresh day ThemeInfo as the shared current theme, so no test
    // inherits a theme left behind by another.
    StarViewTest()
    {
        auto day = ns::alloc<ThemeInfo>()->init();
        day->theme = ThemeInfo::kDay;
        ConfigCfgManager::singleton().currentTheme = day;
    }

    // An editable row at the window's origin, stars 16 points wide and 2 apart (x = 0, 18, 36, 54, 72),
    // with both reports recorded and a theme counter among its subviews.
    ns::Ref<StarView> editableStars(double rating)
    {
        auto stars = ns::alloc<StarView>()->initWithRating(rating, "appitem_large");
        stars->setFrame(ui::Rect(0, 0, kWidth, kHeight));
        stars->setStartSize(kStarSize, kMargin);
        stars->isEditable = true;
        // Both actions go to whatever m_recorder holds when the row is built. The strip test
        // replaces m_recorder before each row so that every case counts from zero.
        stars->RateValueChanging = ns::alloc<IMPAction>()->initTarget(m_recorder, &RateRecorder::onChanging);
        stars->RateValueChanged = ns::alloc<IMPAction>()->initTarget(m_recorder, &RateRecorder::onChanged);
        // A new counter is made on every call, so m_counter always belongs to the row that was
        // built last.
        m_counter = ns::alloc<ThemeCounter>();
        m_counter->init();
        stars->addSubview(m_counter);
        return stars;
    }

    static ui::Touches touchAt(const ns::Ref<StarView>& stars, double x, ui::Touch::Phase phase)
    {
        // The touch sits at half the row's height, so only x decides which star or strip it falls
        // on. x may lie outside the row.
        return { ns::alloc<ui::Touch>(stars, ui::Point { x, kHeight / 2 }, 1, phase) };
    }

    static std::string dayImage(const ns::Ref<StarView>& stars, std::int64_t tag)
    {
        // Stars are found by their tags, 1 to kStarCount. When a tag is missing or is not an image
        // view, the result is "(none)", and its last character ')' would then show up in states().
        auto star = std::dynamic_pointer_cast<UIImageViewTheme>(stars->viewWithTag(tag));
        return star && star->dayImagePath ? *star->dayImagePath : "(none)";
    }

    // The state code each star's day picture names, star 1 first ("11200" for 2.5).
    static std::string states(const ns::Ref<StarView>& stars)
    {
        std::string codes;
        for (std::int64_t tag = 1; tag <= StarView::kStarCount; ++tag)
            codes += dayImage(stars, tag).back();
        return codes;
    }

    ns::Ref<RateRecorder> m_recorder = ns::alloc<RateRecorder>();
    ns::Ref<ThemeCounter> m_counter;
};

TEST_F(StarViewTest, EachStarShowsTheStateOfItsStepForTheRating)
{
    const struct {
        double rating;
        const char* states;
    } cases[] = {
        { 3.5, "11120" }, { 4.0, "11110" }, { 0.5, "20000" }, { 5, "11111" }, { 7, "11111" }, { 0, "00000" }, { 4.99, "11112" },
    };
    // 7 shows five full stars. 4.99 shows a half fifth star, so a remainder of 0.99 still shows as
    // half and not as full. 3.5 gives three full stars and a half fourth.
    for (const auto& c : cases) {
        auto stars = ns::alloc<StarView>()->initWithRating(c.rating, "appitem_large");
        EXPECT_EQ(states(stars), c.states) << c.rating;
        // The rating is kept exactly as given and is not clamped, so 7 reads back as 7 in both the
        // current and the last rating.
        EXPECT_EQ(stars->currentRate(), c.rating);
        EXPECT_EQ(stars->lastRate(), c.rating);
        EXPECT_FALSE(stars->isEditable);
    }
}

TEST_F(StarViewTest, StarPicturesAreNamedByThemeMaskAndState)
{
    auto stars = ns::alloc<StarView>()->initWithRating(1.5, "appitem_large");
    auto second = std::dynamic_pointer_cast<UIImageViewTheme>(stars->viewWithTag(2));
    ASSERT_NE(second, nullptr);
    // The path is the theme prefix, the mask, "_star" and the state digit. Star 2 under a rating
    // of 1.5 is half, so its state is 2.
    EXPECT_TRUE(second->isreadinmemory);
    EXPECT_EQ(second->dayImagePath.value_or(""), "day_appitem_large_star2");
    EXPECT_EQ(second->nightImagePath.value_or(""), "night_appitem_large_star2");
    EXPECT_EQ(second->dayImageSuffix.value_or(""), "png");

    // A new mask renames every picture and leaves the rating untouched.
    stars->setImageNameMask("appitem_small");
    EXPECT_EQ(dayImage(stars, 1), "day_appitem_small_star1");
    EXPECT_EQ(stars->currentRate(), 1.5);
}

TEST_F(StarViewTest, StarsAreLaidOutFromTheLeftEdgeAtTheMargin)
{
    auto stars = ns::alloc<StarView>()->initWithRating(2, "m");
    stars->setStartSize(12, 3);
    for (std::int64_t tag = 1; tag <= StarView::kStarCount; ++tag)
        EXPECT_EQ(stars->viewWithTag(tag)->frame(), ui::Rect(static_cast<double>(tag - 1) * 15, 3, 12, 12)) << tag;
}

TEST_F(StarViewTest, SetRateReportsChangingAndOnlyZeroResetsTheFinalRating)
{
    auto stars = editableStars(3);
    // setRate moves the current rating and the pictures, fires the changing report once and
    // applies the theme once, but it leaves lastRate at the starting 3.
    stars->setRate(2.5);
    EXPECT_EQ(states(stars), "11200");
    EXPECT_EQ(stars->currentRate(), 2.5);
    EXPECT_EQ(stars->lastRate(), 3);
    EXPECT_EQ(m_recorder->changing, 1);
    EXPECT_EQ(m_counter->applied, 1);

    // Only a rating of zero resets lastRate, and even then the changed report stays silent.
    stars->setRate(0);
    EXPECT_EQ(stars->lastRate(), 0);
    EXPECT_EQ(m_recorder->changed, 0);
}

TEST_F(StarViewTest, TouchRatingGivesWholeStarsAndReportsAChangedRatingOnce)
{
    auto stars = editableStars(1);
    // x = 40 lies in star 3 (36 to 52), so the touch rates a whole 3. A touch never gives half
    // stars.
    stars->touchesMoved(touchAt(stars, 40, ui::Touch::Phase::Moved));
    EXPECT_EQ(states(stars), "11100");
    EXPECT_EQ(stars->currentRate(), 3);
    EXPECT_EQ(m_recorder->changing, 1);
    EXPECT_EQ(m_recorder->changed, 0);

    // Ending the touch inside the row commits 3 as lastRate and fires the changed report once.
    stars->touchesEnded(touchAt(stars, 40, ui::Touch::Phase::Ended));
    EXPECT_EQ(stars->lastRate(), 3);
    EXPECT_EQ(m_recorder->changing, 1) << "the end of a touch inside reports no change in progress";
    EXPECT_EQ(m_recorder->changed, 1);

    // x = 45 is still in star 3, so the same rating is ended again and nothing is reported.
    stars->touchesEnded(touchAt(stars, 45, ui::Touch::Phase::Ended));
    EXPECT_EQ(m_recorder->changed, 1) << "the same rating again is not reported";

    stars->touchesMoved(touchAt(stars, 0, ui::Touch::Phase::Moved));
    // A cancelled touch commits just as an ended one does: x = 0 lies in star 1, so lastRate
    // becomes 1 and the changed count rises to 2.
    stars->touchesCancelled(touchAt(stars, 0, ui::Touch::Phase::Cancelled));
    EXPECT_EQ(stars->lastRate(), 1);
    EXPECT_EQ(m_recorder->changed, 2);
}

TEST_F(StarViewTest, ATouchEndingBesideTheRowRatesByItsStrip)
{
    const struct {
        double x;
        double startRating;
        double rate;
        int changed;
        const char* states;
    } cases[] = {
        { -30, 1, 1, 1, "10000" },          // the left strip fires even when the rating was already 1
        { -30, 4, 1, 1, "10000" },
        { kWidth + 150, 5, 5, 1, "11111" }, // the right strip reaches 200 points past the row
        { kWidth + 250, 3, 3, 0, "11100" }, // beyond both strips nothing changes
        { -51, 3, 3, 0, "11100" },
    };
    // Reading the cases together: the left strip reaches at least 30 points and less than 51
    // points left of the row, and a touch there sets 1. The right strip covers 240 (90 + 150) and
    // not 340, and a touch there sets 5.
    for (const auto& c : cases) {
        // The local copy keeps this case's recorder reachable while m_recorder is handed on to the
        // new row.
        auto recorder = m_recorder = ns::alloc<RateRecorder>();
        auto stars = editableStars(c.startRating);
        stars->touchesEnded(touchAt(stars, c.x, ui::Touch::Phase::Ended));
        EXPECT_EQ(stars->currentRate(), c.rate) << c.x;
        EXPECT_EQ(stars->lastRate(), c.rate) << c.x;
        EXPECT_EQ(recorder->changed, c.changed) << c.x;
        EXPECT_EQ(states(stars), c.states) << c.x;
        // The theme reaches the counter even in the cases where the rating does not change.
        EXPECT_GE(m_counter->applied, 1) << "the theme is applied in every case: " << c.x;
    }
}

TEST_F(StarViewTest, TouchesDoNothingWhileNotEditable)
{
    auto stars = editableStars(2);
    // Editing is switched off only after the row is built with its actions. No touch phase may
    // then change the pictures, the rating, the reports or the theme count.
    stars->isEditable = false;
    stars->touchesMoved(touchAt(stars, 80, ui::Touch::Phase::Moved));
    stars->touchesEnded(touchAt(stars, -30, ui::Touch::Phase::Ended));
    stars->touchesCancelled(touchAt(stars, 80, ui::Touch::Phase::Cancelled));
    EXPECT_EQ(states(stars), "11000");
    EXPECT_EQ(stars->currentRate(), 2);
    EXPECT_EQ(m_recorder->changing + m_recorder->changed, 0);
    EXPECT_EQ(m_counter->applied, 0);
}

} // namespace
