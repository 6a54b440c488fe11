#pragma once
// A store reply: the MessagePack object at the start of a body, parsed once by the library into its objects
// in a zone of the reply's own and read through StoreReplyView, with no ns::Value tree in between. What the
// unpacking allocates is bounded in the same pass: a container declaring more elements than the body holds,
// a nesting deeper than the platform's decoding allows (ns::MessagePack::kMaxDepth) or an object whose
// estimated unpacked size passes the platform's ceiling (ns::MessagePack::kMaxUnpackedBytes, counted as the
// platform counts it) stops the unpacking at its header, before the room for it is taken. A truncated or
// refused object writes one log line and leaves the object empty. Texts point into the body, which must
// outlive the reply and its views. Any thread; one reply is read by one thread at a time.

#include "foundation/Value.h"
#include "store/StoreReplyView.h"

#include <cstdint>
#include <memory>
#include <span>

namespace msgpack::v1 {
class zone;
}

class StoreReply {
public:
    explicit StoreReply(std::span<const std::uint8_t> body);
    // The texts point into the body: a temporary would leave them dangling.
    explicit StoreReply(ns::Data&&) = delete;
    ~StoreReply();
    StoreReply(const StoreReply&) = delete;
    StoreReply& operator=(const StoreReply&) = delete;

    // The reply's object; empty when the body does not begin with a complete, sound MessagePack object.
    StoreReplyView object() const { return m_object; }

private:
    std::unique_ptr<msgpack::v1::zone> m_zone;
    StoreReplyView m_object;
};
