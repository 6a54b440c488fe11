#pragma once
// Little-endian integers in byte buffers, as archives and the store's request bodies lay them out. The
// readers take a pointer to at least as many bytes as they read: bounds are the caller's. Any thread.

#include "foundation/Value.h"

#include <cstdint>

namespace ns {

inline std::uint16_t readLittleEndian16(const std::uint8_t* bytes)
{
    return static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8));
}

inline std::uint32_t readLittleEndian32(const std::uint8_t* bytes)
{
    return static_cast<std::uint32_t>(bytes[0]) | (static_cast<std::uint32_t>(bytes[1]) << 8)
        | (static_cast<std::uint32_t>(bytes[2]) << 16) | (static_cast<std::uint32_t>(bytes[3]) << 24);
}

inline void appendLittleEndian16(Data& bytes, std::uint16_t value)
{
    bytes.push_back(static_cast<std::uint8_t>(value));
    bytes.push_back(static_cast<std::uint8_t>(value >> 8));
}

inline void appendLittleEndian32(Data& bytes, std::uint32_t value)
{
    for (int byte = 0; byte < 4; ++byte)
        bytes.push_back(static_cast<std::uint8_t>(value >> (8 * byte)));
}

inline void appendLittleEndian64(Data& bytes, std::uint64_t value)
{
    for (int byte = 0; byte < 8; ++byte)
        bytes.push_back(static_cast<std::uint8_t>(value >> (8 * byte)));
}

} // namespace ns
