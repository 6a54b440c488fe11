#pragma once
// One movie's container opened for reading with libavformat: the bytes at a MovieAddress (through its
// protocols alone), the container's demuxer and the parameters of its streams, ready for the first packet.
// Only the containers a movie may come in are read; anything else (a page, a text) fails the open as not
// media.
//
// The open reads no more than it must (ContainerHeader): the first bytes choose the demuxer when they name
// it beyond doubt, else the library probes them; the streams' parameters come from the container's header,
// and only when it leaves one out is the start of the stream read and decoded to learn it.
//
// Every blocking call gives up when the interrupt callback says so, or when the network stays silent for the
// time limit. One thread at a time (the reading thread).

#include <cstdint>

struct AVFormatContext;
struct AVIOContext;
struct AVIOInterruptCB;

namespace media {

struct MovieAddress;

class MovieInput {
public:
    MovieInput() = default;
    ~MovieInput();
    MovieInput(const MovieInput&) = delete;
    MovieInput& operator=(const MovieInput&) = delete;

    // Opens the address (once); 0, or the library's error code (negative).
    [[nodiscard]] int open(const MovieAddress& address, const AVIOInterruptCB& interrupt, std::int64_t timeLimitMicroseconds);

    // The opened container; null before a successful open.
    AVFormatContext* container() const { return m_container; }
    // The time the movie starts at, in AV_TIME_BASE units (ContainerHeader::startTime).
    std::int64_t startTime() const;

private:
    AVIOContext* m_bytes = nullptr;
    AVFormatContext* m_container = nullptr;
};

} // namespace media
