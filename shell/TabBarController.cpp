/*
 * Builds the root tab screen. The platform tab bar is hidden, and five image buttons tagged 0 to 4
 * are laid over the bottom of the view. viewDidLoad gives the navigator the five tab URLs, makes
 * the buttons and selects tab 0. A button tap passes its tag to selectTabBarItem, which marks that
 * button alone as selected and switches the tab. The buttons live in five members reached through
 * buttons(); they are cleared when the view unloads and slid down or up by showTabBar.
 */
#include "shell/TabBarController.h"

#include "foundation/Text.h"
#include "framework/Navigator.h"
#include "framework/ScreenBounds.h"
#include "sdk/Analytics.h"
#include "uikit/Animation.h"
#include "uikit/Button.h"
#include "uikit/Image.h"
#include "uikit/TabBar.h"

namespace {

struct TabButton {
    const char* image;
    const char* pressedImage;
};

// The images are in tab order: entry i belongs to the button tagged i, and its pressed image
// serves both the highlighted and the selected state.
constexpr std::array<TabButton, 5> kTabButtons { {
    { "tabbar_film.png", "tabbar_film_press.png" },
    { "tabbar_television.png", "tabbar_television_press.png" },
    { "tabbar_cartoon.png", "tabbar_cartoon_press.png" },
    { "tabbar_arts.png", "tabbar_arts_press.png" },
    { "tabbar_download.png", "tabbar_download_press.png" },
} };

} // namespace

ns::Ref<TabBarController> TabBarController::lookUp()
{
    return std::dynamic_pointer_cast<TabBarController>(fw::Navigator::navigator().viewControllerForURL("tt://tabBar"));
}

std::vector<std::string> TabBarController::tabURLs(const std::optional<std::string>& playerTab)
{
    // An absent parameter, or any other value such as "no", makes the play history the fifth tab.
    const bool downloadsTab = playerTab && ns::caseInsensitiveCompare(*playerTab, "yes") == ns::OrderedSame;
    return { "tt://appProductView/1", "tt://appProductView/2", "tt://appProductView/3", "tt://appProductView/4",
        downloadsTab ? "tt://playerDownloadView/1" : "tt://historyView" };
}

std::array<ns::Ref<ui::Button>*, 5> TabBarController::buttons()
{
    // These are pointers to the members, so the loops can both create and clear the buttons in
    // place.
    return { &itembutton_1, &itembutton_2, &itembutton_3, &itembutton_4, &itembutton_5 };
}

void TabBarController::viewDidLoad()
{
    // The base's own viewDidLoad is not called: the buttons replace the platform's bar.
    fw::Navigator::navigator().setTabURLs(self<TabBarController>(), tabURLs(sdk::Analytics::getConfigParams("player_tab")));
    tabBar()->setHidden(true);
    setTabBarItem();
    setSelectedIndex(0);
    // setSelectedIndex(0) runs first, so this reads 0 and marks the first button as selected.
    selectTabBarItem(static_cast<std::int64_t>(selectedIndex()));
}

void TabBarController::viewDidUnload()
{
    ui::TabBarController::viewDidUnload();
    // The buttons go with the view. The loops in selectTabBarItem and showTabBar skip these empty
    // members until the next viewDidLoad makes new buttons.
    for (auto* button : buttons())
        *button = nullptr;
}

void TabBarController::setTabBarItem()
{
    // For a view 480 points high, the buttons' top edge is 480 - 49 = 431. Button 4 starts at x =
    // 64 × 4 = 256, so the five buttons span 320 points.
    const double top = view()->bounds().height() - kButtonHeight;
    auto target = self<TabBarController>();
    for (std::size_t tag = 0; tag < kTabButtons.size(); ++tag) {
        auto button = ns::alloc<ui::Button>();
        button->initWithFrame(ui::Rect(kButtonWidth * static_cast<double>(tag), top, kButtonWidth, kButtonHeight));
        *buttons()[tag] = button;
        button->tag = static_cast<std::int64_t>(tag);
        button->setImageEdgeInsets({ 0, 0, 0, 0 });
        button->setImage(ui::Image::imageNamed(kTabButtons[tag].image), ui::ControlStates::Normal);
        auto pressed = ui::Image::imageNamed(kTabButtons[tag].pressedImage);
        button->setImage(pressed, ui::ControlStates::Highlighted);
        button->setImage(pressed, ui::ControlStates::Selected);
        button->addTarget(ui::Action(target, &TabBarController::itemButtonAction), ui::ControlEvent::TouchUpInside);
        view()->addSubview(button);
    }
}

void TabBarController::itemButtonAction(const ns::Ref<ns::Object>& sender)
{
    if (auto button = std::dynamic_pointer_cast<ui::Button>(sender))
        selectTabBarItem(button->tag);
}

void TabBarController::selectTabBarItem(std::int64_t index)
{
    // A tag outside 0 to 4 changes nothing, not even the button states.
    if (index < 0 || index >= static_cast<std::int64_t>(kTabButtons.size()))
        return;
    for (auto* button : buttons())
        if (*button)
            (*button)->setSelected((*button)->tag == index);
    setSelectedIndex(static_cast<std::size_t>(index));
}

void TabBarController::showTabBar(bool show)
{
    ui::Animation::beginAnimations("showTabBar");
    ui::Animation::setAnimationDuration(0.3);
    const double screenHeight = view()->bounds().height();
    // When shown, the buttons' top is the view height minus 49 (431 for a 480-point view). When
    // hidden, their top is the view height itself, just below the visible area.
    const double top = show ? screenHeight - kButtonHeight : screenHeight;
    for (auto* button : buttons()) {
        if (!*button)
            continue;
        ui::Rect frame = (*button)->frame();
        (*button)->setFrame(ui::Rect(frame.x(), top, frame.width(), frame.height()));
    }
    tabBar()->setHidden(true);
    ui::Animation::commitAnimations();
}

std::uint32_t TabBarController::supportedInterfaceOrientations()
{
    return ui::InterfaceOrientationMask::Portrait;
}

bool TabBarController::shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation orientation)
{
    return orientation == ui::InterfaceOrientation::Portrait;
}
