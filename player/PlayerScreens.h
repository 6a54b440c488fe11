#pragma once
// Opening a player screen, as every opener does it (the detail screen's play and segment chaining, the
// my-videos screen): which of the two screens the online configuration chooses, and the opening itself.
// Main thread.

#include "foundation/Object.h"

#include <cstdint>
#include <string>

namespace media {
class MoviePlayerViewController;
}
namespace ui {
class ViewController;
}

// Whether the online parameter "player_controlfull" reads "yes" in any letter case: the screen with the
// interstitial advert (PlayerVideoViewController) is then chosen, else the one with the full-screen advert
// (PlayerVideoAdViewController), an absent parameter included.
bool playerControlFull();

// Makes a PlayerVideoViewController when controlFull, else a PlayerVideoAdViewController, for the address
// (an http(s) address, a file address or a plain path); gives it the index and, when the object answers that
// screen's delegate protocol, the delegate (not retained); tells its movie player to prepare to play and
// presents it from the presenter as a movie-player screen. The presentation keeps the screen; the answer may
// be dropped. The screen plays once its advert step is over.
ns::Ref<media::MoviePlayerViewController> presentPlayerScreen(ui::ViewController& presenter, bool controlFull,
    const std::string& address, std::int64_t index, const ns::Ref<ns::Object>& delegate);
