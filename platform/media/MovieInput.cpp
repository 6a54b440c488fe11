#include "media/MovieInput.h"

#include "media/ContainerHeader.h"
#include "media/MovieAddress.h"

extern "C" {
#include <libavformat/avformat.h>
#include <libavformat/avio.h>
#include <libavutil/dict.h>
#include <libavutil/error.h>
}

#include <algorithm>
#include <array>

namespace media {

namespace {

// The containers a movie may come in; anything else (a page, a text) is not media to this player.
constexpr const char* kMovieFormats = "mov,mp4,m4a,3gp,3g2,mj2,matroska,webm,flv,mpegts,hls,avi,mpeg,mp3,aac,wav,ogg";

// Options owned here and freed on the way out, whatever the library left of them.
class OptionList {
public:
    OptionList() = default;
    ~OptionList() { av_dict_free(&m_options); }
    OptionList(const OptionList&) = delete;
    OptionList& operator=(const OptionList&) = delete;

    void set(const char* key, const char* value) { av_dict_set(&m_options, key, value, 0); }
    void set(const char* key, std::int64_t value) { av_dict_set_int(&m_options, key, value, 0); }
    AVDictionary** get() { return &m_options; }

private:
    AVDictionary* m_options = nullptr;
};

// The container the bytes' first box names, read and then given back to the stream; null when they name
// none beyond doubt, or are too few.
const AVInputFormat* formatOfFirstBytes(AVIOContext& bytes)
{
    std::array<std::uint8_t, ContainerHeader::kSignatureSize> first {};
    const int read = avio_read(&bytes, first.data(), static_cast<int>(first.size()));
    // The bytes are still in the stream's buffer: going back to the start reads nothing again.
    if (avio_seek(&bytes, 0, SEEK_SET) < 0 || read < static_cast<int>(first.size()))
        return nullptr;
    return ContainerHeader::formatNamedBy(first);
}

} // namespace

MovieInput::~MovieInput()
{
    // The container was opened on bytes of our own, which it leaves to us to close.
    if (m_container)
        avformat_close_input(&m_container);
    if (m_bytes)
        avio_closep(&m_bytes);
}

int MovieInput::open(const MovieAddress& address, const AVIOInterruptCB& interrupt, std::int64_t timeLimitMicroseconds)
{
    OptionList byteOptions;
    byteOptions.set("protocol_whitelist", address.protocols.c_str());
    byteOptions.set("rw_timeout", timeLimitMicroseconds);
    int error = avio_open2(&m_bytes, address.location.c_str(), AVIO_FLAG_READ, &interrupt, byteOptions.get());
    if (error < 0)
        return error;
    const AVInputFormat* format = formatOfFirstBytes(*m_bytes);
    if (avio_tell(m_bytes) != 0)
        return m_bytes->error < 0 ? m_bytes->error : AVERROR(EIO);

    m_container = avformat_alloc_context();
    if (!m_container)
        return AVERROR(ENOMEM);
    m_container->pb = m_bytes;
    m_container->interrupt_callback = interrupt;
    OptionList containerOptions;
    // What the container itself opens (a playlist's segments) goes through the same protocols alone.
    containerOptions.set("protocol_whitelist", address.protocols.c_str());
    containerOptions.set("format_whitelist", kMovieFormats);
    // On a failure the library frees the container and forgets it.
    error = avformat_open_input(&m_container, address.location.c_str(), format, containerOptions.get());
    if (error < 0)
        return error;
    ContainerHeader::takePictureSizesFromCodecs(*m_container);
    if (ContainerHeader::describesStreams(*m_container))
        return 0;
    return std::min(avformat_find_stream_info(m_container, nullptr), 0);
}

std::int64_t MovieInput::startTime() const
{
    return m_container ? ContainerHeader::startTime(*m_container) : 0;
}

} // namespace media
