/*
 * Loads the named bundle sound, readies it and plays it once, then answers the player, or null
 * when it could not load.
 */
#include "catalogue/InterfaceSound.h"

#include "media/AudioPlayer.h"

ns::Ref<media::AudioPlayer> playInterfaceSound(const std::string& name, const std::string& type)
{
    auto player = ns::alloc<media::AudioPlayer>()->initWithBundleResource(name, type);
    if (player) {
        player->prepareToPlay();
        player->play();
    }
    return player;
}
