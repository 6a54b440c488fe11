#pragma once
// A store reply: the MessagePack object at the start of a body, unpacked once by the library into a zone of
// its own and read through StoreReplyView, with no ns::Value tree in between. The body is first measured
// by the platform (ns::MessagePack::measure), so a truncated, too deeply nested or too large object is
// refused, with one log line, before anything is unpacked; then the object is empty. Texts point into the
// body, which must outlive the reply and its views. Any thread; one reply is read by one thread at a time.

#include "foundation/Value.h"
#include "store/StoreReplyView.h"

#include <cstdint>
#include <span>

struct msgpack_zone;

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
    msgpack_zone* m_zone = nullptr;
    StoreReplyView m_object;
};
