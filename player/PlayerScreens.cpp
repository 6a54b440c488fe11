#include "player/PlayerScreens.h"

#include "media/MoviePlayerController.h"
#include "player/PlayerVideoAdViewController.h"
#include "player/PlayerVideoViewController.h"
#include "sdk/Analytics.h"

namespace {

constexpr const char* kControlFullParameter = "player_controlfull";

// The screen of the class for the address, with the index and, when the object answers the screen's
// protocol, the delegate.
template <class Screen, class Delegate>
ns::Ref<Screen> makePlayerScreen(const std::string& address, std::int64_t index, const ns::Ref<ns::Object>& delegate)
{
    auto screen = ns::alloc<Screen>()->initWithContentURL(address);
    if (!screen)
        return nullptr;
    screen->setPlayerVideoIndex(index);
    screen->setDelegate(std::dynamic_pointer_cast<Delegate>(delegate));
    return screen;
}

} // namespace

bool playerControlFull()
{
    return sdk::Analytics::isConfigSwitchOn(kControlFullParameter);
}

ns::Ref<media::MoviePlayerViewController> presentPlayerScreen(ui::ViewController& presenter, bool controlFull,
    const std::string& address, std::int64_t index, const ns::Ref<ns::Object>& delegate)
{
    ns::Ref<media::MoviePlayerViewController> screen;
    if (controlFull)
        screen = makePlayerScreen<PlayerVideoViewController, PlayerVideoViewDelegate>(address, index, delegate);
    else
        screen = makePlayerScreen<PlayerVideoAdViewController, PlayerVideoAdViewDelegate>(address, index, delegate);
    if (!screen)
        return nullptr;
    // The address starts opening before the screen is shown, so the reading thread opens it while the screen
    // is built and presented. Nothing the player reports can arrive before this turn of the main loop ends,
    // and by then the screen has loaded (its autoplay is off) and listens to its player.
    screen->moviePlayer()->prepareToPlay();
    media::presentMoviePlayerViewControllerAnimated(presenter, screen);
    return screen;
}
