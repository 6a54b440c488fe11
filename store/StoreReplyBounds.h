#pragma once
// The bounds a store reply is read within (StoreReply), kept as its values are unpacked, in the same pass. A
// container's header is checked before any room for its elements is taken: it may not open one container more
// than the platform's decoding nests (ns::MessagePack::kMaxDepth), declare more elements than the body holds
// (each takes at least one byte), or take the estimated unpacked size past the platform's ceiling
// (ns::MessagePack::kMaxUnpackedBytes). The estimate is the platform's: every element, and every key of a map,
// counts kBytesPerElement, each text, bin or ext its bytes besides (an ext's type byte included). The first
// failure is kept and described for the reply's one log line.
// One reading's; any thread.

#include "foundation/MessagePack.h"

#include <cstddef>
#include <cstdint>
#include <string>

class StoreReplyBounds {
public:
    enum class Failure { None, Malformed, Truncated, TooDeep, TooManyElements, PastCeiling };

    explicit StoreReplyBounds(std::size_t bodySize);

    // A container's header holding this many values (a map's entries count twice); false, with the failure
    // kept, when it breaks a bound. A container that opens is open until close().
    bool open(std::uint64_t values)
    {
        if (m_depth == static_cast<std::size_t>(ns::MessagePack::kMaxDepth))
            return fail(Failure::TooDeep);
        if (values > m_bodySize)
            return fail(Failure::TooManyElements);
        if (!count(values * ns::MessagePack::kBytesPerElement))
            return false;
        ++m_depth;
        return true;
    }
    void close() { --m_depth; }
    // A text, bin or ext of this many bytes; false, with the failure kept, past the ceiling.
    bool count(std::uint64_t bytes)
    {
        m_estimate += bytes;
        return m_estimate <= ns::MessagePack::kMaxUnpackedBytes || fail(Failure::PastCeiling);
    }
    // Keeps the failure; false.
    bool fail(Failure failure)
    {
        m_failure = failure;
        return false;
    }

    // The containers open now.
    std::size_t depth() const { return m_depth; }
    Failure failure() const { return m_failure; }
    // The failure as the reply's log line tells it.
    std::string description() const;

private:
    const std::size_t m_bodySize;
    std::size_t m_depth = 0;
    std::uint64_t m_estimate;
    Failure m_failure = Failure::None;
};
