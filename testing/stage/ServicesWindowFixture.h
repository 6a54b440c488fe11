#pragma once
// The stage of the tests that show screens against the local services: the services in process with a
// configuration file of the test's own (in the scratch folder; the test writes it, and the services read it
// again at every request), the settings pointed at them, and a 320 x 480 key window with a root controller
// to present from. The tear-down drops the window, resets the shared instances (so that the screens and
// their requests end) and only then stops the services.

#include "localservices/LocalServices.h"
#include "support/MainLoopFixture.h"
#include "uikit/ViewController.h"
#include "uikit/Window.h"

#include <memory>
#include <string>

namespace testing_support {

class ServicesWindowFixture : public MainLoopFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    localservices::LocalServices& services() const { return *m_services; }
    // The services' configuration file.
    const std::string& configPath() const { return m_configPath; }

    ns::Ref<ui::Window> window;
    ns::Ref<ui::ViewController> root;

private:
    std::string m_configPath;
    std::unique_ptr<localservices::LocalServices> m_services;
};

} // namespace testing_support
