// The simulated phone's location service and reverse geocoding: what the settings give, always reported later
// through the main loop, and nothing reported once stopped, cancelled or released.

#include "system/Geocoder.h"
#include "system/LocationManager.h"

#include "device/Network.h"
#include "device/Settings.h"
#include "foundation/RunLoop.h"
#include "support/MainLoopFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

namespace keys = sys::location_settings;

using LocationTest = testing_support::MainLoopFixture;

// Writes what the manager reports: "fix <lat> <lon>" or "failed <code>".
class LocationJournal : public ns::Object, public sys::LocationManagerDelegate {
public:
    // std::to_string prints six decimals, so a latitude of 31.2304 is recorded as 31.230400.
    void didUpdateToLocation(const ns::Ref<sys::LocationManager>&, const sys::LocationCoordinate2D& location) override
    {
        entries.push_back("fix " + std::to_string(location.latitude) + " " + std::to_string(location.longitude));
    }
    void didFailWithError(const ns::Ref<sys::LocationManager>&, const sys::LocationError& error) override
    {
        // The error code is recorded as its integer value, matching the strings the tests build
        // from the enum.
        entries.push_back("failed " + std::to_string(static_cast<int>(error.code)));
    }

    std::vector<std::string> entries;
};

// Runs the main loop's pending work, where reports are delivered, then returns the entries
// recorded since the last call and leaves the journal empty.
std::vector<std::string> delivered(LocationJournal& journal)
{
    ns::RunLoop::main()->runPending();
    return std::exchange(journal.entries, {});
}

// What a reverse geocoding of the position answers: "<locality>|<area>|<country>" per placemark, or
// "failed <code>"; "pending" while no answer came.
std::string geocode(sys::Geocoder& geocoder, sys::LocationCoordinate2D position = { 39.904690, 116.407170 })
{
    // Stays pending unless the completion runs. Checking it before runPending shows the answer is
    // never given inside the call.
    std::string answer = "pending";
    geocoder.reverseGeocodeLocation(position,
        [&answer](const std::vector<sys::Placemark>& placemarks, const std::optional<sys::LocationError>& error) {
            // On error the answer starts with the failure code and any placemarks are appended
            // after it. On success it starts empty, so only the placemarks make it up.
            answer = error ? "failed " + std::to_string(static_cast<int>(error->code)) : std::string();
            for (const auto& placemark : placemarks)
                answer += placemark.locality + "|" + placemark.administrativeArea + "|" + placemark.country;
        });
    EXPECT_EQ(answer, "pending") << "answered inside the call";
    ns::RunLoop::main()->runPending();
    return answer;
}

TEST_F(LocationTest, AStartReportsThePhonesPositionOnceFromTheMainLoop)
{
    auto journal = ns::alloc<LocationJournal>();
    // No setting was changed, so the first fix is the settings' default position, the same one the
    // geocode helper uses by default.
    auto manager = ns::alloc<sys::LocationManager>()->init();
    manager->setDelegate(journal);
    manager->startUpdatingLocation();
    // Nothing arrives inside startUpdatingLocation; the fix waits for the main loop.
    EXPECT_TRUE(journal->entries.empty());
    EXPECT_EQ(delivered(*journal), std::vector<std::string> { "fix 39.904690 116.407170" });
    manager->startUpdatingLocation(); // already running: nothing new
    EXPECT_EQ(delivered(*journal), std::vector<std::string> {});

    // Stopping first lets the next start report again, now from the changed latitude and
    // longitude.
    manager->stopUpdatingLocation();
    device::Settings::shared().setValue(keys::kLatitude, ns::Value(31.2304));
    device::Settings::shared().setValue(keys::kLongitude, ns::Value(121.4737));
    manager->startUpdatingLocation();
    EXPECT_EQ(delivered(*journal), std::vector<std::string> { "fix 31.230400 121.473700" });
}

TEST_F(LocationTest, SwitchedOffOrWithoutAPositionTheManagerReportsAFailure)
{
    // Services switched off give Denied. A missing latitude, or a longitude of 200 beyond the ±180
    // range, gives LocationUnknown.
    struct Case {
        const char* key;
        ns::Value value;
        sys::LocationErrorCode code;
    } cases[] = {
        { keys::kServicesEnabled, ns::Value(false), sys::LocationErrorCode::Denied },
        { keys::kLatitude, ns::Value(), sys::LocationErrorCode::LocationUnknown },
        { keys::kLongitude, ns::Value(200.0), sys::LocationErrorCode::LocationUnknown },
    };
    for (const auto& c : cases) {
        // Each case starts from default settings, so only its one key differs.
        ns::resetSharedInstancesForTesting();
        device::Settings::shared().setValue(c.key, c.value);
        // locationServicesEnabled follows only the switch, so it stays true for the two position
        // cases.
        EXPECT_EQ(sys::LocationManager::locationServicesEnabled(), c.code != sys::LocationErrorCode::Denied);
        auto journal = ns::alloc<LocationJournal>();
        auto manager = ns::alloc<sys::LocationManager>()->init();
        manager->setDelegate(journal);
        manager->startUpdatingLocation();
        EXPECT_EQ(delivered(*journal), std::vector<std::string> { "failed " + std::to_string(static_cast<int>(c.code)) })
            << c.key;
    }
}

TEST_F(LocationTest, AReportNotYetDeliveredIsDroppedByAStopOrTheManagersRelease)
{
    auto journal = ns::alloc<LocationJournal>();
    auto manager = ns::alloc<sys::LocationManager>()->init();
    manager->setDelegate(journal);
    manager->startUpdatingLocation();
    // A stop before the loop runs drops the fix already posted.
    manager->stopUpdatingLocation();
    EXPECT_EQ(delivered(*journal), std::vector<std::string> {});

    manager->startUpdatingLocation();
    // Releasing the manager with a fix pending also drops it; the journal still lives, so a
    // delivery would be seen.
    manager.reset();
    EXPECT_EQ(delivered(*journal), std::vector<std::string> {});
}

TEST_F(LocationTest, ReverseGeocodingAnswersThePlaceOfTheSettings)
{
    auto geocoder = ns::alloc<sys::Geocoder>()->init();
    EXPECT_EQ(geocode(*geocoder), "北京市|北京市|中国");

    auto& settings = device::Settings::shared();
    settings.setValue(keys::kLocality, ns::Value("海淀区"));
    // The empty administrative area shows as an empty field rather than being left out. The new
    // locality shows the answer is read from the settings when geocoding.
    settings.setValue(keys::kAdministrativeArea, ns::Value(""));
    EXPECT_EQ(geocode(*geocoder), "海淀区||中国");

    const std::string noResult = "failed " + std::to_string(static_cast<int>(sys::LocationErrorCode::GeocodeFoundNoResult));
    // A latitude of 95 finds no place, and neither does the default position once the locality is
    // emptied.
    EXPECT_EQ(geocode(*geocoder, { 95, 0 }), noResult);
    settings.setValue(keys::kLocality, ns::Value(""));
    EXPECT_EQ(geocode(*geocoder), noResult);
}

TEST_F(LocationTest, GeocodingNeedsANetworkAndOneRequestAtATime)
{
    auto geocoder = ns::alloc<sys::Geocoder>()->init();
    // With no network the request fails with the Network code.
    device::Network::setKind(device::NetworkKind::None);
    EXPECT_EQ(geocode(*geocoder), "failed " + std::to_string(static_cast<int>(sys::LocationErrorCode::Network)));
    device::Network::setKind(device::NetworkKind::WiFi);

    std::vector<std::string> answers;
    auto record = [&answers](const std::vector<sys::Placemark>& placemarks, const std::optional<sys::LocationError>& error) {
        answers.push_back(error ? "failed " + std::to_string(static_cast<int>(error->code)) : placemarks.front().locality);
    };
    geocoder->reverseGeocodeLocation({ 39.9, 116.4 }, record);
    EXPECT_TRUE(geocoder->isGeocoding());
    // A second request while the first is pending is refused with GeocodeInProgress. Both answers
    // arrive only when the loop runs, and the first request still succeeds.
    geocoder->reverseGeocodeLocation({ 39.9, 116.4 }, record);
    ns::RunLoop::main()->runPending();
    EXPECT_EQ(answers,
        (std::vector<std::string> { "北京市",
            "failed " + std::to_string(static_cast<int>(sys::LocationErrorCode::GeocodeInProgress)) }));
    EXPECT_FALSE(geocoder->isGeocoding());
}

TEST_F(LocationTest, ACancelledOrReleasedGeocoderCallsNoCompletion)
{
    bool called = false;
    auto completion = [&called](const std::vector<sys::Placemark>&, const std::optional<sys::LocationError>&) { called = true; };
    auto geocoder = ns::alloc<sys::Geocoder>()->init();
    geocoder->reverseGeocodeLocation({ 39.9, 116.4 }, completion);
    // Cancelling clears isGeocoding at once, and the completion never runs.
    geocoder->cancelGeocode();
    EXPECT_FALSE(geocoder->isGeocoding());
    ns::RunLoop::main()->runPending();
    EXPECT_FALSE(called);

    geocoder->reverseGeocodeLocation({ 39.9, 116.4 }, completion);
    // Releasing the geocoder with a request pending drops its completion too.
    geocoder.reset();
    ns::RunLoop::main()->runPending();
    EXPECT_FALSE(called);
}

} // namespace
