#pragma once
// The video packets of one movie handed over so far, from the last key frame on, and the frame at a
// position decoded from them on demand (libavcodec, then libswscale to RGB). Nothing is decoded until a frame
// is asked for: the packets wait as they came. A key frame drops the packets before it, so the store holds at
// most one group of pictures.
//
// Threads: the reading thread sets the stream and adds packets; any thread may ask for a frame (the main
// thread does). One lock guards the packets and the stream; decoding runs outside it, on copies.

#include "media/MovieFrame.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

struct AVCodecParameters;
struct AVPacket;

namespace media {

class MovieFrameStore {
public:
    MovieFrameStore();
    ~MovieFrameStore();
    MovieFrameStore(const MovieFrameStore&) = delete;
    MovieFrameStore& operator=(const MovieFrameStore&) = delete;

    // The video stream the packets belong to: its codec, its time base (num/den seconds per tick) and the tick
    // the movie starts at.
    void setStream(const AVCodecParameters& parameters, int timeBaseNum, int timeBaseDen, std::int64_t startTick);
    // A copy of the stream's next packet (in decoding order).
    void add(const AVPacket& packet);

    // The last frame shown at or before `position` (seconds into the movie), or the first one when all come
    // later; nothing when there is no packet, or none decodes.
    std::optional<MovieFrame> frameAt(double position) const;

private:
    struct PacketFree {
        void operator()(AVPacket* packet) const;
    };
    struct ParametersFree {
        void operator()(AVCodecParameters* parameters) const;
    };
    using Packet = std::unique_ptr<AVPacket, PacketFree>;
    using Parameters = std::unique_ptr<AVCodecParameters, ParametersFree>;

    mutable std::mutex m_mutex; // guards the members below
    Parameters m_parameters;
    int m_timeBaseNum = 0;
    int m_timeBaseDen = 1;
    std::int64_t m_startTick = 0;
    std::vector<Packet> m_packets;
};

} // namespace media
