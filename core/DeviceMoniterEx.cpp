/*
 * Starts orientation notifications in init and records each usable orientation in an atomic field.
 * The network mask lives in the user defaults: registerNetworkChecker seeds it when absent and
 * reads it to build the checker, and updateSupportNetwork rewrites it before telling the checker.
 */
#include "core/DeviceMoniterEx.h"

#include "core/NetworkCheckerEx.h"
#include "foundation/NotificationCenter.h"
#include "foundation/ObserveNotification.h"
#include "foundation/SharedInstance.h"
#include "foundation/UserDefaults.h"
#include "uikit/Device.h"

DeviceMoniterEx& DeviceMoniterEx::getInstance()
{
    return ns::SharedInstance<DeviceMoniterEx>::get();
}

DeviceMoniterEx::~DeviceMoniterEx()
{
    // Removing the observer first means no later orientation notification reaches this object.
    ns::NotificationCenter::defaultCenter().removeObserver(this);
    // The flag keeps begin and end paired: an instance that never ran init does not end
    // notifications begun elsewhere.
    if (m_generatingOrientation)
        ui::Device::currentDevice().endGeneratingDeviceOrientationNotifications();
}

ns::Ref<DeviceMoniterEx> DeviceMoniterEx::init()
{
    auto me = self<DeviceMoniterEx>();
    ui::Device::currentDevice().beginGeneratingDeviceOrientationNotifications();
    m_generatingOrientation = true;
    ns::observeNotification(me, ui::Device::kOrientationDidChangeNotification, &DeviceMoniterEx::onDeviceOrientationChange);
    return me;
}

void DeviceMoniterEx::registerNetworkChecker()
{
    ns::UserDefaults& defaults = ns::UserDefaults::standardUserDefaults();
    // Only a missing key is seeded, with 1, and synchronised, so a stored 0 stays 0 and the
    // checker gets the value the defaults hold.
    if (defaults.objectForKey(kSupportNetworkKey).isNull()) {
        defaults.setInteger(kDefaultSupportNetwork, kSupportNetworkKey);
        defaults.synchronize();
    }
    // The stored 64-bit integer is narrowed to 32 bits for the checker.
    const auto mask = static_cast<std::uint32_t>(defaults.integerForKey(kSupportNetworkKey));
    m_networkChecker.set(ns::alloc<NetworkCheckerEx>()->initWithSupportNetwork(mask));
}

bool DeviceMoniterEx::getNetworkState() const
{
    return m_networkChecker.isNetworkConnect();
}

void DeviceMoniterEx::unregisterNetworkChecker()
{
    m_networkChecker.reset();
}

void DeviceMoniterEx::updateSupportNetwork(std::uint32_t supportNetwork)
{
    const auto checker = networkChecker();
    // Without a checker the mask is not stored either, so a choice made before
    // registerNetworkChecker is not kept.
    if (!checker)
        return;
    ns::UserDefaults& defaults = ns::UserDefaults::standardUserDefaults();
    defaults.setInteger(supportNetwork, kSupportNetworkKey);
    defaults.synchronize();
    // Storing first means a later registerNetworkChecker reads the same mask that the running
    // checker received.
    checker->updateSupportNetwork(supportNetwork);
}

void DeviceMoniterEx::onDeviceOrientationChange()
{
    const ui::DeviceOrientation orientation = ui::Device::currentDevice().orientation();
    switch (orientation) {
    case ui::DeviceOrientation::Portrait:
    case ui::DeviceOrientation::PortraitUpsideDown:
    case ui::DeviceOrientation::LandscapeLeft:
    case ui::DeviceOrientation::LandscapeRight:
        m_interfaceOrientation = static_cast<std::int64_t>(orientation);
        break;
    // These three leave the last value, so laying the device flat keeps the previous interface
    // orientation.
    case ui::DeviceOrientation::Unknown:
    case ui::DeviceOrientation::FaceUp:
    case ui::DeviceOrientation::FaceDown:
        break;
    }
}

ns::Ref<NetworkCheckerEx> DeviceMoniterEx::networkChecker() const
{
    return m_networkChecker.get();
}
