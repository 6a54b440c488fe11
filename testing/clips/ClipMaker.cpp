// Makes one test clip: an MP4 of MPEG-4 video made with libavcodec's own encoder, each frame showing its frame
// number, a label and a progress bar (ClipFace.h). The index is written before the media data, so that a
// player reading over HTTP has the streams and the duration after the first bytes. The output is bit-exact
// (the same clip on every build) and written under a temporary name, then renamed into place.
//
// Usage: make-test-clip OUTPUT --seconds S --size WxH --fps N --label TEXT

#include "ClipFace.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
#include <libavutil/frame.h>
#include <libavutil/log.h>
#include <libavutil/opt.h>
}

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace {

// Command-line values; a number left at 0 means its option was not given, which readSettings
// rejects, while an empty label simply draws no letters.
struct Settings {
    std::string output;
    int seconds = 0;
    int width = 0;
    int height = 0;
    int fps = 0;
    std::string label;
};

// One colour as its luma and two chroma values, written into the three planes of a 4:2:0 frame.
struct YUV {
    std::uint8_t y, u, v;
};

// Ground luma 40 and digit luma 235 lie on either side of the 128 threshold that readFrameNumber
// uses, so lit and unlit segments still read apart after lossy encoding.
constexpr YUV kGround { 40, 150, 110 };
constexpr YUV kDigitColour { 235, 128, 128 };
constexpr YUV kLabelColour { 210, 16, 146 };
constexpr YUV kTrackColour { 70, 128, 128 };
constexpr YUV kBarColour { 145, 54, 34 };
// Frames between two key frames: one a second at the clips' rates, so a picture needs little decoding.
constexpr int kKeyFrameInterval = 10;

// The 5 x 7 letters a label may use, one row of five dots per byte (the top bit of five first).
const std::map<char, std::array<std::uint8_t, 7>>& labelLetters()
{
    // Built once on first use and shared by readSettings' letter check and drawLabel's drawing.
    static const std::map<char, std::array<std::uint8_t, 7>> letters = {
        { '0', { 0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E } }, { '1', { 0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E } },
        { '2', { 0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F } }, { '3', { 0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E } },
        { '4', { 0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02 } }, { '5', { 0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E } },
        { '6', { 0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E } }, { '7', { 0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08 } },
        { '8', { 0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E } }, { '9', { 0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C } },
        { 'D', { 0x1C, 0x12, 0x11, 0x11, 0x11, 0x12, 0x1C } }, { 'F', { 0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10 } },
        { 'H', { 0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11 } },
    };
    return letters;
}

// Makes a unique_ptr deleter from the libav free functions that take the address of a pointer;
// Free gets the address of the deleter's own copy.
template <class T, void (*Free)(T**)>
struct FreeWith {
    void operator()(T* p) const { Free(&p); }
};
using CodecContext = std::unique_ptr<AVCodecContext, FreeWith<AVCodecContext, avcodec_free_context>>;
using Frame = std::unique_ptr<AVFrame, FreeWith<AVFrame, av_frame_free>>;
using Packet = std::unique_ptr<AVPacket, FreeWith<AVPacket, av_packet_free>>;

// Closes the file only if avio_open opened it, then frees the context; it also runs on makeClip's
// early returns, so a half-written file is closed before main removes it.
struct OutputCloser {
    void operator()(AVFormatContext* context) const
    {
        if (context->pb)
            avio_closep(&context->pb);
        avformat_free_context(context);
    }
};
using Output = std::unique_ptr<AVFormatContext, OutputCloser>;

// Prints one line to stderr, adding libav's error text only for a non-zero code, and returns 1 so
// callers can return its result directly.
int fail(const std::string& what, int error = 0)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    if (error != 0)
        av_strerror(error, text, sizeof text);
    std::fprintf(stderr, "make-test-clip: %s%s%s\n", what.c_str(), error != 0 ? ": " : "", text);
    return 1;
}

// Paints a box in the frame's three planes (the colour planes at half resolution).
void fillBox(AVFrame& frame, const clips::Box& box, YUV colour)
{
    // The box is clipped to the frame, so a box partly outside is drawn in part. Each chroma
    // sample covers 2 x 2 luma pixels, so x from 0 to 3 writes chroma columns 0 and 1.
    for (int y = std::max(0, box.y); y < std::min(frame.height, box.y + box.height); ++y) {
        for (int x = std::max(0, box.x); x < std::min(frame.width, box.x + box.width); ++x) {
            frame.data[0][y * frame.linesize[0] + x] = colour.y;
            frame.data[1][(y / 2) * frame.linesize[1] + x / 2] = colour.u;
            frame.data[2][(y / 2) * frame.linesize[2] + x / 2] = colour.v;
        }
    }
}

// Each letter is 5 x 7 dots, with bit 0x10 the leftmost column. The next letter starts six dots
// further right, which leaves one empty dot column; at height 240 a dot is 6 pixels and letters
// start 36 pixels apart.
void drawLabel(AVFrame& frame, const std::string& label)
{
    const clips::Box dot = clips::labelDot(frame.width, frame.height);
    int left = dot.x;
    for (char letter : label) {
        // readSettings admits only letters in the table, so this lookup finds each letter of a
        // checked label.
        const auto& rows = labelLetters().at(letter);
        for (int row = 0; row < 7; ++row) {
            for (int column = 0; column < 5; ++column) {
                if (rows[static_cast<std::size_t>(row)] & (0x10 >> column))
                    fillBox(frame, { left + column * dot.width, dot.y + row * dot.height, dot.width, dot.height }, kLabelColour);
            }
        }
        left += 6 * dot.width;
    }
}

// Later boxes paint over earlier ones, so the ground comes first and the bar last, over its track.
void drawFrame(AVFrame& frame, int number, int frameCount, const std::string& label)
{
    fillBox(frame, { 0, 0, frame.width, frame.height }, kGround);
    int rest = number;
    // Digits are taken from the right: 42 puts 2 at index 2, 4 at index 1 and 0 at index 0,
    // showing 042. A number above 999 shows only its last three digits.
    for (int index = clips::kNumberDigits - 1; index >= 0; --index) {
        const std::uint8_t lit = clips::kDigitSegments[static_cast<std::size_t>(rest % 10)];
        rest /= 10;
        const auto segments = clips::segmentBoxes(clips::numberDigitBox(frame.width, frame.height, index));
        for (std::size_t s = 0; s < segments.size(); ++s) {
            if (lit & (1u << s))
                fillBox(frame, segments[s], kDigitColour);
        }
    }
    drawLabel(frame, label);
    clips::Box track = clips::progressTrack(frame.width, frame.height);
    fillBox(frame, track, kTrackColour);
    // The bar covers the frames shown so far, this one included: with 100 frames at width 320,
    // frame 0 gets 3 pixels and frame 99 the full 320.
    track.width = frame.width * (number + 1) / frameCount;
    fillBox(frame, track, kBarColour);
}

// Sends the frame (or, for null, the end) to the encoder and writes every packet it gives.
int encode(AVCodecContext& encoder, AVFrame* frame, AVFormatContext& output, AVStream& stream)
{
    // After each send the encoder is drained: EAGAIN means it wants more input, EOF follows the
    // null flush, and both end the loop with success.
    int error = avcodec_send_frame(&encoder, frame);
    if (error < 0)
        return fail("cannot encode a frame", error);
    Packet packet(av_packet_alloc());
    for (;;) {
        error = avcodec_receive_packet(&encoder, packet.get());
        if (error == AVERROR(EAGAIN) || error == AVERROR_EOF)
            return 0;
        if (error < 0)
            return fail("cannot encode a frame", error);
        // Each frame lasts one tick of the encoder's clock, so that the file's duration counts the last one.
        if (packet->duration == 0)
            packet->duration = 1;
        // Packets carry encoder ticks of 1/fps; avformat_write_header may have given the stream
        // another time base, so the timestamps are rescaled to it.
        av_packet_rescale_ts(packet.get(), encoder.time_base, stream.time_base);
        packet->stream_index = stream.index;
        error = av_interleaved_write_frame(&output, packet.get());
        if (error < 0)
            return fail("cannot write a packet", error);
    }
}

// Order matters here: the encoder is opened before its parameters are copied to the stream, and
// the file is opened and the header written before any packet. Each failure returns 1 and leaves
// the unique_ptrs to free what was made.
int makeClip(const Settings& settings, const std::string& path)
{
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
    if (!codec)
        return fail("no MPEG-4 encoder in libavcodec");
    AVFormatContext* made = nullptr;
    int error = avformat_alloc_output_context2(&made, nullptr, "mp4", path.c_str());
    if (error < 0)
        return fail("cannot make an MP4 output", error);
    Output output(made);
    // Bit-exact flags on both the muxer and the encoder keep run-dependent fields out of the
    // output, so the same settings give the same bytes.
    output->flags |= AVFMT_FLAG_BITEXACT;

    CodecContext encoder(avcodec_alloc_context3(codec));
    encoder->width = settings.width;
    encoder->height = settings.height;
    encoder->pix_fmt = AV_PIX_FMT_YUV420P;
    // One tick per frame, so frame n gets timestamp n.
    encoder->time_base = AVRational { 1, settings.fps };
    encoder->framerate = AVRational { settings.fps, 1 };
    encoder->gop_size = kKeyFrameInterval;
    // With no B-frames, packets leave the encoder in display order.
    encoder->max_b_frames = 0;
    // A fixed, fine quantiser: the digits stay sharp enough to read back from decoded pixels.
    encoder->flags |= AV_CODEC_FLAG_QSCALE | AV_CODEC_FLAG_BITEXACT;
    // With AV_CODEC_FLAG_QSCALE the encoder uses global_quality as a fixed quantiser, here 2
    // expressed in lambda units.
    encoder->global_quality = FF_QP2LAMBDA * 2;
    // MP4 keeps codec headers in the stream's extradata instead of in the packets, which the muxer
    // signals with this flag.
    if (output->oformat->flags & AVFMT_GLOBALHEADER)
        encoder->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    error = avcodec_open2(encoder.get(), codec, nullptr);
    if (error < 0)
        return fail("cannot open the MPEG-4 encoder", error);

    AVStream* stream = avformat_new_stream(output.get(), nullptr);
    if (!stream)
        return fail("cannot add the video stream");
    stream->time_base = encoder->time_base;
    error = avcodec_parameters_from_context(stream->codecpar, encoder.get());
    if (error < 0)
        return fail("cannot describe the video stream", error);

    error = avio_open(&output->pb, path.c_str(), AVIO_FLAG_WRITE);
    if (error < 0)
        return fail("cannot write " + path, error);
    AVDictionary* options = nullptr;
    // faststart makes the muxer rewrite the file at the trailer so the index comes before the
    // media data.
    av_dict_set(&options, "movflags", "+faststart", 0);
    error = avformat_write_header(output.get(), &options);
    av_dict_free(&options);
    if (error < 0)
        return fail("cannot write the header", error);

    Frame frame(av_frame_alloc());
    frame->format = encoder->pix_fmt;
    frame->width = settings.width;
    frame->height = settings.height;
    // Alignment 0 lets libav choose, so linesize may be wider than the picture, which is why
    // fillBox indexes rows by linesize.
    error = av_frame_get_buffer(frame.get(), 0);
    if (error < 0)
        return fail("cannot make a frame", error);
    // For example, 10 seconds at 10 fps gives 100 frames, numbered 0 to 99.
    const int frameCount = settings.seconds * settings.fps;
    for (int number = 0; number < frameCount; ++number) {
        // The encoder may still hold a reference to the previous picture's buffer, so the frame is
        // made writable again before drawing over it.
        error = av_frame_make_writable(frame.get());
        if (error < 0)
            return fail("cannot write into a frame", error);
        drawFrame(*frame, number, frameCount, settings.label);
        frame->pts = number;
        if (encode(*encoder, frame.get(), *output, *stream) != 0)
            return 1;
    }
    // A null frame flushes the encoder's last packets; the trailer can be written only after them.
    if (encode(*encoder, nullptr, *output, *stream) != 0)
        return 1;
    error = av_write_trailer(output.get());
    if (error < 0)
        return fail("cannot finish the file", error);
    return 0;
}

// Accepts a whole decimal number from 1 to 10000 only: "12" passes, while "12x", "", "0" and "-3"
// fail. value is left unchanged on failure.
bool positive(const char* text, int& value)
{
    char* end = nullptr;
    const long number = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || number <= 0 || number > 10000)
        return false;
    value = static_cast<int>(number);
    return true;
}

// Reads the output path, then name-value pairs. An unknown name or a bad value fails, and a
// repeated option keeps its last value.
bool readSettings(int argc, char** argv, Settings& settings)
{
    if (argc < 2)
        return false;
    settings.output = argv[1];
    for (int i = 2; i + 1 < argc; i += 2) {
        const std::string_view name = argv[i];
        const char* value = argv[i + 1];
        if (name == "--seconds" && positive(value, settings.seconds))
            continue;
        if (name == "--fps" && positive(value, settings.fps))
            continue;
        if (name == "--label") {
            settings.label = value;
            continue;
        }
        if (name == "--size") {
            const std::string size = value;
            const auto x = size.find('x');
            if (x != std::string::npos && positive(size.substr(0, x).c_str(), settings.width)
                && positive(size.substr(x + 1).c_str(), settings.height))
                continue;
        }
        return false;
    }
    // An even argc means no name lacks its value. All four numbers must have been given. The sides
    // must be even because the colour planes have half resolution: 320x240 passes, 321x240 fails.
    if (argc % 2 != 0 || settings.seconds == 0 || settings.fps == 0 || settings.width % 2 != 0 || settings.height % 2 != 0
        || settings.width == 0 || settings.height == 0)
        return false;
    // Every label letter must be one drawLabel can draw.
    for (char letter : settings.label) {
        if (!labelLetters().contains(letter))
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    // Only failures are worth a line in the build's output.
    av_log_set_level(AV_LOG_ERROR);
    Settings settings;
    if (!readSettings(argc, argv, settings)) {
        // Exits with 2 for bad arguments, apart from the 1 of a failed clip.
        std::fprintf(stderr, "usage: make-test-clip OUTPUT --seconds S --size WxH (even sides) --fps N --label TEXT "
                             "(digits, D, F, H)\n");
        return 2;
    }
    // The clip is made under a side name and renamed only when complete, so OUTPUT never holds a
    // half-made clip; the side file is removed on either failure.
    const std::string partial = settings.output + ".partial.mp4";
    if (makeClip(settings, partial) != 0) {
        std::remove(partial.c_str());
        return 1;
    }
    if (std::rename(partial.c_str(), settings.output.c_str()) != 0) {
        std::remove(partial.c_str());
        return fail("cannot rename the clip into place");
    }
    return 0;
}
