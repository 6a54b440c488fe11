// The related-apps strips of the tablet and the phone: where icons and names go, how wide the row is (an
// empty phone row is 0 wide), that a new array replaces the row, and which app a tap reports with which Rank.

#include "support/MainLoopFixture.h"

#include "appdeals/AlsoBoughtView.h"
#include "appdeals/AlsoBoughtView_iphone.h"
#include "foundation/Thread.h"
#include "services/AppObject.h"
#include "uikit/Label.h"
#include "widgets/AsyncImageView.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<ns::Ref<AppObject>> makeApps(std::size_t count)
{
    std::vector<ns::Ref<AppObject>> apps;
    for (std::size_t index = 0; index < count; ++index) {
        auto app = ns::alloc<AppObject>();
        // AppIDs start at 500, so an icon's tag can be checked against its app.
        app->AppID = 500 + static_cast<std::int32_t>(index);
        // The label below shows "App <1>" for this title, so the name is unescaped until
        // "&amp;lt;" turns into "<".
        app->Title = "App &amp;lt;" + std::to_string(index) + "&gt;";
        apps.push_back(app);
    }
    return apps;
}

// Both strip kinds are built at the same 600x140 frame, so any difference in layout comes from the
// view class.
template <class View>
ns::Ref<View> makeStrip()
{
    auto strip = ns::alloc<View>();
    strip->initWithFrame(ui::Rect(0, 0, 600, 140));
    return strip;
}

// Works for the phone strip too, since it is used through an AlsoBoughtView reference; icons come
// back in subview order.
std::vector<ns::Ref<AsyncImageView>> icons(const AlsoBoughtView& strip)
{
    std::vector<ns::Ref<AsyncImageView>> found;
    for (const auto& subview : strip.scrollView->subviews())
        if (auto icon = std::dynamic_pointer_cast<AsyncImageView>(subview))
            found.push_back(icon);
    return found;
}

std::vector<ns::Ref<ui::Label>> labels(const AlsoBoughtView& strip)
{
    std::vector<ns::Ref<ui::Label>> found;
    for (const auto& subview : strip.scrollView->subviews())
        if (auto label = std::dynamic_pointer_cast<ui::Label>(subview))
            found.push_back(label);
    return found;
}

class AlsoBoughtViewTest : public testing_support::MainLoopFixture {};

// On the tablet, icon i is 72x72 at x = 20 + 92 * i and y 5, and its name is 65x20 at 5 points to
// the right and y 80. Three apps give a content width of 3 x 92 = 276 and a height of 100.
TEST_F(AlsoBoughtViewTest, TabletRowPlacesIconsAndNamesEvery92Points)
{
    auto strip = makeStrip<AlsoBoughtView>();
    strip->loadAppArray(makeApps(3));

    const auto shown = icons(*strip);
    const auto names = labels(*strip);
    ASSERT_EQ(shown.size(), 3u);
    ASSERT_EQ(names.size(), 3u);
    const double iconX[] = { 20, 112, 204 };
    for (std::size_t index = 0; index < 3; ++index) {
        EXPECT_EQ(shown[index]->frame(), ui::Rect(iconX[index], 5, 72, 72));
        // The tag holds the AppID, which is how a tapped icon is matched back to its app.
        EXPECT_EQ(shown[index]->tag, 500 + static_cast<std::int64_t>(index));
        EXPECT_TRUE(shown[index]->userInteractionEnabled);
        EXPECT_EQ(names[index]->frame(), ui::Rect(iconX[index] + 5, 80, 65, 20));
    }
    EXPECT_EQ(names[1]->text(), "App <1>");
    EXPECT_EQ(strip->scrollView->contentSize(), ui::Size(276, 100));
}

// On the phone, icons are 57x57 at y 0 and step 73, so the third is at x 146. The content width
// ends at that icon's right edge, 146 + 57 = 203, and the height 81 is the label bottom, 68 + 13.
TEST_F(AlsoBoughtViewTest, PhoneRowIsNarrowerAndEmptyRowHasNoWidth)
{
    auto strip = makeStrip<AlsoBoughtView_iphone>();
    strip->loadAppArray(makeApps(3));
    const auto shown = icons(*strip);
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[2]->frame(), ui::Rect(146, 0, 57, 57));
    EXPECT_EQ(labels(*strip)[2]->frame(), ui::Rect(146, 68, 60, 13));
    EXPECT_EQ(strip->scrollView->contentSize(), ui::Size(203, 81));

    // An empty array clears the scroll view and sets the width to 0, while the height stays 81.
    strip->loadAppArray({});
    EXPECT_TRUE(strip->scrollView->subviews().empty());
    EXPECT_EQ(strip->scrollView->contentSize(), ui::Size(0, 81));
}

TEST_F(AlsoBoughtViewTest, NewArrayReplacesTheRowAndScrollsBackToTheStart)
{
    auto strip = makeStrip<AlsoBoughtView>();
    strip->loadAppArray(makeApps(3));
    // The strip is scrolled away from the start first, so the check below shows that loading a new
    // array resets the offset.
    strip->scrollView->setContentOffset(ui::Point(120, 0));
    strip->loadAppArray(makeApps(1));
    EXPECT_EQ(icons(*strip).size(), 1u);
    EXPECT_EQ(labels(*strip).size(), 1u);
    EXPECT_EQ(strip->scrollView->contentOffset(), ui::Point(0, 0));
    EXPECT_EQ(strip->alsoBoughtApps().size(), 1u);
}

// The tablet reports through RefreshFromAlsoBought and sets Rank 1; the phone reports through
// beginLoadAppDetail and sets Rank 2. Rank is set during the tap, but the report comes on a later
// loop turn, which is why the report is still null right after the tap.
TEST_F(AlsoBoughtViewTest, ATapReportsTheAppWithItsRankOnTheNextTurn)
{
    struct Case {
        bool phone;
        std::int32_t expectedRank;
    };
    for (const Case& check : { Case { false, 1 }, Case { true, 2 } }) {
        SCOPED_TRACE(check.phone ? "phone" : "tablet");
        ns::Ref<AlsoBoughtView> strip;
        ns::Ref<AppObject> reported;
        if (check.phone) {
            auto phone = makeStrip<AlsoBoughtView_iphone>();
            phone->beginLoadAppDetail = [&reported](const ns::Ref<AppObject>& app) { reported = app; };
            strip = phone;
        } else {
            strip = makeStrip<AlsoBoughtView>();
            strip->RefreshFromAlsoBought = [&reported](const ns::Ref<AppObject>& app) { reported = app; };
        }
        const auto apps = makeApps(3);
        strip->loadAppArray(apps);

        strip->onAppClick(icons(*strip)[1], nullptr);
        EXPECT_EQ(reported, nullptr);
        EXPECT_EQ(apps[1]->Rank, check.expectedRank);
        ASSERT_TRUE(spinUntil([&] { return reported != nullptr; }, "the report"));
        EXPECT_EQ(reported, apps[1]);
    }
}

TEST_F(AlsoBoughtViewTest, TapWithoutSenderOrAnsweringDelegateReportsNothing)
{
    auto tablet = makeStrip<AlsoBoughtView>();
    const auto apps = makeApps(2);
    // A phone strip and a tablet strip share one array, so a wrong write to a shared app's Rank
    // would show in the check at the end.
    tablet->loadAppArray(apps);
    // The phone's message is not the tablet's: a phone delegate set on the tablet strip is never asked.
    auto phone = makeStrip<AlsoBoughtView_iphone>();
    phone->loadAppArray(apps);
    bool reported = false;
    phone->RefreshFromAlsoBought = [&reported](const ns::Ref<AppObject>&) { reported = true; };

    // The tablet has no handler yet, and the phone has only the handler it does not use for its
    // report.
    tablet->onAppClick(icons(*tablet)[0], nullptr);
    phone->onAppClick(icons(*phone)[0], nullptr);
    tablet->RefreshFromAlsoBought = [&reported](const ns::Ref<AppObject>&) { reported = true; };
    // A tap with a null sender gives no icon and so no app, even though a handler is now set.
    tablet->onAppClick(nullptr, nullptr);
    bool turned = false;
    // The posted block gives any report queued by the three taps a turn of the loop in which to
    // run before the checks.
    ns::performOnMainThread([&turned] { turned = true; }, ns::Wait::No);
    ASSERT_TRUE(spinUntil([&] { return turned; }, "one turn of the loop"));
    EXPECT_FALSE(reported);
    // Rank stays 0, so none of the three taps reached the point where Rank is set.
    EXPECT_EQ(apps[0]->Rank, 0);
}

} // namespace
