#pragma once
// An interface sound as the catalogue's screens play it: the bundle sound of a name and type, readied and
// played once. The screen keeps the answer as its one audio player, which the next sound replaces; a sound
// that cannot be loaded answers null and plays nothing, and the screen's action goes on. Main thread only.

#include "foundation/Object.h"

#include <string>

namespace media {
class AudioPlayer;
}

ns::Ref<media::AudioPlayer> playInterfaceSound(const std::string& name, const std::string& type);
