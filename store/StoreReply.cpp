#include "store/StoreReply.h"

#include "foundation/Log.h"
#include "foundation/MessagePack.h"

#include <msgpack/create_object_visitor.hpp>
#include <msgpack/parse.hpp>
#include <msgpack/unpack.hpp>
#include <msgpack/zone.hpp>

#include <algorithm>
#include <exception>
#include <new>
#include <string>

namespace {

// The library allocates each container's elements from the zone; a chunk about the size of the body holds a
// typical reply's elements in a few.
constexpr std::size_t kMinimumChunk = MSGPACK_ZONE_CHUNK_SIZE;

// Every text, bin and ext is left in the body: the reply's views point into it.
bool referenceInBody(msgpack::type::object_type, std::size_t, void*) { return true; }

// The library's own limits for a body of this size: no container can declare more elements, and no text
// more bytes, than the body holds (every element takes at least one byte), and containers nest no deeper
// than the platform's decoding allows. They refuse such a header before its room is allocated.
msgpack::unpack_limit limitsFor(std::size_t bodySize)
{
    return msgpack::unpack_limit(bodySize, bodySize / 2, bodySize, bodySize, bodySize,
        static_cast<std::size_t>(ns::MessagePack::kMaxDepth));
}

// The library's object builder, which also keeps the platform's estimate of the unpacked size as it goes
// (ns::MessagePack: every element, and every key of a map, counts kBytesPerElement, each text, bin or ext its
// bytes besides). A container's elements are counted when its header is read, before the library allocates
// them, so the unpacking stops before the estimate passes the ceiling; for a complete object the estimate
// is the platform's to the byte.
class BoundedObjectBuilder : public msgpack::v2::detail::create_object_visitor {
    using Builder = msgpack::v2::detail::create_object_visitor;

public:
    explicit BoundedObjectBuilder(std::size_t bodySize)
        : Builder(referenceInBody, nullptr, limitsFor(bodySize))
    {
    }

    bool passedCeiling() const { return m_estimate > ns::MessagePack::kMaxUnpackedBytes; }

    // The parser calls these on this class, so they stand in for the builder's own.
    bool visit_str(const char* bytes, std::uint32_t size) { return count(size) && Builder::visit_str(bytes, size); }
    bool visit_bin(const char* bytes, std::uint32_t size) { return count(size) && Builder::visit_bin(bytes, size); }
    bool visit_ext(const char* bytes, std::uint32_t size) { return count(size) && Builder::visit_ext(bytes, size); }
    bool start_array(std::uint32_t elements)
    {
        return count(std::uint64_t { elements } * kPerElement) && Builder::start_array(elements);
    }
    bool start_map(std::uint32_t entries)
    {
        return count(2 * std::uint64_t { entries } * kPerElement) && Builder::start_map(entries);
    }

private:
    static constexpr std::uint64_t kPerElement = ns::MessagePack::kBytesPerElement;

    bool count(std::uint64_t bytes)
    {
        m_estimate += bytes;
        return !passedCeiling();
    }

    std::uint64_t m_estimate = kPerElement; // the object itself
};

} // namespace

StoreReply::StoreReply(std::span<const std::uint8_t> body)
{
    const char* bytes = reinterpret_cast<const char*>(body.data());
    std::string failure;
    try {
        auto zone = std::make_unique<msgpack::zone>(std::max(body.size(), kMinimumChunk));
        BoundedObjectBuilder builder(body.size());
        builder.set_zone(*zone);
        std::size_t offset = 0;
        if (msgpack::parse(bytes, body.size(), offset, builder)) {
            void* room = zone->allocate_align(sizeof(msgpack::object), MSGPACK_ZONE_ALIGNOF(msgpack::object));
            const auto* object = new (room) msgpack::object(builder.data());
            m_zone = std::move(zone);
            m_object = StoreReplyView(object);
            return;
        }
        failure = builder.passedCeiling()
            ? "would unpack to more than " + std::to_string(ns::MessagePack::kMaxUnpackedBytes) + " bytes"
            : "cannot unpack";
    } catch (const std::exception& error) {
        // The library throws for a header past its limits, a truncated object, a bad type byte and no memory.
        failure = error.what();
    }
    ns::log("StoreReply: " + failure);
}

StoreReply::~StoreReply() = default;
