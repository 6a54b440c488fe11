#include "ShellFixture.h"

#include "core/AppFilePathHelper.h"
#include "core/FilePathHelper.h"
#include "device/Network.h"
#include "device/Settings.h"
#include "foundation/UserDefaults.h"
#include "framework/Navigator.h"
#include "sdk/Analytics.h"
#include "sdk/LocalNotificationScheduler.h"
#include "sdk/SharingClient.h"
#include "uikit/AlertView.h"
#include "uikit/Animation.h"
#include "uikit/Appearance.h"
#include "uikit/Application.h"
#include "uikit/Device.h"
#include "uikit/Image.h"

namespace shell_tests {

ShellFixture::ShellFixture()
{
    resetAll();
}

ShellFixture::~ShellFixture()
{
    resetAll();
}

void ShellFixture::resetAll()
{
    fw::Navigator::resetForTesting();
    ui::Application::resetForTesting();
    ui::AlertView::resetForTesting();
    ui::Animation::resetForTesting();
    ui::Appearance::resetForTesting();
    ui::Device::resetForTesting();
    ui::Image::purgeNamedImageCache();
    sdk::Analytics::resetForTesting();
    sdk::LocalNotificationScheduler::resetForTesting();
    sdk::SharingClient::resetForTesting();
    device::Settings::resetForTesting();
    device::Network::resetForTesting();
    ns::UserDefaults::resetForTesting();
    FilePathHelper::resetForTesting();
    AppFilePathHelper::resetForTesting();
}

void ShellFixture::setSystemVersion(const char* version)
{
    device::Settings::shared().setValue("SystemVersion", std::string(version));
}

} // namespace shell_tests
