#include "media/SoundFile.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <string_view>

namespace media {

namespace {

constexpr std::size_t kSoundFileHeaderSize = 8;   // type, version, flags
constexpr std::size_t kSoundChunkHeaderSize = 12; // type, size
constexpr std::size_t kSoundDescriptionSize = 32;
constexpr std::size_t kSoundEditCountSize = 4;    // the data chunk's first field
constexpr std::uint32_t kSoundFlagIsFloat = 1;

std::uint64_t soundBigEndian(const ns::Data& bytes, std::size_t at, std::size_t width)
{
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < width; ++i)
        value = (value << 8) | bytes[at + i];
    return value;
}

std::uint32_t soundUInt32(const ns::Data& bytes, std::size_t at)
{
    return static_cast<std::uint32_t>(soundBigEndian(bytes, at, 4));
}

bool soundTagIs(const ns::Data& bytes, std::size_t at, std::string_view tag)
{
    return std::memcmp(bytes.data() + at, tag.data(), tag.size()) == 0;
}

bool soundSampleWidthIsKnown(bool isFloat, std::uint32_t bits)
{
    if (isFloat)
        return bits == 32 || bits == 64;
    return bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

} // namespace

std::optional<SoundFile> SoundFile::read(const ns::Data& bytes)
{
    if (bytes.size() < kSoundFileHeaderSize + kSoundChunkHeaderSize + kSoundDescriptionSize)
        return std::nullopt;
    if (!soundTagIs(bytes, 0, "caff") || soundBigEndian(bytes, 4, 2) != 1)
        return std::nullopt;

    // The description comes first.
    std::size_t at = kSoundFileHeaderSize;
    if (!soundTagIs(bytes, at, "desc") || soundBigEndian(bytes, at + 4, 8) != kSoundDescriptionSize)
        return std::nullopt;
    const std::size_t description = at + kSoundChunkHeaderSize;
    SoundFile sound;
    sound.m_sampleRate = std::bit_cast<double>(soundBigEndian(bytes, description, 8));
    const std::uint32_t flags = soundUInt32(bytes, description + 12);
    const std::uint32_t bytesPerPacket = soundUInt32(bytes, description + 16);
    const std::uint32_t framesPerPacket = soundUInt32(bytes, description + 20);
    sound.m_channelCount = soundUInt32(bytes, description + 24);
    sound.m_bitsPerChannel = soundUInt32(bytes, description + 28);
    sound.m_isFloat = (flags & kSoundFlagIsFloat) != 0;
    if (!std::isfinite(sound.m_sampleRate) || sound.m_sampleRate <= 0 || !soundTagIs(bytes, description + 8, "lpcm"))
        return std::nullopt;
    if (framesPerPacket != 1 || sound.m_channelCount == 0 || !soundSampleWidthIsKnown(sound.m_isFloat, sound.m_bitsPerChannel))
        return std::nullopt;
    if (static_cast<std::uint64_t>(bytesPerPacket) != std::uint64_t { sound.m_channelCount } * (sound.m_bitsPerChannel / 8))
        return std::nullopt;

    // Then the other chunks, up to the sound's data. A size of -1 (all bits set) marks a data chunk that runs
    // to the end of the file.
    at = description + kSoundDescriptionSize;
    while (at + kSoundChunkHeaderSize <= bytes.size()) {
        const std::uint64_t declared = soundBigEndian(bytes, at + 4, 8);
        const std::size_t body = at + kSoundChunkHeaderSize;
        const std::size_t left = bytes.size() - body;
        const bool isData = soundTagIs(bytes, at, "data");
        const bool toTheEnd = isData && declared == UINT64_MAX;
        if (!toTheEnd && declared > left)
            return std::nullopt;
        const std::size_t size = toTheEnd ? left : static_cast<std::size_t>(declared);
        if (isData) {
            if (size < kSoundEditCountSize || (size - kSoundEditCountSize) % bytesPerPacket != 0)
                return std::nullopt;
            sound.m_frameCount = (size - kSoundEditCountSize) / bytesPerPacket;
            return sound;
        }
        at = body + size;
    }
    return std::nullopt;
}

} // namespace media
