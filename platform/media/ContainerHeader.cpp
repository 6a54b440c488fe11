/*
 * Inspects an opened container through libavformat and libavcodec structures. It recognises an ISO
 * base media file from its first box, fills in video picture sizes from codec extradata, decides
 * whether the header alone describes the streams, and finds the start time.
 * pictureSizeInCodecHeader runs a throwaway codec parser over a stream's extradata.
 * takePictureSizesFromCodecs writes what it finds into the container's parameters, which
 * describesStreams then reads, so calling it first can let a sizeless video stream count as
 * described.
 */
#include "media/ContainerHeader.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <algorithm>
#include <memory>
#include <optional>
#include <string_view>

namespace media {

namespace {

struct HeaderParserFree {
    void operator()(AVCodecParserContext* parser) const { av_parser_close(parser); }
};
struct HeaderCodecFree {
    void operator()(AVCodecContext* codec) const { avcodec_free_context(&codec); }
};

struct PictureSize {
    int width = 0;
    int height = 0;
};

// The picture size the codec's header in the stream's extradata gives, read by the codec's parser.
std::optional<PictureSize> pictureSizeInCodecHeader(const AVCodecParameters& parameters)
{
    // Gives no size when there is no extradata, or when a parser or context cannot be made
    // (av_parser_init returns null for a codec without a parser).
    if (!parameters.extradata || parameters.extradata_size <= 0)
        return std::nullopt;
    const std::unique_ptr<AVCodecParserContext, HeaderParserFree> parser(av_parser_init(parameters.codec_id));
    const std::unique_ptr<AVCodecContext, HeaderCodecFree> codec(avcodec_alloc_context3(nullptr));
    if (!parser || !codec || avcodec_parameters_to_context(codec.get(), &parameters) < 0)
        return std::nullopt;
    // The extradata is one whole unit: the parser reads the codec's header from it without waiting for more.
    parser->flags |= PARSER_FLAG_COMPLETE_FRAMES;
    std::uint8_t* unit = nullptr;
    int unitSize = 0;
    av_parser_parse2(parser.get(), codec.get(), &unit, &unitSize, parameters.extradata, parameters.extradata_size,
        AV_NOPTS_VALUE, AV_NOPTS_VALUE, 0);
    // The parser fills the codec's width and height only when it read a header; a value that is
    // not positive counts as none.
    if (codec->width <= 0 || codec->height <= 0)
        return std::nullopt;
    return PictureSize { codec->width, codec->height };
}

bool describesStream(const AVStream& stream)
{
    const AVCodecParameters& parameters = *stream.codecpar;
    // Video and audio streams both need an identified codec and a known start time.
    const bool known = parameters.codec_id != AV_CODEC_ID_NONE && stream.start_time != AV_NOPTS_VALUE;
    switch (parameters.codec_type) {
    case AVMEDIA_TYPE_VIDEO:
        return known && parameters.width > 0 && parameters.height > 0;
    case AVMEDIA_TYPE_AUDIO:
        return known && parameters.sample_rate > 0 && parameters.ch_layout.nb_channels > 0;
    default:
        // A stream the player does not use (subtitles, data) needs nothing.
        return true;
    }
}

bool isVideoOrAudio(const AVStream& stream)
{
    return stream.codecpar->codec_type == AVMEDIA_TYPE_VIDEO || stream.codecpar->codec_type == AVMEDIA_TYPE_AUDIO;
}

} // namespace

const AVInputFormat* ContainerHeader::formatNamedBy(std::span<const std::uint8_t> firstBytes)
{
    if (firstBytes.size() < kSignatureSize)
        return nullptr;
    // The first box: its size (big-endian, at least its own eight bytes), then its type.
    const std::uint32_t boxSize = (std::uint32_t { firstBytes[0] } << 24) | (std::uint32_t { firstBytes[1] } << 16)
        | (std::uint32_t { firstBytes[2] } << 8) | std::uint32_t { firstBytes[3] };
    const std::string_view boxType(reinterpret_cast<const char*>(firstBytes.data() + 4), 4);
    // For example, bytes 00 00 00 20 followed by "ftyp" give boxSize 32 and type ftyp, so the mp4
    // demuxer is returned. A size below 8, such as 0 or 1, is refused.
    if (boxSize < kSignatureSize || (boxType != "ftyp" && boxType != "moov"))
        return nullptr;
    // Looked up once and kept for later calls.
    static const AVInputFormat* const isoBaseMedia = av_find_input_format("mp4");
    return isoBaseMedia;
}

void ContainerHeader::takePictureSizesFromCodecs(AVFormatContext& container)
{
    for (unsigned i = 0; i < container.nb_streams; ++i) {
        AVCodecParameters& parameters = *container.streams[i]->codecpar;
        // Only video streams lacking a width or a height are filled, so an existing size is never
        // overwritten.
        if (parameters.codec_type != AVMEDIA_TYPE_VIDEO || (parameters.width > 0 && parameters.height > 0))
            continue;
        if (const auto size = pictureSizeInCodecHeader(parameters)) {
            parameters.width = size->width;
            parameters.height = size->height;
        }
    }
}

bool ContainerHeader::describesStreams(const AVFormatContext& container)
{
    // The check fails at once on the no-header flag, or on an unknown or non-positive duration.
    if ((container.ctx_flags & AVFMTCTX_NOHEADER) || container.duration == AV_NOPTS_VALUE || container.duration <= 0)
        return false;
    const std::span<AVStream* const> streams(container.streams, container.nb_streams);
    // At least one video or audio stream must exist, so a file holding only subtitle or data
    // streams fails. Every stream must also pass describesStream.
    return std::any_of(streams.begin(), streams.end(), [](const AVStream* stream) { return isVideoOrAudio(*stream); })
        && std::all_of(streams.begin(), streams.end(), [](const AVStream* stream) { return describesStream(*stream); });
}

std::int64_t ContainerHeader::startTime(const AVFormatContext& container)
{
    if (container.start_time != AV_NOPTS_VALUE)
        return container.start_time;
    std::optional<std::int64_t> earliest;
    for (unsigned i = 0; i < container.nb_streams; ++i) {
        const AVStream& stream = *container.streams[i];
        if (!isVideoOrAudio(stream) || stream.start_time == AV_NOPTS_VALUE)
            continue;
        // Stream start times are rescaled to AV_TIME_BASE units: 900 ticks at 1/90000 gives 10000.
        const std::int64_t start = av_rescale_q(stream.start_time, stream.time_base, av_get_time_base_q());
        earliest = earliest ? std::min(*earliest, start) : start;
    }
    return earliest.value_or(0);
}

} // namespace media
