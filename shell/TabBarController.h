#pragma once
// The root screen: a tab bar controller whose own bar stays hidden, with five image buttons of its own laid
// over the bottom of the screen. Tabs 1 to 4 are the four catalogues; the fifth is the my-videos screen when
// the online parameter "player_tab" is "yes" (any letter case), else the play history; it is decided once,
// when the view loads. Screens that need the whole height slide the buttons off and back with showTabBar.
// Portrait only. Main thread.

#include "core/TabBarVisibility.h"
#include "uikit/TabBarController.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace ui {
class Button;
}

class TabBarController : public ui::TabBarController, public TabBarVisibility {
public:
    static constexpr double kButtonWidth = 64;
    static constexpr double kButtonHeight = 49;

    ns::Ref<ui::Button> itembutton_1;
    ns::Ref<ui::Button> itembutton_2;
    ns::Ref<ui::Button> itembutton_3;
    ns::Ref<ui::Button> itembutton_4;
    ns::Ref<ui::Button> itembutton_5;

    // The shared controller of "tt://tabBar" from the navigator (made when it does not exist yet).
    static ns::Ref<TabBarController> lookUp();
    // The five tab URLs for the online parameter's value.
    static std::vector<std::string> tabURLs(const std::optional<std::string>& playerTab);

    void viewDidLoad() override;
    void viewDidUnload() override;
    // Makes the five buttons and lays them over the bottom of the view.
    void setTabBarItem();
    using ui::TabBarController::setTabBarItem;
    void itemButtonAction(const ns::Ref<ns::Object>& sender);
    // Selects the button with the tag and the tab of that index.
    void selectTabBarItem(std::int64_t index);
    // Slides the buttons to the bottom of the screen (YES) or just below it (NO) in a 0.3 s animation.
    void showTabBar(bool show) override;

    bool shouldAutorotate() override { return false; }
    std::uint32_t supportedInterfaceOrientations() override;
    bool shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation orientation) override;

private:
    std::array<ns::Ref<ui::Button>*, 5> buttons();
};
