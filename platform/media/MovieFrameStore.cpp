/*
 * Holds a video stream's codec parameters, and the packets since its last key frame, under one
 * mutex, and decodes on request the frame for a given time. setStream copies the parameters and
 * empties the packets; add clones each packet and restarts the list at every key frame. frameAt
 * copies everything under the lock, then works on the caller's thread: it opens a fresh
 * single-threaded decoder, feeds it all the packets and drains it. FramePicker keeps the best
 * frame by time, and libswscale converts that frame to packed RGB.
 */
#include "media/MovieFrameStore.h"

#include "foundation/Log.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/frame.h>
#include <libswscale/swscale.h>
}

namespace media {

namespace {

// A frame counts as shown at a position up to this much before its time (timestamps rounded to ticks).
constexpr double kFrameTimeSlack = 1e-6;

struct DecoderFree {
    void operator()(AVCodecContext* context) const { avcodec_free_context(&context); }
};
struct FrameFree {
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
struct ScalerFree {
    void operator()(SwsContext* scaler) const { sws_freeContext(scaler); }
};
using Decoder = std::unique_ptr<AVCodecContext, DecoderFree>;
using Frame = std::unique_ptr<AVFrame, FrameFree>;
using Scaler = std::unique_ptr<SwsContext, ScalerFree>;

// Keeps, of the frames a decoder gives, the one shown at a position (see frameAt).
class FramePicker {
public:
    FramePicker(double position, AVRational timeBase, std::int64_t startTick)
        : m_position(position), m_timeBase(timeBase), m_startTick(startTick)
    {
    }

    // Takes every frame the decoder has ready.
    void takeFrom(AVCodecContext& decoder)
    {
        Frame frame(av_frame_alloc());
        // Frames are received until the decoder has none ready, and a failed allocation also ends
        // the loop. The spare frame is reused after an unref, and is replaced only when it became
        // the new best.
        while (frame && avcodec_receive_frame(&decoder, frame.get()) == 0) {
            const double time = timeOf(*frame);
            if (!m_best || better(time)) {
                m_best = std::move(frame);
                m_bestTime = time;
                frame.reset(av_frame_alloc());
            } else {
                av_frame_unref(frame.get());
            }
        }
    }

    const AVFrame* best() const { return m_best.get(); }
    double bestTime() const { return m_bestTime; }

private:
    double timeOf(const AVFrame& frame) const
    {
        // A frame without a timestamp is placed at the start tick, which is time 0. Otherwise
        // 180000 ticks, with start tick 90000 at 1/90000, gives 1.0 second.
        const std::int64_t tick = frame.best_effort_timestamp != AV_NOPTS_VALUE ? frame.best_effort_timestamp : m_startTick;
        return static_cast<double>(tick - m_startTick) * av_q2d(m_timeBase);
    }

    // Whether a frame at `time` is the better answer: the latest not after the position, or, while none is,
    // the earliest.
    bool better(double time) const
    {
        const bool shown = time <= m_position + kFrameTimeSlack;
        const bool bestShown = m_bestTime <= m_position + kFrameTimeSlack;
        // Example at position 2.0: frames at 1.0, 2.5 and 1.9 keep 1.0, skip 2.5 because a shown
        // frame beats a later one, then take 1.9. Frames at 3 and 2.5 alone keep 2.5.
        if (shown != bestShown)
            return shown;
        // Among shown frames an equal time replaces the kept frame; among later frames it does
        // not.
        return shown ? time >= m_bestTime : time < m_bestTime;
    }

    double m_position;
    AVRational m_timeBase;
    std::int64_t m_startTick;
    Frame m_best;
    double m_bestTime = 0;
};

std::optional<MovieFrame> rgbFrame(const AVFrame& frame, double time)
{
    if (frame.width <= 0 || frame.height <= 0)
        return std::nullopt;
    // Source and target sizes are the same, so only the pixel format changes, to RGB24, and point
    // sampling suffices.
    Scaler scaler(sws_getContext(frame.width, frame.height, static_cast<AVPixelFormat>(frame.format), frame.width, frame.height,
        AV_PIX_FMT_RGB24, SWS_POINT, nullptr, nullptr, nullptr));
    if (!scaler)
        return std::nullopt;
    MovieFrame picture;
    picture.width = frame.width;
    picture.height = frame.height;
    picture.time = time;
    picture.rgb.resize(static_cast<std::size_t>(frame.width) * static_cast<std::size_t>(frame.height) * 3);
    std::uint8_t* planes[4] = { reinterpret_cast<std::uint8_t*>(picture.rgb.data()), nullptr, nullptr, nullptr };
    // A single plane with a stride of width*3 matches MovieFrame's unpadded layout. A conversion
    // that writes fewer rows than the height gives nothing.
    const int strides[4] = { frame.width * 3, 0, 0, 0 };
    if (sws_scale(scaler.get(), frame.data, frame.linesize, 0, frame.height, planes, strides) != frame.height)
        return std::nullopt;
    return picture;
}

} // namespace

void MovieFrameStore::PacketFree::operator()(AVPacket* packet) const
{
    av_packet_free(&packet);
}

void MovieFrameStore::ParametersFree::operator()(AVCodecParameters* parameters) const
{
    avcodec_parameters_free(&parameters);
}

MovieFrameStore::MovieFrameStore() = default;
MovieFrameStore::~MovieFrameStore() = default;

void MovieFrameStore::setStream(const AVCodecParameters& parameters, int timeBaseNum, int timeBaseDen, std::int64_t startTick)
{
    // The copy is made before the lock is taken, and a failed copy leaves the previous stream and
    // packets as they were.
    Parameters copy(avcodec_parameters_alloc());
    if (!copy || avcodec_parameters_copy(copy.get(), &parameters) < 0)
        return;
    std::lock_guard guard(m_mutex);
    m_parameters = std::move(copy);
    m_timeBaseNum = timeBaseNum;
    m_timeBaseDen = timeBaseDen;
    m_startTick = startTick;
    // Packets that came before the new stream are discarded.
    m_packets.clear();
}

void MovieFrameStore::add(const AVPacket& packet)
{
    Packet copy(av_packet_clone(&packet));
    if (!copy)
        return;
    std::lock_guard guard(m_mutex);
    // A key frame starts a fresh list, so once one has arrived since the last setStream, the first
    // packet held is a key frame.
    if (copy->flags & AV_PKT_FLAG_KEY)
        m_packets.clear();
    m_packets.push_back(std::move(copy));
}

std::optional<MovieFrame> MovieFrameStore::frameAt(double position) const
{
    // Allocated before locking so that the lock covers only the copying; packets that fail to
    // clone are skipped.
    Parameters parameters(avcodec_parameters_alloc());
    std::vector<Packet> packets;
    AVRational timeBase {};
    std::int64_t startTick = 0;
    {
        std::lock_guard guard(m_mutex);
        // Gives nothing when there is no stream, no packet, or a failed parameter copy.
        if (!parameters || !m_parameters || m_packets.empty() || avcodec_parameters_copy(parameters.get(), m_parameters.get()) < 0)
            return std::nullopt;
        for (const auto& packet : m_packets) {
            if (Packet copy { av_packet_clone(packet.get()) })
                packets.push_back(std::move(copy));
        }
        timeBase = AVRational { m_timeBaseNum, m_timeBaseDen };
        startTick = m_startTick;
    }

    const AVCodec* codec = avcodec_find_decoder(parameters->codec_id);
    Decoder decoder(codec ? avcodec_alloc_context3(codec) : nullptr);
    if (!decoder || avcodec_parameters_to_context(decoder.get(), parameters.get()) < 0)
        return std::nullopt;
    // Decoding happens on the caller's thread alone.
    decoder->thread_count = 1;
    // Lets the decoder read packet timestamps in the stream's time base.
    decoder->pkt_timebase = timeBase;
    if (avcodec_open2(decoder.get(), codec, nullptr) < 0) {
        ns::log("MovieFrameStore: cannot open a decoder for the video");
        return std::nullopt;
    }
    FramePicker picker(position, timeBase, startTick);
    for (const auto& packet : packets) {
        // A decoder that is full takes the packet once the frames it holds are out; a packet it cannot
        // decode is left out.
        if (avcodec_send_packet(decoder.get(), packet.get()) == AVERROR(EAGAIN)) {
            picker.takeFrom(*decoder);
            avcodec_send_packet(decoder.get(), packet.get());
        }
        picker.takeFrom(*decoder);
    }
    // A null packet signals the end of the stream, so the decoder releases the frames it still
    // holds back, such as reordered ones.
    avcodec_send_packet(decoder.get(), nullptr);
    picker.takeFrom(*decoder);
    if (!picker.best())
        return std::nullopt;
    return rgbFrame(*picker.best(), picker.bestTime());
}

} // namespace media
