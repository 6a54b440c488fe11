#pragma once
// What a sound file holds, read from its bytes: the sound formats the app's interface sounds come in. That is
// linear PCM, one frame per packet (integer samples of 8, 16, 24 or 32 bits, or floating-point samples of 32
// or 64 bits), in one of two files:
// - a ".caf" file (file type "caff", version 1, big-endian chunks) whose first chunk describes the sound, with
//   a "data" chunk of whole frames (samples in either byte order);
// - a ".wav" file ("RIFF" ... "WAVE", little-endian chunks) with a "fmt " chunk (plain or extensible PCM or
//   float) before a "data" chunk of whole frames.
// Anything else is not a sound we know: reading answers nothing. A plain value; any thread.

#include "foundation/Value.h"

#include <cstdint>
#include <optional>

namespace media {

class SoundFile {
public:
    // The sound in the bytes, or nothing when they are not a sound we know (see above).
    static std::optional<SoundFile> read(const ns::Data& bytes);

    double sampleRate() const { return m_sampleRate; }
    std::uint32_t channelCount() const { return m_channelCount; }
    std::uint32_t bitsPerChannel() const { return m_bitsPerChannel; }
    bool isFloat() const { return m_isFloat; }
    std::uint64_t frameCount() const { return m_frameCount; }
    // Seconds the sound lasts.
    double duration() const { return static_cast<double>(m_frameCount) / m_sampleRate; }

private:
    static std::optional<SoundFile> readCAF(const ns::Data& bytes);
    static std::optional<SoundFile> readWAV(const ns::Data& bytes);

    double m_sampleRate = 0;
    std::uint32_t m_channelCount = 0;
    std::uint32_t m_bitsPerChannel = 0;
    bool m_isFloat = false;
    std::uint64_t m_frameCount = 0;
};

} // namespace media
