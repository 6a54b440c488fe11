// The app tile: its layout and place in a row per size mode and tag, and its day and night backgrounds with
// the touched look while a finger is down.

#include "support/MainLoopFixture.h"
#include "support/TestBundle.h"

#include "appdeals/AppsListItem.h"
#include "core/ConfigCfgManager.h"
#include "core/ThemeInfo.h"
#include "core/UIImageViewTheme.h"
#include "core/UIThemeTextViews.h"
#include "services/AppObject.h"
#include "uikit/Application.h"
#include "uikit/Control.h"
#include "uikit/Image.h"
#include "uikit/Button.h"
#include "uikit/ImageView.h"
#include "uikit/PNGWriter.h"
#include "uikit/Touch.h"
#include "widgets/AsyncImageView.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

class AppsListItemTest : public testing_support::MainLoopFixture {
protected:
    // Puts a fresh theme object into the shared config, so tiles read the new code on their next
    // layout or theme change.
    void useTheme(std::int32_t code)
    {
        auto theme = ns::alloc<ThemeInfo>()->init();
        theme->theme = code;
        ConfigCfgManager::singleton().currentTheme = theme;
    }

    // The frame starts empty so UpdateSize alone must size the tile; the tag, 100 to 102, picks
    // its slot in the row.
    static ns::Ref<AppsListItem> tile(std::int64_t tag, std::int32_t sizeMode)
    {
        auto item = ns::alloc<AppsListItem>();
        item->initWithFrame(ui::Rect());
        item->tag = tag;
        item->UpdateSize(sizeMode);
        return item;
    }

    // Names the background image now shown, or "(none)" when there is no image, so tests compare
    // states by file name.
    static std::string shownName(const ns::Ref<AppsListItem>& item)
    {
        const auto& image = item->backimageview->image();
        return image ? image->name() : std::string("(none)");
    }
};

TEST_F(AppsListItemTest, LayoutAndPlaceFollowSizeModeAndTag)
{
    struct Case {
        std::int32_t sizeMode;
        std::int64_t tag;
        double width;
        double height;
        double centreX;
        double centreY;
        bool captionHidden;
    };
    // Mode 0 tiles are 270 x 309 and mode 1 tiles 277 x 91, 24 and 16 less than the row heights
    // 333 and 107; tag 100 is slot 0, 101 slot 1 and 102 slot 2.
    const Case cases[] = {
        {0, 100, 270, 309, 159, 166.5, false},
        {0, 102, 270, 309, 747, 166.5, false},
        {1, 100, 277, 91, 157.5, 53.5, true},
        {1, 101, 277, 91, 453.5, 53.5, true},
        {1, 102, 277, 91, 749.5, 53.5, true},
    };
    useTheme(ThemeInfo::kDay);
    for (const auto& c : cases) {
        auto item = tile(c.tag, c.sizeMode);
        EXPECT_DOUBLE_EQ(item->bounds().size.width, c.width) << "mode " << c.sizeMode << " tag " << c.tag;
        EXPECT_DOUBLE_EQ(item->bounds().size.height, c.height) << "mode " << c.sizeMode << " tag " << c.tag;
        EXPECT_DOUBLE_EQ(item->center().x, c.centreX) << "mode " << c.sizeMode << " tag " << c.tag;
        EXPECT_DOUBLE_EQ(item->center().y, c.centreY) << "mode " << c.sizeMode << " tag " << c.tag;
        EXPECT_EQ(item->lab_SizeText->isHidden(), c.captionHidden) << "mode " << c.sizeMode;
        // The background spans the tile's full width in both modes.
        EXPECT_DOUBLE_EQ(item->backimageview->frame().size.width, c.width);
    }
}

TEST_F(AppsListItemTest, GoingBackToLargeShowsTheCaptionAgain)
{
    useTheme(ThemeInfo::kDay);
    auto item = tile(100, 1);
    // Going back from mode 1 to 0 must undo all that mode 1 changed: the caption shows again, the
    // title is 244 wide and the icon rect 148.
    item->UpdateSize(0);
    EXPECT_FALSE(item->lab_SizeText->isHidden());
    EXPECT_DOUBLE_EQ(item->lab_Title->frame().size.width, 244);
    EXPECT_DOUBLE_EQ(item->iconRect.size.width, 148);
}

TEST_F(AppsListItemTest, BackgroundsFollowThemeAndModeAndTouches)
{
    // Four 1x1 PNGs stored under the names the tile asks for, so each state shows up as a distinct
    // image name.
    testing_support::TestBundle bundle(container().scratch(), { { "CFBundleIdentifier", std::string("test.tiles") } });
    const ns::Data png = ui::PNGWriter::opaque(1, 1, 0, 0, 0);
    for (const char* name : { "day_appbg_small_unselected", "day_appbg_small_selected", "night_appbg_unselected",
                              "night_appbg_selected" })
        bundle.addFile(std::string(name) + ".png", std::string(png.begin(), png.end()));

    useTheme(ThemeInfo::kDay);
    // Day backgrounds in mode 1 use the names with small in them; the night names have no size
    // part.
    ConfigCfgManager::singleton().sizemodel = 1;
    auto item = tile(100, 1);
    EXPECT_EQ(shownName(item), "day_appbg_small_unselected");

    const ui::Touches touches { ns::alloc<ui::Touch>(item, ui::Point(5, 5), 1, ui::Touch::Phase::Began) };
    // A touch down shows the selected background, and both a lift and a cancel bring back the
    // unselected one.
    item->touchesBegan(touches);
    EXPECT_EQ(shownName(item), "day_appbg_small_selected");
    item->touchesEnded(touches);
    EXPECT_EQ(shownName(item), "day_appbg_small_unselected");
    item->touchesBegan(touches);
    item->touchesCancelled(touches);
    EXPECT_EQ(shownName(item), "day_appbg_small_unselected");

    // The night theme is applied by calling chanageTheme directly, with mode 0 now set.
    ConfigCfgManager::singleton().sizemodel = 0;
    useTheme(ThemeInfo::kNight);
    item->chanageTheme(ConfigCfgManager::singleton().currentTheme);
    EXPECT_EQ(shownName(item), "night_appbg_unselected");
    item->touchesBegan(touches);
    EXPECT_EQ(shownName(item), "night_appbg_selected");
}

// The title holds HTML entities, one escaped twice, and both icon addresses point at port 1 on the
// loopback address.
ns::Ref<AppObject> record(double price, double oldPrice)
{
    auto app = ns::alloc<AppObject>();
    app->AppID = 42;
    app->Title = "Tom &amp;lt;3 &#9733;";
    app->Size = "12.5MB";
    app->Price = price;
    app->OldPrice = oldPrice;
    app->UpdateDate = "20261201";
    app->IconLink = "http://127.0.0.1:1/large.png";
    app->smallIconUrl = "http://127.0.0.1:1/small.png";
    return app;
}

TEST_F(AppsListItemTest, PriceShowsFreeFormerPriceStruckOrPrice)
{
    struct Case {
        double price;
        double oldPrice;
        const char* text;
        bool struck;
    };
    // A free app with no former price shows FREE; a former price above zero is shown struck
    // through in place of the current one, so 0.99 with 2.50 shows ¥2.50; a price with no former
    // price shows plain.
    const Case cases[] = {
        {0, 0, "FREE", false},
        {0.99, 2.5, "¥2.50", true},
        {0, 1, "¥1.00", true},
        {6, 0, "¥6.00", false},
    };
    useTheme(ThemeInfo::kDay);
    for (const auto& c : cases) {
        auto item = tile(100, 0);
        item->RefreshNoImage(record(c.price, c.oldPrice));
        EXPECT_EQ(item->lab_Price->text(), c.text);
        const bool free = std::string(c.text) == "FREE";
        // FREE uses the colour (255, 102, 51) and every price (0, 153, 51).
        EXPECT_EQ(item->lab_Price->textColor(), free ? ui::Color(1, 102.0 / 255, 51.0 / 255, 1)
                                                     : ui::Color(0, 153.0 / 255, 51.0 / 255, 1))
            << c.text;
        const ui::Rect line = item->priceline->frame();
        EXPECT_EQ(line.size.width > 0, c.struck) << c.text;
        if (c.struck) { // right-aligned in the label
            // The line's right end meets the label's width.
            EXPECT_DOUBLE_EQ(line.origin.x + line.size.width, item->lab_Price->frame().size.width);
        }
    }
}

TEST_F(AppsListItemTest, FillingDecodesTitleAndShowsWatermarkUntilTheIconLoads)
{
    useTheme(ThemeInfo::kNight);
    auto item = tile(101, 1);
    item->RefreshNoImage(record(0, 0));
    // Decoding runs far enough that &amp;lt; ends up as < and &#9733; as the star.
    EXPECT_EQ(item->lab_Title->text(), "Tom <3 \u2605");
    EXPECT_EQ(item->lab_Size->text(), "12.5MB");
    ASSERT_TRUE(item->icon);
    EXPECT_EQ(item->icon->superview().get(), item.get());
    EXPECT_EQ(item->icon->frame().origin.x, 11);
    // RefreshNoImage adds the icon view, at x 11 in mode 1, but gives it no address, so nothing is
    // fetched and the placeholder stays.
    EXPECT_FALSE(item->icon->imageUrl);

    item->ClearView();
    EXPECT_FALSE(item->icon);
    // ClearView drops the icon and leaves the tile's other seven subviews.
    EXPECT_EQ(item->subviews().size(), 7u);
}

TEST_F(AppsListItemTest, IconAddressFollowsSizeMode)
{
    useTheme(ThemeInfo::kDay);
    for (const std::int32_t mode : { 0, 1 }) {
        ConfigCfgManager::singleton().sizemodel = mode;
        auto item = tile(100, mode);
        item->RefreshByData(record(0, 0));
        ASSERT_TRUE(item->icon->imageUrl) << "mode " << mode;
        // Mode 0 asks for the large icon address and mode 1 for the small one; the load is stopped
        // so the fetch to port 1 does not linger.
        EXPECT_EQ(*item->icon->imageUrl, mode == 0 ? "http://127.0.0.1:1/large.png" : "http://127.0.0.1:1/small.png");
        item->icon->stopLoading();
    }
}

TEST_F(AppsListItemTest, DownloadButtonOpensOnlyWebAddresses)
{
    useTheme(ThemeInfo::kDay);
    auto item = tile(100, 0);
    auto app = record(0, 0);
    item->RefreshNoImage(app);
    auto& application = ui::Application::sharedApplication();

    // An https link opens as it stands, a tel: link opens nothing, and an empty link falls back to
    // an address built from AppID 42 that ends /app/appname/id42?mt=8.
    app->AppLink = "https://127.0.0.1/app/42";
    item->btn_DownLoad->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    ASSERT_EQ(application.openedURLs().size(), 1u);
    EXPECT_EQ(application.openedURLs().back(), "https://127.0.0.1/app/42");

    app->AppLink = "tel:123";
    item->btn_DownLoad->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    EXPECT_EQ(application.openedURLs().size(), 1u);

    app->AppLink = "";
    item->btn_DownLoad->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    ASSERT_EQ(application.openedURLs().size(), 2u);
    EXPECT_NE(application.openedURLs().back().find("/app/appname/id42?mt=8"), std::string::npos);
}

} // namespace
