#pragma once
// A player of one interface sound, the way a screen keeps one: made for a sound file, which it reads whole
// and checks when it is made (SoundFile; a file read before and unchanged since is not read again,
// SoundFileCache), then readied and played. The phone here has no loudspeaker: a play
// lasts the sound's duration on ns::Clock and is entered in the process's record of played sounds
// (PlayedSounds), which tests read and the console's status line shows (PlayedSoundView).
//
// A file that is missing, or is not a sound we know, fails the load: the initialiser answers null and writes a
// log line, so nothing plays. Main thread only.

#include "foundation/Object.h"

#include <string>
#include <string_view>

namespace media {

class AudioPlayer : public ns::Object {
public:
    // The player of the sound in the file; null when the load fails.
    ns::Ref<AudioPlayer> initWithContentsOfFile(const std::string& path);
    // The player of the main bundle's resource of that name and type ("pageslider", "caf"); null when the
    // bundle has no such file or the load fails.
    ns::Ref<AudioPlayer> initWithBundleResource(std::string_view name, std::string_view type);

    const std::string& path() const { return m_path; }
    // The file's name without its folder and extension.
    const std::string& name() const { return m_name; }
    // Seconds the sound lasts.
    double duration() const { return m_duration; }

    // Readies the sound for a play without delay; answers whether it can play. The sound was read whole when
    // the player was made, so a player that exists always can.
    bool prepareToPlay();
    // Plays the sound from its start (playing again while it plays starts it over) and records the play;
    // answers whether it plays.
    bool play();

private:
    std::string m_path;
    std::string m_name;
    double m_duration = 0;
};

} // namespace media
