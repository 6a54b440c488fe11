#pragma once
// The sounds read from files, kept by path while the file stays the one that was read (the same file, size
// and modification time), so that a screen that makes an audio player of its sound on every tap reads and
// checks the file once. A file that is missing, or holds no sound we know, is not kept: each load of it
// fails anew. At most kLimit sounds are kept; a new one beyond that starts the record afresh.
//
// A shared record: a reset for tests empties it. Threads: any (one lock guards the record).

#include "media/SoundFile.h"

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

namespace media {

class SoundFileCache {
public:
    static constexpr std::size_t kLimit = 32;

    // What a load found: the sound; or no sound, in a file that exists or not.
    struct Load {
        std::optional<SoundFile> sound;
        bool fileFound = false;
    };

    SoundFileCache() = default;
    SoundFileCache(const SoundFileCache&) = delete;
    SoundFileCache& operator=(const SoundFileCache&) = delete;

    static SoundFileCache& shared();

    // The sound in the file at the path: the one kept when the file is unchanged since, else read now.
    Load load(const std::string& path);

private:
    // Which file a path led to, and in what state.
    struct FileIdentity {
        std::uint64_t device = 0;
        std::uint64_t inode = 0;
        std::int64_t size = 0;
        std::int64_t modifiedSeconds = 0;
        std::int64_t modifiedNanoseconds = 0;
        bool operator==(const FileIdentity&) const = default;
    };
    struct Kept {
        FileIdentity file;
        SoundFile sound;
    };

    static std::optional<FileIdentity> identityOf(const std::string& path);

    std::mutex m_mutex; // guards m_sounds
    std::unordered_map<std::string, Kept> m_sounds;
};

} // namespace media
