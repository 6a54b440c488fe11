#pragma once
// The process's record of the interface sounds played, oldest first: for each play the sound's name (its
// file's name without folder and extension), its file, its length and the clock date it started. Tests read
// it to see what a screen played; the console's status line shows the last one while it plays
// (PlayedSoundView). A shared record: a reset for tests empties it.
//
// Threads: any (one lock guards the list).

#include <mutex>
#include <string>
#include <vector>

namespace media {

struct PlayedSound {
    std::string name;
    std::string path;
    double duration = 0;  // seconds
    double startDate = 0; // clock seconds
};

class PlayedSounds {
public:
    PlayedSounds() = default;
    PlayedSounds(const PlayedSounds&) = delete;
    PlayedSounds& operator=(const PlayedSounds&) = delete;

    static PlayedSounds& shared();

    void add(PlayedSound sound);
    std::vector<PlayedSound> sounds() const;

private:
    mutable std::mutex m_mutex; // guards m_sounds
    std::vector<PlayedSound> m_sounds;
};

} // namespace media
