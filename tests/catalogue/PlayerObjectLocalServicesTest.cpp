// The catalogue page against the local services and their fixture data set: film rows numbered across pages,
// a region and a year narrowing the list to documents of both, searches for a title and for a person, and
// the advert banner by the online switch.

#include "CatalogueScreens.h"

#include "catalogue/CategoryView_iphone.h"
#include "catalogue/PlayerObject.h"
#include "catalogue/PlayerObjectDataSource.h"
#include "catalogue/PlayerObjectModel.h"
#include "catalogue/PlayerObjectViewController.h"
#include "catalogue/PlayerSearchObjectModel.h"
#include "catalogue/PlayerSearchObjectViewController.h"
#include "device/Settings.h"
#include "foundation/FileIO.h"
#include "foundation/SharedInstance.h"
#include "foundation/Text.h"
#include "framework/Navigator.h"
#include "framework/URLMap.h"
#include "localservices/LocalServices.h"
#include "localservices/VideoCatalogue.h"
#include "sdk/Analytics.h"
#include "sdk/SpaceBannerView.h"
#include "support/MainLoopFixture.h"
#include "uikit/SearchBar.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

class PlayerObjectLocalServicesTest : public catalogue_tests::CataloguePageFixture<testing_support::MainLoopFixture> {
protected:
    PlayerObjectLocalServicesTest()
    {
        // The config file exists, holding an empty JSON object, before the services are built with
        // its path, and setBannerSwitch rewrites the same file later.
        m_configPath = container().scratch() + "/onlineconfig.json";
        writeConfig("{}");
        m_services = std::make_unique<localservices::LocalServices>(localservices::LocalServices::Options { m_configPath });
        // EXPECT rather than ASSERT, so a failed start is reported and the constructor still goes
        // on to set up the rest.
        EXPECT_TRUE(m_services->start(0));
        // The "ServicesBase" setting points the catalogue's requests at these local services, and
        // it is set before the routes are installed or any page is opened.
        device::Settings::shared().setValue("ServicesBase", ns::Value(m_services->baseAddress()));
        catalogue_tests::installCatalogueRoutes();
        // Analytics is started here, before any test rewrites the online parameters or asks for
        // them.
        sdk::Analytics::startWithAppkey("0123456789abcdef01234567");
    }

    ~PlayerObjectLocalServicesTest() override
    {
        // The requests end before their server does.
        ns::resetSharedInstancesForTesting();
        m_services->stop();
    }

    // An ASSERT failure in this helper returns only from the helper: the failure is recorded, but
    // the calling test goes on.
    void writeConfig(const std::string& json) { ASSERT_TRUE(ns::writeFileAtomically(m_configPath, std::string_view(json))); }

    // The online parameters from now on: "player_adchina" set to the text or absent.
    void setBannerSwitch(const std::optional<std::string>& value)
    {
        // Each call writes a new "probe" value, so the wait below can tell the freshly loaded
        // parameters from earlier ones. On the second call the file carries probe "2", and the
        // wait lasts until getConfigParams("probe") returns "2".
        const std::string probe = std::to_string(++m_probe);
        writeConfig(catalogue_tests::onlineParametersJSON({ { "player_adchina", value }, { "probe", probe } }));
        sdk::Analytics::updateOnlineConfig();
        spinUntil([&] { return sdk::Analytics::getConfigParams("probe") == probe; }, "the online parameters");
    }

    // The record's asset key is looked up in the fixture catalogue, and a record without a key is
    // looked up with an empty key. When no document matches, a shared default document is
    // returned, so fieldOf reads empty text and the EXPECTs fail rather than the test
    // dereferencing null.
    static const localservices::IndexDocument& documentOf(const PlayerObject& record)
    {
        // Static, so the returned reference stays valid after the function returns.
        static const localservices::IndexDocument none;
        const auto* document = localservices::VideoCatalogue::shared().documentWithKey(record.assetKey().value_or(""));
        return document ? *document : none;
    }

    static std::string fieldOf(const localservices::IndexDocument& document, const char* name)
    {
        const auto* field = document.field(name);
        // An absent field reads as empty text, which never equals the expected values such as
        // "10".
        return field ? field->value : "";
    }

private:
    std::string m_configPath;
    std::unique_ptr<localservices::LocalServices> m_services;
    int m_probe = 0;
};

TEST_F(PlayerObjectLocalServicesTest, FilmRowsAreNumberedAcrossPages)
{
    // The first page holds 40 rows. After a scroll to the end the rows must stay numbered in one
    // run across both pages, and every row must be a film (assetType "10").
    auto screen = openLoadedPage(1);
    ASSERT_TRUE(screen);
    auto& dataSource = *screen->playerObjectDataSource();
    auto texts = catalogue_tests::rowTexts(dataSource);
    ASSERT_EQ(texts.size(), 40u);
    catalogue_tests::scrollToEnd(*screen);
    // Waiting for more than 40 items and for loading to end makes sure the second page's rows are
    // all in before they are read.
    ASSERT_TRUE(spinUntil([&] { return dataSource.items.size() > 40 && !screen->model()->isLoading(); }, "the second page"));
    texts = catalogue_tests::rowTexts(dataSource);
    for (std::size_t row = 0; row < texts.size(); ++row) {
        const auto record = catalogue_tests::rowRecord(dataSource, static_cast<std::int64_t>(row));
        ASSERT_TRUE(record);
        // Rows are numbered from 1, so row index 40, the first row of the second page, reads "41.
        // " followed by its name.
        EXPECT_EQ(texts[row], std::to_string(row + 1) + ". " + record->assetName().value_or(""));
        EXPECT_EQ(fieldOf(documentOf(*record), "assetType"), "10") << texts[row];
    }
}

// A region and then a year chosen in the sheet: every row shown is a film of both, and there are some.
TEST_F(PlayerObjectLocalServicesTest, ARegionAndAYearNarrowTheList)
{
    auto screen = openLoadedPage(1);
    ASSERT_TRUE(screen);
    // The sheet is opened first, as a tap on the title would, and then the choices are sent to it.
    screen->TopBarButtonSelected(screen->topBarButton());
    const std::string region = localservices::VideoCatalogue::kBusyRegion;
    const std::string year = localservices::VideoCatalogue::kBusyYear;
    // The region and year are taken from VideoCatalogue's own constants, which the test expects to
    // leave rows after filtering.
    screen->CategoryViewSelected(screen->categoryView(), "3##" + region + "##" + region + "##地区##1");
    // Settling before the second choice makes the year narrow a list that is already narrowed by
    // region.
    spinUntilSettled(*screen);
    screen->CategoryViewSelected(screen->categoryView(), "9##" + year + "##" + year + "##年份##2");
    spinUntilSettled(*screen);

    auto& dataSource = *screen->playerObjectDataSource();
    // Without this check, an empty list would pass the loop below with nothing checked.
    ASSERT_FALSE(dataSource.items.empty());
    for (std::size_t row = 0; row < dataSource.items.size(); ++row) {
        const auto record = catalogue_tests::rowRecord(dataSource, static_cast<std::int64_t>(row));
        ASSERT_TRUE(record);
        const auto& document = documentOf(*record);
        EXPECT_EQ(fieldOf(document, "origintype"), region) << *record->assetKey();
        EXPECT_EQ(fieldOf(document, "year"), year) << *record->assetKey();
        EXPECT_EQ(fieldOf(document, "assetType"), "10") << *record->assetKey();
    }
}

// A search for a film's Chinese title, and one for the first of its actors, both list that film.
TEST_F(PlayerObjectLocalServicesTest, SearchesFindATitleAndAPerson)
{
    auto screen = openLoadedPage(1);
    ASSERT_TRUE(screen);
    const auto film = catalogue_tests::rowRecord(*screen->playerObjectDataSource(), 0);
    ASSERT_TRUE(film && film->assetName() && film->assetActor());
    // The actor field holds names separated by "/", and only the first is searched, so "A/B" gives
    // "A".
    const std::string actor = ns::split(*film->assetActor(), "/").front();
    auto results = std::dynamic_pointer_cast<PlayerSearchObjectViewController>(screen->searchViewController());
    ASSERT_TRUE(results);
    auto model = std::dynamic_pointer_cast<PlayerSearchObjectModel>(results->model());
    screen->searchToggle(nullptr);

    for (const std::string& text : { *film->assetName(), actor }) {
        SCOPED_TRACE(text);
        // Clearing the text first keeps the second search from being appended to the first.
        screen->searchBar()->setText("");
        screen->searchBar()->insertText(text);
        ASSERT_TRUE(spinUntil([&] { return !model->isLoading(); }, "the search"));
        bool listed = false;
        for (const auto& record : model->appSearchProducts())
            listed = listed || record->assetKey() == film->assetKey();
        EXPECT_TRUE(listed);
        // The results table must show at least one row for each product the model returned.
        EXPECT_GE(catalogue_tests::rowTexts(*results->dataSource()).size(), model->appSearchProducts().size());
    }
}

// The banner waits hidden; an advert shows it only when "player_adchina" is "yes" in any letter case. The
// targeting answers go with the ask.
TEST_F(PlayerObjectLocalServicesTest, TheBannerShowsOnlyWhenSwitchedOn)
{
    struct Case {
        std::optional<std::string> bannerSwitch;
        bool shown;
    };
    const Case cases[] = {
        { std::nullopt, false },
        { "no", false },
        { "yes", true },
        { "YES", true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bannerSwitch.value_or("(absent)"));
        // A nullopt switch leaves "player_adchina" out of the parameters altogether.
        setBannerSwitch(c.bannerSwitch);
        // Dropping the mapped object for the film page makes openLoadedPage build a new screen,
        // which reads the switch just written.
        fw::Navigator::navigator().URLMap().removeObjectForURL("tt://appProductView/1");
        auto screen = openLoadedPage(1);
        ASSERT_TRUE(screen);
        auto banner = screen->bannerAdView();
        ASSERT_TRUE(banner);
        EXPECT_TRUE(banner->isHidden());
        EXPECT_EQ(banner->superview(), screen->view());
        // The banner is 320 by 50 and sits above a 49-point strip at the bottom of the view: in a
        // view 460 high, y is 460 − 50 − 49 = 361.
        EXPECT_EQ(banner->frame(), ui::Rect(0, screen->view()->bounds().height() - 50 - 49, 320, 50));
        ASSERT_TRUE(spinUntil([&] { return banner->advert().has_value(); }, "the advert"));
        // The result is not asserted. When the switch is off, the condition already holds while
        // the banner stays hidden; when it is on, the wait lasts until the banner appears. The
        // EXPECT below does the check.
        spinUntil([&] { return banner->isHidden() != c.shown; }, "the banner to follow the switch");
        EXPECT_EQ(banner->isHidden(), !c.shown);
        // The targeting sent with the advert request is expected to carry these fixed answers for
        // every case.
        EXPECT_EQ(banner->lastTargeting().gender, sdk::AdvertGender::Male);
        EXPECT_EQ(banner->lastTargeting().postalCode, std::optional<std::string>("100032"));
        EXPECT_EQ(banner->lastTargeting().dateOfBirth, std::optional<std::string>("20120812"));
        EXPECT_EQ(banner->lastTargeting().keywords, std::vector<std::string> { "Business" });
    }
}

} // namespace
