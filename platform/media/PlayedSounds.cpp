/*
 * One shared, locked list: add appends under the lock, and sounds returns a copy taken under it.
 */
#include "media/PlayedSounds.h"

#include "foundation/SharedInstance.h"

namespace media {

PlayedSounds& PlayedSounds::shared()
{
    return ns::SharedInstance<PlayedSounds>::get();
}

void PlayedSounds::add(PlayedSound sound)
{
    std::lock_guard guard(m_mutex);
    m_sounds.push_back(std::move(sound));
}

std::vector<PlayedSound> PlayedSounds::sounds() const
{
    std::lock_guard guard(m_mutex);
    return m_sounds;
}

} // namespace media
