#pragma once
// The navigator tests' fixture and the small screens they route to. The fixture starts each test from a
// new process's state (FrameworkFixture): no navigator, a new application, the device settings read again,
// the phone upright, and fresh user defaults in the fixture's container.

#include "FrameworkFixture.h"
#include "foundation/Class.h"
#include "framework/Navigator.h"
#include "framework/URLMap.h"
#include "framework/ViewController.h"

#include <string>

namespace framework_tests {

// A screen made with the navigator initialiser; it keeps what it was given.
class RoutedScreen : public fw::ViewController {
public:
    ns::Ref<ui::ViewController> initWithNavigatorURL(const std::string& url, const ns::Dictionary& query) override
    {
        navigatorURL = url;
        this->query = query;
        return fw::ViewController::initWithNavigatorURL(url, query);
    }
    std::string navigatorURL;
    ns::Dictionary query;
};

// A second class, so that tests tell which route answered.
class OtherScreen : public RoutedScreen {};

// A screen made through a placeholder initialiser.
class PageScreen : public fw::ViewController {
public:
    ns::Ref<PageScreen> initWithAppPage(const std::string& page)
    {
        this->page = page;
        init();
        return self<PageScreen>();
    }
    std::string page;
};

// A screen whose navigator initialiser fails.
class RefusingScreen : public fw::ViewController {
public:
    ns::Ref<ui::ViewController> initWithNavigatorURL(const std::string&, const ns::Dictionary&) override { return nullptr; }
};

class NavigatorFixture : public FrameworkFixture {
protected:
    NavigatorFixture() { ns::Class::of<PageScreen>().addInitialiser("initWithAppPage:", &PageScreen::initWithAppPage); }

    fw::Navigator& navigator() { return fw::Navigator::navigator(); }
    fw::URLMap& map() { return navigator().URLMap(); }
};

} // namespace framework_tests
