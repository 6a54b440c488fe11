/*
 * Derives a reply's chunk size and chunk due times from its rate.
 */
#include "localservices/DownloadPace.h"

#include <algorithm>

namespace localservices {

// Example: 8,000,000 bytes a second gives 400,000 per chunk, clamped to 65,536; 10 bytes a second
// gives 0, raised to 1.
DownloadPace::DownloadPace(std::uint64_t rate)
    : m_rate(rate)
    , m_chunkBytes(rate == 0 ? kLargestChunk
                             : static_cast<std::size_t>(std::clamp<std::uint64_t>(rate / kChunksPerSecond, 1, kLargestChunk)))
{
}

std::chrono::duration<double> DownloadPace::dueAfter(std::uint64_t sent) const
{
    if (m_rate == 0)
        return std::chrono::duration<double>::zero();
    return std::chrono::duration<double>(static_cast<double>(sent) / static_cast<double>(m_rate));
}

} // namespace localservices
