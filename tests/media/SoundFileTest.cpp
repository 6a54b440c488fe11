// Reading sound files: the sounds of the bundle, and the files that must not pass for a sound.

#include "foundation/Bundle.h"
#include "foundation/FileIO.h"
#include "media/SoundFile.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>

namespace {

// The parts of a sound file a case changes; the defaults make a valid file of 10 frames of 16-bit mono.
struct SoundFileParts {
    std::string type = "caff";
    std::uint16_t version = 1;
    std::string firstChunk = "desc";
    std::uint64_t descriptionSize = 32;
    double sampleRate = 8000;
    std::string format = "lpcm";
    std::uint32_t flags = 2;
    std::uint32_t bytesPerPacket = 2;
    std::uint32_t framesPerPacket = 1;
    std::uint32_t channels = 1;
    std::uint32_t bits = 16;
    bool chunkBeforeData = false;
    bool hasData = true;
    std::uint64_t audioBytes = 20;
    std::uint64_t declaredDataSize = 0; // 0: the real size (edit count and audio); else this
    std::uint64_t cutFromEnd = 0;
};

// Writes the low width bytes of value, most significant first; for example 0x0102 at width 2 gives
// 0x01 then 0x02. Any bytes above width are dropped.
void putSoundBigEndian(ns::Data& out, std::uint64_t value, int width)
{
    for (int shift = (width - 1) * 8; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// Appends the tag's characters with no length or terminator, so a tag that is not four characters
// long shifts every later field.
void putSoundTag(ns::Data& out, const std::string& tag)
{
    out.insert(out.end(), tag.begin(), tag.end());
}

// Layout: 4-byte type, 2-byte version, 2 zero bytes, then the description chunk (tag, 8-byte size,
// 32-byte body), an optional "free" chunk, and the data chunk (tag, 8-byte size, 4-byte edit
// count, audio). With the defaults that is 8 + 44 + 16 + 20 = 88 bytes.
ns::Data soundFileBytes(const SoundFileParts& parts)
{
    ns::Data out;
    putSoundTag(out, parts.type);
    putSoundBigEndian(out, parts.version, 2);
    putSoundBigEndian(out, 0, 2);
    putSoundTag(out, parts.firstChunk);
    putSoundBigEndian(out, parts.descriptionSize, 8);
    // The double's bit pattern is written as a big-endian 8-byte number; UINT64_MAX as a bit
    // pattern is a NaN, which the "no number" case uses.
    putSoundBigEndian(out, std::bit_cast<std::uint64_t>(parts.sampleRate), 8);
    putSoundTag(out, parts.format);
    // Five 4-byte fields plus the 8-byte rate and the 4-byte format make the 32 bytes that the
    // default descriptionSize declares.
    for (std::uint32_t field : { parts.flags, parts.bytesPerPacket, parts.framesPerPacket, parts.channels, parts.bits })
        putSoundBigEndian(out, field, 4);
    if (parts.chunkBeforeData) {
        putSoundTag(out, "free");
        // A chunk of 6 declared bytes followed by 6 zero bytes, which the reader must skip by its
        // size to reach the data.
        putSoundBigEndian(out, 6, 8);
        out.insert(out.end(), 6, 0);
    }
    if (parts.hasData) {
        putSoundTag(out, "data");
        // The real size counts the 4-byte edit count plus the audio: 20 + 4 = 24 by default.
        // UINT64_MAX stands for data running to the end of the file.
        putSoundBigEndian(out, parts.declaredDataSize ? parts.declaredDataSize : parts.audioBytes + 4, 8);
        putSoundBigEndian(out, 0, 4);
        // The audio's content is filler; only its length decides the frame count.
        out.insert(out.end(), parts.audioBytes, 0x11);
    }
    // cutFromEnd must not exceed the built size. Cutting 3 from the default 88 bytes leaves a data
    // chunk declaring 24 bytes with only 21 present. With hasData false, the file is 52 bytes, and
    // cutting 20 ends it 12 bytes into the description body.
    out.resize(out.size() - parts.cutFromEnd);
    return out;
}

// frames is compared only when known is true and the read succeeded.
struct SoundFileCase {
    const char* what;
    SoundFileParts parts;
    bool known;
    std::uint64_t frames;
};

TEST(SoundFile, KnownSoundsAndEverythingElse)
{
    // Frames equal audio bytes over bytes per packet: 20 / 2 = 10 for the default, 40 / 8 = 5 for
    // float stereo, 30 / 3 = 10 for 24-bit. Failing cases change one thing: 21 bytes is not a
    // whole number of 2-byte frames, a declared size of 2 is below the 4-byte edit count, and 4
    // bytes per packet differs from 1 channel × 16 bits / 8.
    const SoundFileCase cases[] = {
        { "16-bit mono", {}, true, 10 },
        { "a chunk before the data", { .chunkBeforeData = true }, true, 10 },
        { "data that runs to the end of the file", { .declaredDataSize = UINT64_MAX }, true, 10 },
        { "no frames at all", { .audioBytes = 0 }, true, 0 },
        { "32-bit float stereo, big-endian", { .flags = 1, .bytesPerPacket = 8, .channels = 2, .bits = 32, .audioBytes = 40 }, true, 5 },
        { "24-bit mono", { .bytesPerPacket = 3, .bits = 24, .audioBytes = 30 }, true, 10 },
        { "another file type", { .type = "RIFF" }, false, 0 },
        { "another version", { .version = 2 }, false, 0 },
        { "the description not first", { .firstChunk = "free" }, false, 0 },
        { "a description of another size", { .descriptionSize = 36 }, false, 0 },
        { "compressed audio", { .format = "aac " }, false, 0 },
        { "no sample rate", { .sampleRate = 0 }, false, 0 },
        { "a sample rate that is no number", { .sampleRate = std::bit_cast<double>(UINT64_MAX) }, false, 0 },
        { "no channels", { .bytesPerPacket = 0, .channels = 0 }, false, 0 },
        { "packets of several frames", { .framesPerPacket = 2 }, false, 0 },
        { "a packet size that does not match", { .bytesPerPacket = 4 }, false, 0 },
        { "12-bit samples", { .bits = 12 }, false, 0 },
        { "16-bit float samples", { .flags = 1, .bits = 16 }, false, 0 },
        { "no data chunk", { .hasData = false }, false, 0 },
        { "a data chunk longer than the file", { .cutFromEnd = 3 }, false, 0 },
        { "half a frame of data", { .audioBytes = 21 }, false, 0 },
        { "a data chunk too short for its edit count", { .audioBytes = 0, .declaredDataSize = 2 }, false, 0 },
        { "a header cut short", { .hasData = false, .cutFromEnd = 20 }, false, 0 },
    };
    for (const SoundFileCase& item : cases) {
        SCOPED_TRACE(item.what);
        const auto sound = media::SoundFile::read(soundFileBytes(item.parts));
        // ASSERT ends the test at the first case whose success differs, so frameCount is never
        // called on a missing sound.
        ASSERT_EQ(sound.has_value(), item.known);
        if (sound) {
            EXPECT_EQ(sound->frameCount(), item.frames);
        }
    }
    // Empty input must not be taken for a sound.
    EXPECT_FALSE(media::SoundFile::read({}));
}

// The parts of a wave file a case changes; the defaults make a valid file of 10 frames of 16-bit mono.
struct WaveFileParts {
    std::string riff = "RIFF";
    std::string wave = "WAVE";
    std::uint16_t format = 1;
    std::uint16_t channels = 1;
    // Written as the rate and also multiplied into the byte rate.
    std::uint32_t sampleRate = 22050;
    // Bytes per frame; the frame count is audioBytes / blockAlign, and blockAlign must match
    // channels × bits / 8.
    std::uint16_t blockAlign = 2;
    std::uint16_t bits = 16;
    // Size of the "fmt " body: 16 holds the plain fields, 40 or more adds the extensible part, and
    // other values pad or cut the body.
    std::uint32_t formatSize = 16;
    std::uint16_t extensibleFormat = 0; // the sample format an extensible "fmt " chunk names
    bool oddChunkBeforeData = false;
    bool dataBeforeFormat = false;
    std::uint32_t audioBytes = 20;
    std::uint32_t declaredDataSize = 0; // 0: the real size; else this
};

// Least significant byte first; for example 22050 (0x5622) at width 4 gives 0x22, 0x56, 0x00,
// 0x00.
void putWaveLittleEndian(ns::Data& out, std::uint64_t value, int width)
{
    for (int i = 0; i < width; ++i)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

ns::Data waveFileBytes(const WaveFileParts& parts)
{
    ns::Data format;
    putWaveLittleEndian(format, parts.format, 2);
    putWaveLittleEndian(format, parts.channels, 2);
    putWaveLittleEndian(format, parts.sampleRate, 4);
    // Widened to 64 bits before the multiply so that a large rate and frame size cannot wrap; by
    // default 22050 × 2 = 44100.
    putWaveLittleEndian(format, std::uint64_t { parts.sampleRate } * parts.blockAlign, 4);
    putWaveLittleEndian(format, parts.blockAlign, 2);
    putWaveLittleEndian(format, parts.bits, 2);
    // The extension adds 2 + 2 + 4 + 2 = 10 bytes after the 16 plain ones, and the zero padding
    // below brings the body to 40.
    if (parts.formatSize >= 40) {
        putWaveLittleEndian(format, 22, 2);
        putWaveLittleEndian(format, parts.bits, 2);
        putWaveLittleEndian(format, 0, 4);
        putWaveLittleEndian(format, parts.extensibleFormat, 2);
    }
    // Pads with zeros or truncates: 18 adds two zero bytes, and 14 drops the bits field.
    format.resize(parts.formatSize, 0);
    ns::Data data;
    if (parts.oddChunkBeforeData) {
        putSoundTag(data, "LIST");
        // Declares 3 bytes but 4 follow; the trailing zero pads the chunk to an even length, which
        // the reader must skip to find "data".
        putWaveLittleEndian(data, 3, 4);
        data.insert(data.end(), { 'a', 'b', 'c', 0 });
    }
    putSoundTag(data, "data");
    // A declared 400 against 20 present bytes makes a chunk longer than the file.
    putWaveLittleEndian(data, parts.declaredDataSize ? parts.declaredDataSize : parts.audioBytes, 4);
    data.insert(data.end(), parts.audioBytes, 0x22);

    ns::Data chunks;
    ns::Data formatChunk;
    putSoundTag(formatChunk, "fmt ");
    putWaveLittleEndian(formatChunk, format.size(), 4);
    formatChunk.insert(formatChunk.end(), format.begin(), format.end());
    // Both are references to locals that live until return, so swapping the order copies nothing
    // twice.
    const ns::Data& first = parts.dataBeforeFormat ? data : formatChunk;
    const ns::Data& second = parts.dataBeforeFormat ? formatChunk : data;
    chunks.insert(chunks.end(), first.begin(), first.end());
    chunks.insert(chunks.end(), second.begin(), second.end());

    ns::Data out;
    putSoundTag(out, parts.riff);
    // The RIFF size counts the "WAVE" tag and the chunks, that is, everything after the first 8
    // bytes.
    putWaveLittleEndian(out, chunks.size() + 4, 4);
    putSoundTag(out, parts.wave);
    out.insert(out.end(), chunks.begin(), chunks.end());
    return out;
}

TEST(SoundFile, WaveFilesOfPlainSamplesAreKnown)
{
    struct Case {
        const char* what;
        WaveFileParts parts;
        bool known;
        std::uint64_t frames;
    };
    // Float stereo: 40 bytes / 8 per frame = 5 frames; extensible 24-bit: 30 / 3 = 10.
    const Case cases[] = {
        { "16-bit mono", {}, true, 10 },
        { "an odd-sized chunk before the data, padded", { .oddChunkBeforeData = true }, true, 10 },
        { "32-bit float stereo", { .format = 3, .channels = 2, .blockAlign = 8, .bits = 32, .audioBytes = 40 }, true, 5 },
        { "extensible 24-bit", { .format = 0xFFFE, .blockAlign = 3, .bits = 24, .formatSize = 40, .extensibleFormat = 1, .audioBytes = 30 }, true, 10 },
        { "a longer plain format chunk", { .formatSize = 18 }, true, 10 },
        { "no frames at all", { .audioBytes = 0 }, true, 0 },
        { "not RIFF", { .riff = "RIFX" }, false, 0 },
        { "RIFF but not a wave", { .wave = "AVI " }, false, 0 },
        { "compressed samples", { .format = 2 }, false, 0 },
        { "extensible compressed samples", { .format = 0xFFFE, .formatSize = 40, .extensibleFormat = 2 }, false, 0 },
        { "a format chunk cut short", { .formatSize = 14 }, false, 0 },
        { "no channels", { .channels = 0, .blockAlign = 0 }, false, 0 },
        { "no sample rate", { .sampleRate = 0 }, false, 0 },
        { "a frame size that does not match", { .blockAlign = 4 }, false, 0 },
        { "12-bit samples", { .bits = 12 }, false, 0 },
        { "the data before the format", { .dataBeforeFormat = true }, false, 0 },
        { "half a frame of data", { .audioBytes = 21 }, false, 0 },
        { "a data chunk longer than the file", { .declaredDataSize = 400 }, false, 0 },
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.what);
        const auto sound = media::SoundFile::read(waveFileBytes(item.parts));
        ASSERT_EQ(sound.has_value(), item.known);
        if (sound) {
            EXPECT_EQ(sound->frameCount(), item.frames);
            // The rate comes back as the value that the format chunk declared.
            EXPECT_EQ(sound->sampleRate(), item.parts.sampleRate);
        }
    }
}

// Each bundled sound must be found, read and accepted, and must be 16-bit mono lasting between
// 0.03 and 0.5 seconds.
TEST(SoundFile, TheBundlesSoundsAreKnownAndShort)
{
    const std::pair<const char*, const char*> sounds[] = {
        { "pageslider", "caf" }, { "pagescroll", "caf" }, { "notification", "caf" }, { "download", "caf" }, { "player", "wav" },
    };
    for (const auto& [name, type] : sounds) {
        SCOPED_TRACE(name);
        const auto path = ns::Bundle::mainBundle().pathForResource(name, type);
        ASSERT_TRUE(path);
        const auto bytes = ns::readFile(*path);
        ASSERT_TRUE(bytes);
        const auto sound = media::SoundFile::read(*bytes);
        ASSERT_TRUE(sound);
        EXPECT_EQ(sound->channelCount(), 1u);
        EXPECT_EQ(sound->bitsPerChannel(), 16u);
        EXPECT_GT(sound->duration(), 0.03);
        EXPECT_LT(sound->duration(), 0.5);
    }
}

} // namespace
