#include "store/StoreReply.h"

#include "foundation/Log.h"
#include "foundation/MessagePack.h"
#include "store/StoreReplyBounds.h"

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
// of the open containers, as deep as the platform's decoding allows. It keeps the reply's bounds
// (StoreReplyBounds) as it goes, so that a header that breaks one stops the parsing before any room is
// allocated for it; for a complete object the estimate is the platform's to the byte.
class BoundedObjectBuilder : public msgpack::null_visitor {
public:
    BoundedObjectBuilder(msgpack::zone& zone, std::size_t bodySize)
        : m_zone(zone)
        , m_bounds(bodySize)
    {
        m_open[0] = &m_object;
    }

    const msgpack::object& object() const { return m_object; }
    const StoreReplyBounds& bounds() const { return m_bounds; }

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
        if (!m_bounds.count(size))
            return false;
        msgpack::object& object = next();
        object.type = msgpack::type::STR;
        object.via.str = { size, bytes };
        return true;
    }
    bool visit_bin(const char* bytes, std::uint32_t size)
    {
        if (!m_bounds.count(size))
            return false;
        msgpack::object& object = next();
        object.type = msgpack::type::BIN;
        object.via.bin = { size, bytes };
        return true;
    }
    // The size counts the type byte, which comes first. The parser's count wraps to 0 for the longest ext a
    // header can declare, four gigabytes past any body: that one is truncated.
    bool visit_ext(const char* bytes, std::uint32_t size)
    {
        if (size == 0) {
            m_bounds.fail(StoreReplyBounds::Failure::Truncated);
            return false;
        }
        if (!m_bounds.count(size))
            return false;
        msgpack::object& object = next();
        object.type = msgpack::type::EXT;
        object.via.ext = { size - 1, bytes };
        return true;
    }
    bool start_array(std::uint32_t elements)
    {
        msgpack::object& object = next();
        msgpack::object* room = nullptr;
        if (!open(elements, room))
            return false;
        object.type = msgpack::type::ARRAY;
        object.via.array = { elements, room };
        return true;
    }
    bool end_array_item()
    {
        ++m_open[m_bounds.depth()];
        return true;
    }
    bool end_array()
    {
        m_bounds.close();
        return true;
    }
    bool start_map(std::uint32_t entries)
    {
        msgpack::object& object = next();
        msgpack::object* room = nullptr;
        if (!open(2 * std::uint64_t { entries }, room))
            return false;
        // An entry is its key's object then its value's, so the map's room is walked as objects.
        object.type = msgpack::type::MAP;
        object.via.map = { entries, reinterpret_cast<msgpack::object_kv*>(room) };
        return true;
    }
    bool end_map_key() { return end_array_item(); }
    bool end_map_value() { return end_array_item(); }
    bool end_map() { return end_array(); }
    void parse_error(std::size_t, std::size_t) { m_bounds.fail(StoreReplyBounds::Failure::Malformed); }
    void insufficient_bytes(std::size_t, std::size_t) { m_bounds.fail(StoreReplyBounds::Failure::Truncated); }

private:
    // The object the next value fills.
    msgpack::object& next() { return *m_open[m_bounds.depth()]; }

    bool real(msgpack::type::object_type type, double value)
    {
        msgpack::object& object = next();
        object.type = type;
        object.via.f64 = value;
        return true;
    }

    // Opens a container within the bounds and takes the room for its objects (none when it has no
    // elements); false, with nothing taken, when the header breaks a bound.
    bool open(std::uint64_t objects, msgpack::object*& room)
    {
        if (!m_bounds.open(objects))
            return false;
        if (objects > 0)
            room = static_cast<msgpack::object*>(
                m_zone.allocate_align(objects * sizeof(msgpack::object), MSGPACK_ZONE_ALIGNOF(msgpack::object)));
        m_open[m_bounds.depth()] = room;
        return true;
    }

    msgpack::zone& m_zone;
    StoreReplyBounds m_bounds;
    msgpack::object m_object;
    // The next object to fill at each level: the object itself, then one per open container.
    std::array<msgpack::object*, ns::MessagePack::kMaxDepth + 1> m_open {};
};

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
        failure = builder.bounds().description();
    } catch (const std::bad_alloc&) {
        failure = "out of memory";
    }
    ns::log("StoreReply: " + failure);
}

StoreReply::~StoreReply() = default;
