// What a container tells before its first packet: the container its first bytes name, whether its header
// describes every stream the player may use, the picture size a codec's own header gives, and the time the
// movie starts at.

#include "media/ContainerHeader.h"

#include <gtest/gtest.h>

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
}

#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace {

using media::ContainerHeader;

// Releases contexts built by hand with avformat_alloc_context; contexts from avformat_open_input
// use OpenedClose instead.
struct ContainerFree {
    void operator()(AVFormatContext* container) const { avformat_free_context(container); }
};
struct OpenedClose {
    // avformat_close_input takes the pointer's address so it can null it, so the parameter's own
    // copy is passed.
    void operator()(AVFormatContext* container) const { avformat_close_input(&container); }
};
using BuiltContainer = std::unique_ptr<AVFormatContext, ContainerFree>;

// A container as a demuxer leaves it after reading a header: one complete video stream of 160 x 120 that
// starts at 0, and a duration of four seconds but no start of its own, which each case then changes.
BuiltContainer headerOfOneVideo()
{
    BuiltContainer container(avformat_alloc_context());
    AVStream* video = avformat_new_stream(container.get(), nullptr);
    video->codecpar->codec_type = AVMEDIA_TYPE_VIDEO;
    video->codecpar->codec_id = AV_CODEC_ID_MPEG4;
    video->codecpar->width = 160;
    video->codecpar->height = 120;
    // Times of this stream count in 1/10240 seconds.
    video->time_base = AVRational { 1, 10240 };
    video->start_time = 0;
    // The duration is in AV_TIME_BASE units, microseconds: 4 s is 4,000,000.
    container->duration = 4 * AV_TIME_BASE;
    // No start of the container's own, so startTime has to look at the streams.
    container->start_time = AV_NOPTS_VALUE;
    return container;
}

AVStream& addStream(AVFormatContext& container, AVMediaType type, AVCodecID codec)
{
    AVStream* stream = avformat_new_stream(&container, nullptr);
    stream->codecpar->codec_type = type;
    stream->codecpar->codec_id = codec;
    // Added streams count in milliseconds and start at 0 unless a case changes that.
    stream->time_base = AVRational { 1, 1000 };
    stream->start_time = 0;
    return *stream;
}

void addStereoAudio(AVFormatContext& container, int sampleRate)
{
    AVCodecParameters& audio = *addStream(container, AVMEDIA_TYPE_AUDIO, AV_CODEC_ID_AAC).codecpar;
    audio.sample_rate = sampleRate;
    // Two channels in the default layout; the rate is the caller's, and 0 makes an audio stream
    // without its rate.
    av_channel_layout_default(&audio.ch_layout, 2);
}

TEST(ContainerHeader, AnISOBaseMediaFirstBoxNamesTheContainerAndNothingElseDoes)
{
    struct Case {
        std::string what;
        std::string bytes;
        bool named;
    };
    // Strings are built with explicit lengths so the leading zero bytes of box sizes are kept;
    // constructing from a plain char pointer would stop at the first zero.
    const std::vector<Case> cases = {
        { "a file-type box", std::string("\0\0\0\x18" "ftypisom", 8), true },
        { "a movie box first", std::string("\0\0\x04\x00" "moov", 8), true },
        { "a file-type box whose size is less than its header", std::string("\0\0\0\x04" "ftypisom", 8), false },
        { "a media-data box first", std::string("\0\0\x10\x00" "mdat", 8), false },
        { "too few bytes", std::string("\0\0\0\x18" "fty", 7), false },
        { "an HTML page", "<!DOCTYPE html>", false },
        { "Matroska", std::string("\x1a\x45\xdf\xa3\x9f\x42\x86\x81", 8), false },
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        const auto* format = ContainerHeader::formatNamedBy(
            std::span(reinterpret_cast<const std::uint8_t*>(test.bytes.data()), test.bytes.size()));
        // A size of 4 is less than the 8 bytes of size and type, and an mdat box first is refused
        // though well formed, so only the ftyp and moov boxes name the container here.
        ASSERT_EQ(format != nullptr, test.named);
        if (format) {
            // Every named case gives the same demuxer, known by this comma-separated name.
            EXPECT_STREQ(format->name, "mov,mp4,m4a,3gp,3g2,mj2");
        }
    }
}

TEST(ContainerHeader, TheHeaderDescribesTheStreamsOnlyWhenNothingThePlayerNeedsIsMissing)
{
    struct Case {
        std::string what;
        std::function<void(AVFormatContext&)> change;
        bool describes;
    };
    // Subtitles are left out beside video, yet a header of subtitles alone does not describe the
    // streams; AVFMTCTX_NOHEADER also makes it fail, since streams may still appear in the
    // packets.
    const std::vector<Case> cases = {
        { "a video with its codec and size", [](AVFormatContext&) {}, true },
        { "with audio of a known rate and channels", [](AVFormatContext& c) { addStereoAudio(c, 44100); }, true },
        { "with subtitles, which the player leaves out", [](AVFormatContext& c) { addStream(c, AVMEDIA_TYPE_SUBTITLE, AV_CODEC_ID_NONE); }, true },
        { "a video without its size", [](AVFormatContext& c) { c.streams[0]->codecpar->height = 0; }, false },
        { "a video of no known codec", [](AVFormatContext& c) { c.streams[0]->codecpar->codec_id = AV_CODEC_ID_NONE; }, false },
        { "a video whose start is not told", [](AVFormatContext& c) { c.streams[0]->start_time = AV_NOPTS_VALUE; }, false },
        { "audio without its rate", [](AVFormatContext& c) { addStereoAudio(c, 0); }, false },
        { "no duration", [](AVFormatContext& c) { c.duration = AV_NOPTS_VALUE; }, false },
        { "streams that show up in the packets", [](AVFormatContext& c) { c.ctx_flags |= AVFMTCTX_NOHEADER; }, false },
        { "subtitles alone", [](AVFormatContext& c) { c.streams[0]->codecpar->codec_type = AVMEDIA_TYPE_SUBTITLE; }, false },
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        // A fresh header for each case, so each change is judged against the complete one-video
        // header alone.
        const auto container = headerOfOneVideo();
        test.change(*container);
        EXPECT_EQ(ContainerHeader::describesStreams(*container), test.describes);
    }
}

TEST(ContainerHeader, APictureSizeLeftToTheCodecIsReadFromTheCodecsHeader)
{
    // The clips' MPEG-4 video leaves its size to the codec's header, which the stream's extradata holds.
    for (const auto& [clip, width, height] : { std::tuple { "film.mp4", 160, 120 }, std::tuple { "film-hd.mp4", 320, 240 } }) {
        SCOPED_TRACE(clip);
        AVFormatContext* opened = nullptr;
        ASSERT_GE(avformat_open_input(&opened, (std::string(ZELVANO_CLIPS_DIR) + "/" + clip).c_str(), nullptr, nullptr), 0);
        // Opened by avformat_open_input, so it is closed with OpenedClose.
        const std::unique_ptr<AVFormatContext, OpenedClose> container(opened);
        const AVCodecParameters& video = *container->streams[0]->codecpar;
        ASSERT_EQ(video.width, 0) << "the container leaves the size out";
        // Fills width and height from each stream's extradata, 160 x 120 and 320 x 240 for the two
        // clips, after which the header counts as complete.
        ContainerHeader::takePictureSizesFromCodecs(*container);
        EXPECT_EQ(video.width, width);
        EXPECT_EQ(video.height, height);
        EXPECT_TRUE(ContainerHeader::describesStreams(*container));
    }

    // Without a codec header nothing is made up, and a size the container gave stays.
    const auto container = headerOfOneVideo();
    // A second MPEG-4 video with neither extradata nor a size.
    addStream(*container, AVMEDIA_TYPE_VIDEO, AV_CODEC_ID_MPEG4);
    container->streams[0]->codecpar->width = 100;
    ContainerHeader::takePictureSizesFromCodecs(*container);
    EXPECT_EQ(container->streams[0]->codecpar->width, 100);
    EXPECT_EQ(container->streams[1]->codecpar->width, 0);
    // The second stream still has no size, so the header is incomplete.
    EXPECT_FALSE(ContainerHeader::describesStreams(*container));
}

TEST(ContainerHeader, TheMovieStartsWhereTheContainerSaysElseAtItsEarliestStream)
{
    const auto container = headerOfOneVideo();
    container->streams[0]->start_time = AV_NOPTS_VALUE;
    // With no start anywhere, the movie starts at 0.
    EXPECT_EQ(ContainerHeader::startTime(*container), 0) << "nothing tells";
    container->streams[0]->start_time = 20480; // 2 s in 1/10240
    addStream(*container, AVMEDIA_TYPE_AUDIO, AV_CODEC_ID_AAC).start_time = 1500;
    addStream(*container, AVMEDIA_TYPE_SUBTITLE, AV_CODEC_ID_NONE);
    // Video 20480 of 1/10240 is 2,000,000 microseconds and audio 1500 of 1/1000 is 1,500,000; the
    // subtitle starts at 0 yet is not counted, so the result is 1,500,000.
    EXPECT_EQ(ContainerHeader::startTime(*container), 1'500'000) << "the earliest video or audio stream";
    container->start_time = 1'400'000;
    // Once set, the container's own start wins over its streams, even though it is earlier than
    // all of them.
    EXPECT_EQ(ContainerHeader::startTime(*container), 1'400'000) << "the container's own";
}

} // namespace
