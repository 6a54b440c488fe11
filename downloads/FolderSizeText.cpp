/*
 * Picks the largest binary unit the count reaches and prints two decimals; for example, 1536 bytes
 * reaches 1024 but not 2^20, so 1536 / 1024 gives "1.50KB".
 */
#include "downloads/FolderSizeText.h"

#include "foundation/Format.h"

std::string folderSizeText(std::uint64_t bytes)
{
    constexpr std::uint64_t kKilo = 1024;
    constexpr std::uint64_t kMega = kKilo * 1024;
    constexpr std::uint64_t kGiga = kMega * 1024;
    const double size = static_cast<double>(bytes);
    if (bytes >= kGiga)
        return ns::format("%.2fGB", size / static_cast<double>(kGiga));
    if (bytes >= kMega)
        return ns::format("%.2fMB", size / static_cast<double>(kMega));
    if (bytes >= kKilo)
        return ns::format("%.2fKB", size / static_cast<double>(kKilo));
    return ns::format("%.2fB", size);
}
