#pragma once
// The pace of one download reply's body: chunks of at most chunkBytes(), the chunk that begins at body
// byte `sent` due sent / rate seconds after the first (which goes at once). Due times are counted from
// the start, not from the chunk before, so the time a write takes does not slow the rate down: 30 MB at
// 8 MB a second take about 3.75 seconds. A rate of 0 is unpaced: every chunk is due at once. A plain
// value; any thread.

#include <chrono>
#include <cstddef>
#include <cstdint>

namespace localservices {

class DownloadPace {
public:
    // The largest chunk, paced or not.
    static constexpr std::size_t kLargestChunk = 64 * 1024;
    // A paced reply sends at least this many chunks a second, so its bytes flow rather than jump.
    static constexpr std::uint64_t kChunksPerSecond = 20;

    // Bytes a second; 0 for unpaced.
    explicit DownloadPace(std::uint64_t rate);

    std::uint64_t rate() const { return m_rate; }
    std::size_t chunkBytes() const { return m_chunkBytes; }
    // How long after the first chunk the chunk beginning at body byte `sent` is due.
    std::chrono::duration<double> dueAfter(std::uint64_t sent) const;

private:
    std::uint64_t m_rate;
    std::size_t m_chunkBytes;
};

} // namespace localservices
