#pragma once
// What a movie's container tells before its first packet is read, so that opening it reads no more than
// that when it can:
// - the container its first bytes name beyond doubt: an ISO base media file (MP4, MOV, 3GP) opens with a
//   "ftyp" or "moov" box; other bytes are left to the media library's probe of every container it knows;
// - whether its header describes every stream the player may use: for each video and audio stream its
//   codec, the time it starts at, for video its picture size, for audio its sample rate and channels; and
//   the movie's duration. A container whose streams show up only in its packets never does. When the header
//   does, nothing of the stream itself need be read and decoded to learn them (the library's stream
//   analysis);
// - the picture size a header leaves to the codec (MPEG-4 video in an MP4 does), read from the codec's own
//   header in the stream's extradata when the codec's parser reads one;
// - the time the movie starts at.
// Pure functions of the bytes or the opened container; any thread, one container at a time.

#include <cstdint>
#include <span>

struct AVFormatContext;
struct AVInputFormat;

namespace media {

class ContainerHeader {
public:
    ContainerHeader() = delete;

    // The container the first bytes name beyond doubt; null when the library's probe must tell.
    static const AVInputFormat* formatNamedBy(std::span<const std::uint8_t> firstBytes);
    // How many first bytes formatNamedBy() looks at.
    static constexpr std::size_t kSignatureSize = 8;

    // Gives each video stream without a picture size the one its codec's header holds, when it holds one.
    static void takePictureSizesFromCodecs(AVFormatContext& container);
    // Whether the header described every video and audio stream, and the duration (see above).
    static bool describesStreams(const AVFormatContext& container);
    // The time the movie starts at, in AV_TIME_BASE units: the container's, else the earliest start of its
    // video and audio streams; 0 when nothing tells.
    static std::int64_t startTime(const AVFormatContext& container);
};

} // namespace media
