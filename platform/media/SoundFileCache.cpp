#include "media/SoundFileCache.h"

#include "foundation/FileIO.h"
#include "foundation/SharedInstance.h"

#include <sys/stat.h>

namespace media {

SoundFileCache& SoundFileCache::shared()
{
    return ns::SharedInstance<SoundFileCache>::get();
}

std::optional<SoundFileCache::FileIdentity> SoundFileCache::identityOf(const std::string& path)
{
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
        return std::nullopt;
    return FileIdentity { static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino),
        static_cast<std::int64_t>(status.st_size), static_cast<std::int64_t>(status.st_mtim.tv_sec),
        static_cast<std::int64_t>(status.st_mtim.tv_nsec) };
}

SoundFileCache::Load SoundFileCache::load(const std::string& path)
{
    // The file's state is taken before it is read: a change while it is read leaves a state that no longer
    // matches, and the next load reads the file again.
    const auto file = identityOf(path);
    if (file) {
        std::lock_guard guard(m_mutex);
        const auto kept = m_sounds.find(path);
        if (kept != m_sounds.end() && kept->second.file == *file)
            return Load { kept->second.sound, true };
    }
    const auto bytes = ns::readFile(path);
    if (!bytes)
        return Load {};
    auto sound = SoundFile::read(*bytes);
    if (sound && file) {
        std::lock_guard guard(m_mutex);
        if (m_sounds.size() >= kLimit && !m_sounds.contains(path))
            m_sounds.clear();
        m_sounds.insert_or_assign(path, Kept { *file, *sound });
    }
    return Load { std::move(sound), true };
}

} // namespace media
