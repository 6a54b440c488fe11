// The app row: the price table, the strike line of a deal, the title's entities, the date cut and the
// address the download button opens.

#include "support/MainLoopFixture.h"

#include "appdeals/DataTableItem.h"
#include "core/UIImageViewTheme.h"
#include "core/UIThemeTextViews.h"
#include "services/AppObject.h"
#include "uikit/Color.h"
#include "widgets/AsyncImageView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

namespace {

class DataTableItemTest : public testing_support::MainLoopFixture {
protected:
    void SetUp() override
    {
        // The base SetUp runs first so the fixture is ready before the cell is built.
        MainLoopFixture::SetUp();
        item = ns::alloc<DataTableItem>();
        item->initWithStyle(ui::TableViewCellStyle::Default, DataTableItem::kReuseIdentifier);
    }

    ns::Ref<AppObject> record(double price, double oldPrice)
    {
        auto app = ns::alloc<AppObject>();
        app->AppID = 77;
        app->Price = price;
        app->OldPrice = oldPrice;
        // The title's entity is itself escaped; the row is expected to show Tom <3, so both layers
        // get decoded.
        app->Title = "Tom &amp;lt;3";
        app->CurrentVersion = "2.0";
        app->Size = "5 MB";
        app->DownloadCount = 12;
        app->UpdateDate = "2026-12-01 10:20:30";
        return app;
    }

    ns::Ref<DataTableItem> item;
};

TEST_F(DataTableItemTest, PriceTable)
{
    const struct {
        double price;
        double oldPrice;
        const char* text;
        ui::Color day;
        ui::Color night;
        bool struck;
    } cases[] = {
        { 0, 0, "FREE", ui::Color::fromRGB255(255, 102, 51), ui::Color::fromRGB255(229, 178, 100), false },
        { 0, 6, "¥6.00", ui::Color::fromRGB255(0, 153, 51), ui::Color::fromRGB255(4, 196, 68), true },
        { 1.99, 0, "¥1.99", ui::Color::fromRGB255(0, 153, 51), ui::Color::fromRGB255(4, 196, 68), false },
        { 0.99, 2.5, "¥2.50", ui::Color::fromRGB255(0, 153, 51), ui::Color::fromRGB255(4, 196, 68), true },
    };
    for (const auto& c : cases) {
        item->LoadByObject(record(c.price, c.oldPrice));
        EXPECT_EQ(item->labelPrice->text(), c.text);
        EXPECT_EQ(item->labelPrice->dayTextColor, c.day) << c.text;
        EXPECT_EQ(item->labelPrice->nightTextColor, c.night) << c.text;
        const ui::Rect line = item->priceline->frame();
        // A strike line counts as shown when its width is above 0; when shown it starts at x 0 and
        // is centred vertically, cut down.
        EXPECT_EQ(line.size.width > 0, c.struck) << c.text;
        if (c.struck) {
            EXPECT_EQ(line.origin.x, 0);
            EXPECT_EQ(line.origin.y, std::floor((item->labelPrice->frame().size.height - line.size.height) / 2)) << c.text;
        }
    }
}

TEST_F(DataTableItemTest, TitleIsDecodedAndLongDatesLoseTheirTime)
{
    auto app = record(0, 0);
    item->LoadByObject(app);
    EXPECT_EQ(item->labelTitle->text(), "Tom <3");
    // The 19-character timestamp keeps only its first 12 characters in the detail line.
    EXPECT_EQ(item->labelOther->text(), "版本 2.0 | 5 MB | 下载 12 | 2026-12-01 1");

    const struct {
        const char* date;
        const char* shown;
    } dates[] = { { "20261201", "2" }, { "2026120", "2026120" }, { "", "" } };
    for (const auto& d : dates) {
        app->UpdateDate = d.date;
        item->LoadByObject(app);
        EXPECT_EQ(item->labelOther->text(), std::string("版本 2.0 | 5 MB | 下载 12 | ") + d.shown) << d.date;
    }
}

TEST_F(DataTableItemTest, ReuseDropsTheIconViewAndEachLoadMakesAFreshOne)
{
    item->LoadByObject(record(0, 0));
    const ns::Ref<AsyncImageView> first = item->itemLogo;
    ASSERT_TRUE(first);
    EXPECT_EQ(first->superview(), item->contentView());
    // cleanCellData takes the icon view off the content view and drops the app record, so the next
    // load builds a new icon view.
    item->cleanCellData();
    EXPECT_FALSE(first->superview());
    EXPECT_FALSE(item->appObject);
    item->LoadByObject(record(0, 0));
    EXPECT_NE(item->itemLogo, first);
}

// Runs without a fixture because downloadAddress is static and needs only an AppObject.
TEST(DataTableItemAddress, OnlyWebAddressesOrTheStorePageAreOpened)
{
    const struct {
        std::optional<std::string> link;
        std::optional<std::string> opened;
    } cases[] = {
        { std::nullopt, "http://apps.example.com/app/appname/id77?mt=8" },
        { "", "http://apps.example.com/app/appname/id77?mt=8" },
        { "http://127.0.0.1/store/app/77", "http://127.0.0.1/store/app/77" },
        { "HTTPS://127.0.0.1/x", "HTTPS://127.0.0.1/x" },
        { "javascript:alert(1)", std::nullopt },
        { "tel:123", std::nullopt },
        { "no scheme", std::nullopt },
    };
    for (const auto& c : cases) {
        AppObject app;
        app.AppID = 77;
        app.AppLink = c.link;
        EXPECT_EQ(DataTableItem::downloadAddress(app), c.opened) << c.link.value_or("(unset)");
    }
}

} // namespace
