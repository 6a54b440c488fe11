// A movie in any container the player reads opens with its streams, its duration and its picture size, and
// plays its frames at their times from its start: an MP4 named by its first bytes or probed by the media
// library, and containers whose headers leave out what only the stream itself tells. Only in those last ones
// is the start of the stream decoded to learn it.

#include "MoviePlayerFixture.h"

#include "foundation/FileIO.h"
#include "media/MovieAddress.h"
#include "media/MovieInput.h"
#include "media/MoviePlayerController.h"

#include <gtest/gtest.h>

extern "C" {
#include <libavformat/avformat.h>
#include <libavformat/avio.h>
#include <libavutil/pixfmt.h>
}

#include <cstring>
#include <memory>

namespace {

using media::MovieFinishReason;

struct InputClose {
    void operator()(AVFormatContext* container) const { avformat_close_input(&container); }
};
struct OutputFree {
    void operator()(AVFormatContext* container) const
    {
        if (container->pb)
            avio_closep(&container->pb);
        avformat_free_context(container);
    }
};
struct RemuxPacketFree {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};

// How a movie is written into another container.
struct Remuxing {
    const char* format;
    // Seconds added to every time: the movie starts that late.
    double startSeconds = 0;
    // Whether each key frame carries the codec's header in front, for a container that keeps none of its own.
    bool codecHeaderInKeyFrames = false;
};

// The codec's header put in front of the packet's data.
bool prependCodecHeader(AVPacket& packet, const AVCodecParameters& parameters)
{
    const int size = packet.size;
    if (av_grow_packet(&packet, parameters.extradata_size) < 0)
        return false;
    std::memmove(packet.data + parameters.extradata_size, packet.data, static_cast<std::size_t>(size));
    std::memcpy(packet.data, parameters.extradata, static_cast<std::size_t>(parameters.extradata_size));
    return true;
}

// Writes the packets of the movie file into a container of another kind; false when the library cannot.
bool remux(const std::string& from, const std::string& to, const Remuxing& how)
{
    AVFormatContext* opened = nullptr;
    if (avformat_open_input(&opened, from.c_str(), nullptr, nullptr) < 0)
        return false;
    const std::unique_ptr<AVFormatContext, InputClose> input(opened);
    AVFormatContext* made = nullptr;
    if (avformat_find_stream_info(input.get(), nullptr) < 0 || avformat_alloc_output_context2(&made, nullptr, how.format, to.c_str()) < 0)
        return false;
    const std::unique_ptr<AVFormatContext, OutputFree> output(made);
    for (unsigned i = 0; i < input->nb_streams; ++i) {
        AVStream* stream = avformat_new_stream(output.get(), nullptr);
        if (!stream || avcodec_parameters_copy(stream->codecpar, input->streams[i]->codecpar) < 0)
            return false;
        stream->codecpar->codec_tag = 0;
        stream->time_base = input->streams[i]->time_base;
    }
    if (avio_open(&output->pb, to.c_str(), AVIO_FLAG_WRITE) < 0 || avformat_write_header(output.get(), nullptr) < 0)
        return false;
    const std::unique_ptr<AVPacket, RemuxPacketFree> packet(av_packet_alloc());
    while (packet && av_read_frame(input.get(), packet.get()) >= 0) {
        const int index = packet->stream_index;
        const AVRational timeBase = output->streams[index]->time_base;
        av_packet_rescale_ts(packet.get(), input->streams[index]->time_base, timeBase);
        const std::int64_t delay = av_rescale_q(static_cast<std::int64_t>(how.startSeconds * AV_TIME_BASE), av_get_time_base_q(), timeBase);
        packet->pts += delay;
        packet->dts += delay;
        packet->pos = -1;
        if (how.codecHeaderInKeyFrames && (packet->flags & AV_PKT_FLAG_KEY) && !prependCodecHeader(*packet, *input->streams[index]->codecpar))
            return false;
        if (av_interleaved_write_frame(output.get(), packet.get()) < 0)
            return false;
    }
    return packet && av_write_trailer(output.get()) >= 0;
}

class MovieInputTest : public media_testing::MoviePlayerFixture {
protected:
    // The film clip written into another container, in a file of the test's scratch folder.
    std::string filmIn(const Remuxing& how, const std::string& name)
    {
        const std::string path = container().scratch() + "/" + name;
        EXPECT_TRUE(remux(clipPath("film.mp4"), path, how)) << name;
        return path;
    }

    // The film clip whose first box is renamed a free box: the file names no container, and the media
    // library's probe finds the MP4 after it.
    std::string filmWithoutItsFileType()
    {
        std::string bytes = clipBytes("film.mp4");
        EXPECT_EQ(bytes.substr(4, 4), "ftyp");
        bytes.replace(4, 4, "free");
        const std::string path = container().scratch() + "/free.mp4";
        EXPECT_TRUE(ns::writeFileAtomically(path, bytes));
        return path;
    }
};

TEST_F(MovieInputTest, TheFilmPlaysFromItsFirstFrameInEveryContainer)
{
    struct Case {
        std::string what;
        std::string address;
        double duration;
        double durationSlack; // where the container only estimates the duration
    };
    const std::vector<Case> cases = {
        { "an MP4 file", clipPath("film.mp4"), 4.0, 0 },
        { "an MP4 over HTTP", clipURL("film.mp4"), 4.0, 0 },
        { "an MP4 whose first box names nothing", filmWithoutItsFileType(), 4.0, 0 },
        // The file's own duration counts the wait before its first frame.
        { "an MP4 starting late", filmIn({ "mp4", 1.5 }, "late.mp4"), 5.5, 0 },
        { "Matroska", filmIn({ "matroska" }, "film.mkv"), 4.0, 0.001 },
        { "MPEG-TS starting late", filmIn({ "mpegts", 1.5, true }, "late.ts"), 4.0, 0.15 },
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        auto player = makePlayer(test.address);
        ASSERT_TRUE(startPlaying(*player));
        EXPECT_NEAR(player->duration(), test.duration, test.durationSlack);
        EXPECT_EQ(player->naturalSize(), (ui::Size { 160, 120 }));
        ASSERT_TRUE(spinUntil([&] { return player->playableDuration() > 0; }, "the first packet is handed over"));
        const auto first = player->frameAtCurrentTime();
        ASSERT_TRUE(first);
        EXPECT_EQ(numberShown(*first), 0);

        ASSERT_TRUE(playFor(*player, 2.0));
        const auto later = player->frameAtCurrentTime();
        ASSERT_TRUE(later);
        EXPECT_EQ(numberShown(*later), 20);
        advance(test.duration);
        ASSERT_TRUE(spinUntilFinished(*player));
        EXPECT_EQ(player->finishReason(), MovieFinishReason::PlaybackEnded);
    }
}

TEST_F(MovieInputTest, TheStreamIsDecodedToLearnItOnlyWhenTheHeaderLeavesSomethingOut)
{
    struct Case {
        std::string what;
        std::string path;
        const char* format;
        bool decoded;
    };
    const std::vector<Case> cases = {
        { "an MP4, named by its first bytes", clipPath("film-hd.mp4"), "mov,mp4,m4a,3gp,3g2,mj2", false },
        { "an MP4, probed", filmWithoutItsFileType(), "mov,mp4,m4a,3gp,3g2,mj2", false },
        { "Matroska, which does not tell where its streams start", filmIn({ "matroska" }, "film.mkv"), "matroska,webm", true },
        { "MPEG-TS, whose streams show up in its packets", filmIn({ "mpegts", 0, true }, "film.ts"), "mpegts", true },
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        media::MovieInput input;
        ASSERT_EQ(input.open(*media::MovieAddress::of(test.path), AVIOInterruptCB {}, 1'000'000), 0);
        const AVFormatContext& opened = *input.container();
        EXPECT_STREQ(opened.iformat->name, test.format);
        ASSERT_EQ(opened.nb_streams, 1u);
        const AVCodecParameters& video = *opened.streams[0]->codecpar;
        EXPECT_GT(video.width, 0);
        // Only a decoded picture tells its pixel format.
        EXPECT_EQ(video.format != AV_PIX_FMT_NONE, test.decoded);
    }
}

} // namespace
