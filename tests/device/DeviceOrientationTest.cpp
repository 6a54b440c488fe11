/*
 * Checks the shared device's orientation state and the change notification it posts. The fixture
 * resets shared instances before and after each test. It then observes the orientation
 * notification, recording the orientation read from the device at delivery and the notification's
 * object. Each test drives setOrientation and the begin/end generating calls, then compares what
 * the observer recorded.
 */
#include "uikit/Device.h"

#include "foundation/Log.h"
#include "foundation/NotificationCenter.h"
#include "foundation/SharedInstance.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using ui::Device;
using ui::DeviceOrientation;

class DeviceOrientationTest : public ::testing::Test {
protected:
    DeviceOrientationTest()
    {
        // Resetting first gives each test a fresh current device whose orientation is Unknown and
        // whose generation is off.
        ns::resetSharedInstancesForTesting();
        m_observation = ns::NotificationCenter::defaultCenter().addObserverForName(
            Device::kOrientationDidChangeNotification, {}, [this](const ns::Notification& notification) {
                // The orientation is read from the device at delivery rather than from the
                // notification, so the record shows the value already stored when the post
                // happens.
                m_posted.push_back(Device::currentDevice().orientation());
                m_objects.push_back(notification.object().asObject());
            });
    }
    ~DeviceOrientationTest() override { ns::resetSharedInstancesForTesting(); }

    std::vector<DeviceOrientation> m_posted;
    std::vector<ns::Ref<ns::Object>> m_objects;

private:
    // Kept as a member so the observation lasts for the whole test.
    ns::NotificationCenter::Observation m_observation;
};

TEST_F(DeviceOrientationTest, ChangesAreAnnouncedOnlyWhileGeneratingAndOnlyWhenTheyChangeSomething)
{
    Device& device = Device::currentDevice();
    EXPECT_EQ(&device, &Device::currentDevice());
    EXPECT_EQ(device.orientation(), DeviceOrientation::Unknown);

    // Before any begin call the value is stored but nothing is posted.
    device.setOrientation(DeviceOrientation::Portrait);
    EXPECT_EQ(device.orientation(), DeviceOrientation::Portrait) << "the orientation is kept even when not announced";
    EXPECT_TRUE(m_posted.empty());

    device.beginGeneratingDeviceOrientationNotifications();
    // Setting Portrait again repeats the current value, so only LandscapeLeft and FaceUp are
    // expected in the record.
    device.setOrientation(DeviceOrientation::Portrait);
    device.setOrientation(DeviceOrientation::LandscapeLeft);
    device.setOrientation(DeviceOrientation::FaceUp);
    EXPECT_EQ(m_posted, (std::vector<DeviceOrientation> { DeviceOrientation::LandscapeLeft, DeviceOrientation::FaceUp }));
    for (const auto& object : m_objects)
        EXPECT_EQ(object.get(), &device);
}

TEST_F(DeviceOrientationTest, GeneratingIsANestingCountThatNeverGoesBelowZero)
{
    Device& device = Device::currentDevice();
    // An end with no begin leaves the count at zero. Then two begins make it 2 and one end makes
    // it 1, still generating. The last end brings it back to 0.
    device.endGeneratingDeviceOrientationNotifications();
    EXPECT_FALSE(device.isGeneratingDeviceOrientationNotifications());

    device.beginGeneratingDeviceOrientationNotifications();
    device.beginGeneratingDeviceOrientationNotifications();
    device.endGeneratingDeviceOrientationNotifications();
    EXPECT_TRUE(device.isGeneratingDeviceOrientationNotifications());
    device.setOrientation(DeviceOrientation::LandscapeRight);
    EXPECT_EQ(m_posted.size(), 1u);

    device.endGeneratingDeviceOrientationNotifications();
    EXPECT_FALSE(device.isGeneratingDeviceOrientationNotifications());
    device.setOrientation(DeviceOrientation::Portrait);
    EXPECT_EQ(m_posted.size(), 1u);

    device.beginGeneratingDeviceOrientationNotifications();
    // Reset while generating: the new current device starts again with generation off and
    // orientation Unknown.
    ns::resetSharedInstancesForTesting();
    EXPECT_FALSE(Device::currentDevice().isGeneratingDeviceOrientationNotifications()) << "a new process starts over";
    EXPECT_EQ(Device::currentDevice().orientation(), DeviceOrientation::Unknown);
}

TEST_F(DeviceOrientationTest, OnlyThePlatformsValuesAreOrientations)
{
    // Values 0 through 6 convert one to one onto the enum, and anything outside that range gives
    // nullopt.
    for (std::int64_t value = 0; value <= 6; ++value)
        EXPECT_EQ(Device::orientationFromValue(value), static_cast<DeviceOrientation>(value));
    for (std::int64_t value : { -1, 7, 1000 })
        EXPECT_EQ(Device::orientationFromValue(value), std::nullopt) << value;

    Device& device = Device::currentDevice();
    device.beginGeneratingDeviceOrientationNotifications();
    ns::LogCapture log;
    // Nine is not an accepted value. The stored orientation stays Unknown, nothing is posted even
    // though generation is on, and a log line mentioning orientation is expected.
    device.setOrientation(static_cast<DeviceOrientation>(9));
    EXPECT_EQ(device.orientation(), DeviceOrientation::Unknown);
    EXPECT_TRUE(m_posted.empty());
    EXPECT_TRUE(log.contains("orientation"));
}

} // namespace
