/*
 * Parses a sound file's header and chunks into a SoundFile without decoding samples. read picks
 * readCAF or readWAV by the leading tag, and each walks its chunks, checking every declared size
 * against the bytes left before using it. Both refuse anything but one-frame-per-packet PCM of a
 * known width, and both count frames by dividing the data chunk's size by one frame's bytes,
 * refusing sizes that do not divide evenly.
 */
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
constexpr std::size_t kWaveHeaderSize = 12;      // "RIFF", size, "WAVE"
constexpr std::size_t kWaveChunkHeaderSize = 8;  // type, size
constexpr std::size_t kWaveFormatSize = 16;      // the plain "fmt " fields
constexpr std::size_t kWaveExtensibleSize = 40;  // with the extension that names the sample format
constexpr std::uint32_t kWaveFormatPCM = 1;
constexpr std::uint32_t kWaveFormatFloat = 3;
constexpr std::uint32_t kWaveFormatExtensible = 0xFFFE;

// Reads `width` bytes from `at`, most significant first: 0x01 0x02 at width 2 gives 258. The
// caller keeps at + width within the bytes.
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

// The same read with the least significant byte first: 0x01 0x02 at width 2 gives 513.
std::uint64_t soundLittleEndian(const ns::Data& bytes, std::size_t at, std::size_t width)
{
    std::uint64_t value = 0;
    for (std::size_t i = width; i > 0; --i)
        value = (value << 8) | bytes[at + i - 1];
    return value;
}

// Compares raw bytes with no bounds check, so each caller first makes sure the tag fits from `at`.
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
    if (bytes.size() >= 4 && soundTagIs(bytes, 0, "caff"))
        return readCAF(bytes);
    if (bytes.size() >= kWaveHeaderSize && soundTagIs(bytes, 0, "RIFF") && soundTagIs(bytes, 8, "WAVE"))
        return readWAV(bytes);
    return std::nullopt;
}

std::optional<SoundFile> SoundFile::readCAF(const ns::Data& bytes)
{
    if (bytes.size() < kSoundFileHeaderSize + kSoundChunkHeaderSize + kSoundDescriptionSize)
        return std::nullopt;
    if (!soundTagIs(bytes, 0, "caff") || soundBigEndian(bytes, 4, 2) != 1)
        return std::nullopt;

    // The description comes first.
    std::size_t at = kSoundFileHeaderSize;
    // The description chunk must come first and declare exactly 32 bytes, so the fields below lie
    // at fixed offsets.
    if (!soundTagIs(bytes, at, "desc") || soundBigEndian(bytes, at + 4, 8) != kSoundDescriptionSize)
        return std::nullopt;
    const std::size_t description = at + kSoundChunkHeaderSize;
    SoundFile sound;
    // The rate is a big-endian 64-bit float; gathering its bytes in that order and reinterpreting
    // the bits yields the value on any host order.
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
    // Packets must be whole frames of whole bytes: 2 channels of 16 bits need 4 bytes per packet.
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
        // All bits set marks a data chunk running to the end of the file; any other chunk
        // declaring that size fails the check below.
        const bool toTheEnd = isData && declared == UINT64_MAX;
        if (!toTheEnd && declared > left)
            return std::nullopt;
        const std::size_t size = toTheEnd ? left : static_cast<std::size_t>(declared);
        if (isData) {
            // The data chunk opens with a 4-byte edit count before the frames: a 4004-byte chunk
            // of 4-byte frames holds 1000 frames, while 4006 bytes is refused.
            if (size < kSoundEditCountSize || (size - kSoundEditCountSize) % bytesPerPacket != 0)
                return std::nullopt;
            sound.m_frameCount = (size - kSoundEditCountSize) / bytesPerPacket;
            return sound;
        }
        // Chunks other than data are skipped by their declared size; running out of chunks without
        // data answers nothing.
        at = body + size;
    }
    return std::nullopt;
}

std::optional<SoundFile> SoundFile::readWAV(const ns::Data& bytes)
{
    std::optional<SoundFile> sound;
    std::uint32_t blockAlign = 0;
    // The chunks in turn, each padded to an even size; the format must come before the data.
    std::size_t at = kWaveHeaderSize;
    while (at + kWaveChunkHeaderSize <= bytes.size()) {
        // A declared size reaching past the bytes left is refused before the chunk is read.
        const std::size_t size = static_cast<std::size_t>(soundLittleEndian(bytes, at + 4, 4));
        const std::size_t body = at + kWaveChunkHeaderSize;
        if (size > bytes.size() - body)
            return std::nullopt;
        if (soundTagIs(bytes, at, "fmt ")) {
            if (size < kWaveFormatSize)
                return std::nullopt;
            std::uint32_t format = static_cast<std::uint32_t>(soundLittleEndian(bytes, body, 2));
            // An extensible format names its sample format in the extension, read only when the
            // chunk holds it; otherwise the extensible tag itself is refused below.
            if (format == kWaveFormatExtensible && size >= kWaveExtensibleSize)
                format = static_cast<std::uint32_t>(soundLittleEndian(bytes, body + 24, 2));
            if (format != kWaveFormatPCM && format != kWaveFormatFloat)
                return std::nullopt;
            sound = SoundFile();
            sound->m_isFloat = format == kWaveFormatFloat;
            sound->m_channelCount = static_cast<std::uint32_t>(soundLittleEndian(bytes, body + 2, 2));
            sound->m_sampleRate = static_cast<double>(soundLittleEndian(bytes, body + 4, 4));
            blockAlign = static_cast<std::uint32_t>(soundLittleEndian(bytes, body + 12, 2));
            sound->m_bitsPerChannel = static_cast<std::uint32_t>(soundLittleEndian(bytes, body + 14, 2));
            if (sound->m_sampleRate <= 0 || sound->m_channelCount == 0 || !soundSampleWidthIsKnown(sound->m_isFloat, sound->m_bitsPerChannel))
                return std::nullopt;
            // Block align must equal one frame's bytes, which also keeps it above zero for the
            // division below.
            if (blockAlign != sound->m_channelCount * (sound->m_bitsPerChannel / 8))
                return std::nullopt;
        } else if (soundTagIs(bytes, at, "data")) {
            // Data before any format chunk is refused; a stereo 16-bit file with 4000 data bytes
            // gives 1000 frames.
            if (!sound || size % blockAlign != 0)
                return std::nullopt;
            sound->m_frameCount = size / blockAlign;
            return sound;
        }
        // Odd-sized chunks carry one pad byte: a 7-byte chunk puts the next header 8 bytes past
        // its body.
        at = body + size + (size % 2);
    }
    return std::nullopt;
}

} // namespace media
