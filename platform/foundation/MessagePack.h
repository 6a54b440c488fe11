#pragma once
// MessagePack decoding (app-store replies) and encoding (the local test services' replies).
//
// Decoding reads the first complete object at the start of the bytes; bytes after it are ignored (the
// count read is given back). Maps become dictionaries: text keys as they stand, other keys by their text
// form (Value::description(): 7 becomes "7"), a repeated key keeps its last value. Arrays become arrays,
// str texts, bin and ext data (ext: its payload, the type byte dropped), integers integers (an unsigned
// value above the 64-bit signed range becomes a real), float32/float64 reals, booleans bools, nil null.
// Bytes that do not begin with a complete object (empty, truncated, a declared length beyond the bytes
// left, an unused type byte) and containers nested deeper than kMaxDepth levels answer null and write one
// log line. Declared lengths are checked against the bytes left before anything is allocated.
// Decoded trees cost many times their wire size, so a reply is also refused, with one log line, when its
// estimated unpacked size passes kMaxUnpackedBytes: each element (every value, and every key of a map)
// counts kBytesPerElement, each text, bin or ext its bytes besides. The estimate is made by walking the
// headers, before anything is unpacked.
//
// Encoding writes the smallest form of each value: null nil, bools, integers, reals as float64, texts as
// str, data as bin, dates as float64 seconds since 1970, objects as nil. A tree nested deeper than
// kMaxDepth levels answers empty bytes and writes one log line.
//
// Any thread may call it.

#include "foundation/Value.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace ns {

class MessagePack {
public:
    // The decoding library keeps at most this many containers open.
    static constexpr int kMaxDepth = 32;
    // The ceiling on one reply's estimated unpacked size, and what one element counts towards it (the
    // library's object and the decoded value, with a map entry's share).
    static constexpr std::size_t kMaxUnpackedBytes = 64u << 20;
    static constexpr std::size_t kBytesPerElement = 96;

    // The size of the first object at the start of the bytes when it is complete and sound: the checks
    // decode makes before unpacking (declared lengths, nesting, estimated unpacked size), by walking the
    // headers alone. 0, with one log line, otherwise. A reader that unpacks with the library itself passes
    // it exactly these bytes, so hostile input cannot crash it or exhaust memory.
    [[nodiscard]] static std::size_t measure(std::span<const std::uint8_t> bytes);
    // On success *consumed (when given) is the size of the object read; on failure it is 0.
    [[nodiscard]] static Value decode(std::span<const std::uint8_t> bytes, std::size_t* consumed = nullptr);
    [[nodiscard]] static Data encode(const Value& value);
};

} // namespace ns
