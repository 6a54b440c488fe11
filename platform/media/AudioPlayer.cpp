/*
 * Makes sound players from a file, or from a main-bundle resource, through SoundFileCache, and
 * keeps the path, base name and duration. Each play is recorded in PlayedSounds, stamped with
 * ns::Clock::now().
 */
#include "media/AudioPlayer.h"

#include "foundation/Bundle.h"
#include "foundation/Clock.h"
#include "foundation/Log.h"
#include "foundation/PathText.h"
#include "media/PlayedSoundView.h"
#include "media/PlayedSounds.h"
#include "media/SoundFileCache.h"

namespace media {

ns::Ref<AudioPlayer> AudioPlayer::initWithContentsOfFile(const std::string& path)
{
    const auto loaded = SoundFileCache::shared().load(path);
    // There are two separate failures, a missing file and a file that loads but holds no sound.
    // Each logs and returns null, leaving the player's fields unset.
    if (!loaded.fileFound) {
        ns::log("AudioPlayer: no sound file at " + path);
        return nullptr;
    }
    if (!loaded.sound) {
        ns::log("AudioPlayer: not a sound this player knows: " + path);
        return nullptr;
    }
    m_path = path;
    // "/sounds/pageslider.caf" gives "pageslider".
    m_name = ns::stringByDeletingPathExtension(ns::lastPathComponent(path));
    m_duration = loaded.sound->duration();
    return self<AudioPlayer>();
}

ns::Ref<AudioPlayer> AudioPlayer::initWithBundleResource(std::string_view name, std::string_view type)
{
    const auto path = ns::Bundle::mainBundle().pathForResource(name, type);
    if (!path) {
        ns::log("AudioPlayer: the bundle has no sound " + std::string(name) + "." + std::string(type));
        return nullptr;
    }
    return initWithContentsOfFile(*path);
}

bool AudioPlayer::prepareToPlay()
{
    return true;
}

bool AudioPlayer::play()
{
    PlayedSoundView::addOverlaySource();
    // Every call adds a new entry, so playing twice records two plays.
    PlayedSounds::shared().add(PlayedSound { m_name, m_path, m_duration, ns::Clock::now() });
    return true;
}

} // namespace media
