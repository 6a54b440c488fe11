#include "store/StoreReply.h"

#include "foundation/Log.h"
#include "foundation/MessagePack.h"

#include <msgpack/null_visitor.hpp>
#include <msgpack/object.hpp>
#include <msgpack/parse.hpp>
#include <msgpack/unpack.hpp>
#include <msgpack/zone.hpp>

#include <algorithm>
#include <array>
#include <new>
#include <string>

namespace {

// The library allocates each container's elements from the zone; a chunk about the size of the body holds a
// typical reply's elements in a few.
constexpr std::size_t kMinimumChunk = MSGPACK_ZONE_CHUNK_SIZE;

// Builds the library's objects from its parser's events, with every text, bin and ext left in the body (the
// reply's views point into it). The library's own builder does the same through a growing stack and a call
// per text to ask where the text goes, which costs more than the parsing itself; this one keeps a fixed stack
// of the open containers, as deep as the platform's decoding allows.
// It bounds what it allocates as it goes: it keeps the platform's estimate of the unpacked size
// (ns::MessagePack: every element, and every key of a map, counts kBytesPerElement, each text, bin or ext its
// bytes besides) and counts a container's elements when its header is read, so that a header that would
// take the estimate past the ceiling, declare more elements than the body holds (each takes at least one
// byte) or open one container too many stops the parsing before any room is allocated for it. For a
// complete object the estimate is the platform's to the byte.
class BoundedObjectBuilder : public msgpack::null_visitor {
public:
    enum class Failure { None, Malformed, Truncated, TooDeep, TooManyElements, PastCeiling };

    BoundedObjectBuilder(msgpack::zone& zone, std::size_t bodySize)
        : m_zone(zone)
        , m_bodySize(bodySize)
    {
        m_open[0] = &m_object;
    }

    const msgpack::object& object() const { return m_object; }
    Failure failure() const { return m_failure; }

    bool visit_nil()
    {
        next().type = msgpack::type::NIL;
        return true;
    }
    bool visit_boolean(bool value)
    {
        msgpack::object& object = next();
        object.type = msgpack::type::BOOLEAN;
        object.via.boolean = value;
        return true;
    }
    bool visit_positive_integer(std::uint64_t value)
    {
        msgpack::object& object = next();
        object.type = msgpack::type::POSITIVE_INTEGER;
        object.via.u64 = value;
        return true;
    }
    bool visit_negative_integer(std::int64_t value)
    {
        // A signed form may carry a value that is not negative: the library keeps that as a positive one.
        if (value >= 0)
            return visit_positive_integer(static_cast<std::uint64_t>(value));
        msgpack::object& object = next();
        object.type = msgpack::type::NEGATIVE_INTEGER;
        object.via.i64 = value;
        return true;
    }
    bool visit_float32(float value) { return real(msgpack::type::FLOAT32, value); }
    bool visit_float64(double value) { return real(msgpack::type::FLOAT64, value); }
    bool visit_str(const char* bytes, std::uint32_t size)
    {
        if (!count(size))
            return false;
        msgpack::object& object = next();
        object.type = msgpack::type::STR;
        object.via.str = { size, bytes };
        return true;
    }
    bool visit_bin(const char* bytes, std::uint32_t size)
    {
        if (!count(size))
            return false;
        msgpack::object& object = next();
        object.type = msgpack::type::BIN;
        object.via.bin = { size, bytes };
        return true;
    }
    // The size counts the type byte, which comes first.
    bool visit_ext(const char* bytes, std::uint32_t size)
    {
        if (!count(size))
            return false;
        msgpack::object& object = next();
        object.type = msgpack::type::EXT;
        object.via.ext = { size - 1, bytes };
        return true;
    }
    bool start_array(std::uint32_t elements)
    {
        void* room = nullptr;
        if (!open(elements, room))
            return false;
        msgpack::object& object = next();
        object.type = msgpack::type::ARRAY;
        object.via.array = { elements, static_cast<msgpack::object*>(room) };
        m_open[++m_depth] = static_cast<msgpack::object*>(room);
        return true;
    }
    bool end_array_item()
    {
        ++m_open[m_depth];
        return true;
    }
    bool end_array()
    {
        --m_depth;
        return true;
    }
    bool start_map(std::uint32_t entries)
    {
        void* room = nullptr;
        if (!open(2 * std::uint64_t { entries }, room))
            return false;
        msgpack::object& object = next();
        object.type = msgpack::type::MAP;
        object.via.map = { entries, static_cast<msgpack::object_kv*>(room) };
        // An entry is its key's object then its value's, so the map's room is walked as objects.
        m_open[++m_depth] = static_cast<msgpack::object*>(room);
        return true;
    }
    bool end_map_key() { return end_array_item(); }
    bool end_map_value() { return end_array_item(); }
    bool end_map() { return end_array(); }
    void parse_error(std::size_t, std::size_t) { m_failure = Failure::Malformed; }
    void insufficient_bytes(std::size_t, std::size_t) { m_failure = Failure::Truncated; }

private:
    static constexpr std::uint64_t kPerElement = ns::MessagePack::kBytesPerElement;

    // The object the next value fills.
    msgpack::object& next() { return *m_open[m_depth]; }

    bool real(msgpack::type::object_type type, double value)
    {
        msgpack::object& object = next();
        object.type = type;
        object.via.f64 = value;
        return true;
    }

    bool count(std::uint64_t bytes)
    {
        m_estimate += bytes;
        if (m_estimate <= ns::MessagePack::kMaxUnpackedBytes)
            return true;
        m_failure = Failure::PastCeiling;
        return false;
    }

    // Checks a container's header and takes the room for its objects (none when it has no elements); false,
    // with nothing taken, when the header fails a check.
    bool open(std::uint64_t objects, void*& room)
    {
        if (m_depth + 1 == m_open.size()) {
            m_failure = Failure::TooDeep;
            return false;
        }
        if (objects > m_bodySize) {
            m_failure = Failure::TooManyElements;
            return false;
        }
        if (!count(objects * kPerElement))
            return false;
        if (objects > 0)
            room = m_zone.allocate_align(objects * sizeof(msgpack::object), MSGPACK_ZONE_ALIGNOF(msgpack::object));
        return true;
    }

    msgpack::zone& m_zone;
    const std::size_t m_bodySize;
    msgpack::object m_object;
    // The next object to fill at each level: the object itself, then one per open container.
    std::array<msgpack::object*, ns::MessagePack::kMaxDepth + 1> m_open {};
    std::size_t m_depth = 0;
    std::uint64_t m_estimate = kPerElement; // the object itself
    Failure m_failure = Failure::None;
};

std::string describe(BoundedObjectBuilder::Failure failure)
{
    switch (failure) {
    case BoundedObjectBuilder::Failure::Malformed:
        return "not MessagePack";
    case BoundedObjectBuilder::Failure::Truncated:
        return "truncated object";
    case BoundedObjectBuilder::Failure::TooDeep:
        return "containers nested deeper than " + std::to_string(ns::MessagePack::kMaxDepth) + " levels";
    case BoundedObjectBuilder::Failure::TooManyElements:
        return "a container declares more elements than the body holds";
    case BoundedObjectBuilder::Failure::PastCeiling:
        return "would unpack to more than " + std::to_string(ns::MessagePack::kMaxUnpackedBytes) + " bytes";
    case BoundedObjectBuilder::Failure::None:
        break;
    }
    return "cannot unpack";
}

} // namespace

StoreReply::StoreReply(std::span<const std::uint8_t> body)
{
    std::string failure;
    try {
        auto zone = std::make_unique<msgpack::zone>(std::max(body.size(), kMinimumChunk));
        BoundedObjectBuilder builder(*zone, body.size());
        std::size_t offset = 0;
        if (msgpack::parse(reinterpret_cast<const char*>(body.data()), body.size(), offset, builder)) {
            void* room = zone->allocate_align(sizeof(msgpack::object), MSGPACK_ZONE_ALIGNOF(msgpack::object));
            m_object = StoreReplyView(new (room) msgpack::object(builder.object()));
            m_zone = std::move(zone);
            return;
        }
        failure = describe(builder.failure());
    } catch (const std::bad_alloc&) {
        failure = "out of memory";
    }
    ns::log("StoreReply: " + failure);
}

StoreReply::~StoreReply() = default;
